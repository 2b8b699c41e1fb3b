/*
 * Declares one factory function for each test group and pairs it with the group's name in a single
 * list, which main hands to executarGrupos with the command line. The list holds the functions
 * uncalled, so building it creates no test object. A new group needs both a declaration and an
 * entry.
 */
#pragma once

#include "gruposdeteste.h"

std::unique_ptr<QObject> criarTestePortugues();
std::unique_ptr<QObject> criarTestePequenos();
std::unique_ptr<QObject> criarTestePersonalizar();
std::unique_ptr<QObject> criarTesteLeituraDasBarras();
std::unique_ptr<QObject> criarTesteRelatorio();
std::unique_ptr<QObject> criarTesteRelatorioDaJanela();
std::unique_ptr<QObject> criarTesteConteudo();
std::unique_ptr<QObject> criarTesteDisposicao();
std::unique_ptr<QObject> criarTesteReproducao();
std::unique_ptr<QObject> criarTesteRelatorioDoExecutor();
std::unique_ptr<QObject> criarTesteCatalogo();

/* Inline because the body sits in a header that several source files include. */
inline std::vector<GrupoDeTeste> gruposDeTeste()
{
    return {
        { "Portugues", criarTestePortugues },
        { "Pequenos", criarTestePequenos },
        { "Personalizar", criarTestePersonalizar },
        { "LeituraDasBarras", criarTesteLeituraDasBarras },
        { "Relatorio", criarTesteRelatorio },
        { "RelatorioDaJanela", criarTesteRelatorioDaJanela },
        { "Conteudo", criarTesteConteudo },
        { "Disposicao", criarTesteDisposicao },
        { "Reproducao", criarTesteReproducao },
        { "RelatorioDoExecutor", criarTesteRelatorioDoExecutor },
        { "Catalogo", criarTesteCatalogo },
    };
}
