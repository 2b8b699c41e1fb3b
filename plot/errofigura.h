#pragma once

#include <QString>
#include <stdexcept>

// A figure that could not be saved. The message is in Portuguese, names the file and says why;
// it is meant to be shown to the user as it is.
class ErroFigura : public std::runtime_error {
public:
    ErroFigura(const QString& arquivo, const QString& motivo);

    const QString& arquivo() const { return _arquivo; }
    // Why, without the file's name.
    const QString& motivo() const { return _motivo; }

private:
    QString _arquivo;
    QString _motivo;
};
