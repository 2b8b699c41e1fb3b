// Runs the report's and the window's Portuguese test groups; the first argument, when given, names
// the one group to run.
#include "grupos.h"

int main(int argc, char* argv[])
{
    return executarGrupos(argc, argv, gruposDeTeste());
}
