#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QLineEdit;
class QListWidget;

// Asks which of a file's places to load: the names present in a list, narrowed as the user
// types (without regard to case or accents).
class DialogoLocal : public QDialog {
    Q_OBJECT

public:
    DialogoLocal(const QStringList& locais, const QString& arquivo, QWidget* parent = nullptr);

    // The index in `locais` of the place chosen (the current row of the list), if any.
    std::optional<int> escolhido() const;

    QLineEdit* busca() const { return _busca; }
    QListWidget* lista() const { return _lista; }

private:
    void filtrar(const QString& texto);

    QLineEdit* _busca;
    QListWidget* _lista;
};
