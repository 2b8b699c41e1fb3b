#pragma once

#include <QList>

class Canvas;
class Estudo;
class PageGraphLeitos;
class PaginaResultados;
class QTabWidget;

// The result pages in the window's tabs, and everything the window asks of them. Until the
// first run a notice covers the empty tabs; that run makes the six pages in its place, and
// later ones refresh them.
class PaginasJanela {
public:
    explicit PaginasJanela(QTabWidget* abas);

    // Whether the pages exist (from the first completed run on).
    bool criadas() const { return !_paginas.isEmpty(); }
    // The study's current run and its bands on every page, in the order the pages were made;
    // the first call makes the pages, which then show the observed points too.
    void mostrar(const Estudo& estudo);
    void mostrarFaixas(const Estudo& estudo);
    void mostrarObservados(const Estudo& estudo);
    void mostrarFixadas(const Estudo& estudo);
    // The study's date of day 0 on every page (dates on the time axes and in the table).
    void mostrarDataInicial(const Estudo& estudo);

    // The "Leitos" tab after "Circulação", while the current run has the hospital part.
    PageGraphLeitos* paginaLeitos() const { return _leitos; }

    // The figure of the tab shown, or nullptr on a tab without one (the table, the comparison).
    const Canvas* canvasAtual() const;
    // The pages, in the order they were made (none before the first run).
    const QList<PaginaResultados*>& todas() const { return _paginas; }

private:
    void criar();
    // Makes or takes away the beds page as the current run has the hospital part or not.
    void mostrarLeitos(const Estudo& estudo);

    QTabWidget* _abas; // owns the pages
    QList<PaginaResultados*> _paginas;
    PageGraphLeitos* _leitos = nullptr;
};
