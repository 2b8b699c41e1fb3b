#pragma once

#include <QObject>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

struct GrupoDeTeste {
    const char* nome;
    std::function<std::unique_ptr<QObject>()> criar;
};

std::unique_ptr<QObject> criarTestePortugues();
std::unique_ptr<QObject> criarTestePequenos();
std::unique_ptr<QObject> criarTestePersonalizar();
std::unique_ptr<QObject> criarTesteLeituraDasBarras();
std::unique_ptr<QObject> criarTesteRelatorio();
std::unique_ptr<QObject> criarTesteRelatorioDaJanela();

inline std::vector<GrupoDeTeste> gruposDeTeste()
{
    return {
        { "Portugues", criarTestePortugues },
        { "Pequenos", criarTestePequenos },
        { "Personalizar", criarTestePersonalizar },
        { "LeituraDasBarras", criarTesteLeituraDasBarras },
        { "Relatorio", criarTesteRelatorio },
        { "RelatorioDaJanela", criarTesteRelatorioDaJanela },
    };
}
