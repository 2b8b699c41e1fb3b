#pragma once

#include <QString>
#include <optional>

// Absolute path of a data file of the program: inside the deployed data directory
// (<program dir>/../share/vastrel, recognised by the style sheet lying there), or else inside
// the current working directory, as in a development build. The file itself is not checked.
QString resource_path(const QString& relative_path);

// The same, for a program lying in `program_dir`.
QString resource_path_from(const QString& program_dir, const QString& relative_path);

// Reads a style sheet whole, as text in the locale's encoding; no value when it cannot be read.
std::optional<QString> read_style_sheet(const QString& path);
