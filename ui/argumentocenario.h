#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The scenario file named on the program's command line (`vastrel arquivo.vastrel`): among the
// arguments left after Qt took its own (the first being the program), the first that does not
// start with "-" and ends in ".vastrel" or names an existing file.
std::optional<QString> argumentoDeCenario(const QStringList& argumentos);
