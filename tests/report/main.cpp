// Runs the report's and the window's Portuguese test groups; the first argument, when given, names
// the one group to run.
#include "grupos.h"

#include <QHash>

int main(int argc, char* argv[])
{
    // The hash order of the programs, whose reports these tests compare byte for byte.
    qSetGlobalQHashSeed(0);
    return executarGrupos(argc, argv, gruposDeTeste());
}
