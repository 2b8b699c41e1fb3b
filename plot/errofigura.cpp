/*
 * Builds the message in a single arg() pass, so a "%2" inside the file name stays literal text.
 */
#include "errofigura.h"

ErroFigura::ErroFigura(const QString& arquivo, const QString& motivo)
    : std::runtime_error(QStringLiteral("Não foi possível salvar a figura em \"%1\": %2.")
                             .arg(arquivo, motivo)
                             .toStdString())
    , _arquivo(arquivo)
    , _motivo(motivo)
{ }
