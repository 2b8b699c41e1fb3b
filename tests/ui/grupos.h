/*
 * Builds the table of user interface test groups, pairing each group's name with a factory that
 * returns a new QObject holding that group's test slots. The table stores the factories
 * themselves, so no test object or window exists until one is called, and the unique_ptr hands
 * ownership to the caller. A group joins the run through a declaration here, an entry in the table
 * and a definition of its factory in a source file.
 */
#pragma once

#include "gruposdeteste.h"

std::vector<GrupoDeTeste> gruposDeTeste();

std::unique_ptr<QObject> criarTesteFormulario();
std::unique_ptr<QObject> criarTestePainel();
std::unique_ptr<QObject> criarTesteJanela();
std::unique_ptr<QObject> criarTesteSobre();
std::unique_ptr<QObject> criarTesteRecursos();
std::unique_ptr<QObject> criarTesteExecucao();
std::unique_ptr<QObject> criarTesteExportacao();
std::unique_ptr<QObject> criarTesteComparacao();
std::unique_ptr<QObject> criarTesteDesfazer();
std::unique_ptr<QObject> criarTesteSair();
std::unique_ptr<QObject> criarTesteDialogoArquivo();
std::unique_ptr<QObject> criarTesteObservados();
std::unique_ptr<QObject> criarTesteIncerteza();
std::unique_ptr<QObject> criarTesteTrabalho();
std::unique_ptr<QObject> criarTesteRoteiro();
std::unique_ptr<QObject> criarTesteLeitos();
std::unique_ptr<QObject> criarTesteFases();
std::unique_ptr<QObject> criarTesteDatas();

/* Defined inline because several source files include this header; an ordinary definition would be
   a duplicate symbol at link time. */
inline std::vector<GrupoDeTeste> gruposDeTeste()
{
    return {
        { "Formulario", criarTesteFormulario },
        { "Painel", criarTestePainel },
        { "Janela", criarTesteJanela },
        { "Sobre", criarTesteSobre },
        { "Recursos", criarTesteRecursos },
        { "Execucao", criarTesteExecucao },
        { "Exportacao", criarTesteExportacao },
        { "Comparacao", criarTesteComparacao },
        { "Desfazer", criarTesteDesfazer },
        { "Sair", criarTesteSair },
        { "DialogoArquivo", criarTesteDialogoArquivo },
        { "Observados", criarTesteObservados },
        { "Incerteza", criarTesteIncerteza },
        { "Trabalho", criarTesteTrabalho },
        { "Roteiro", criarTesteRoteiro },
        { "Leitos", criarTesteLeitos },
        { "Fases", criarTesteFases },
        { "Datas", criarTesteDatas },
    };
}
