#pragma once

#include "figuraresultados.h"
#include "ocupacao.h"

#include <QColor>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Eixos;
class Faixa;
class Linha;
class Marcadores;

// Ward and ICU occupancy against time ("Leitos"): the two curves of the current run, a dashed
// line at each capacity given with the first sample over it marked, the bands of both under
// them and the pinned runs' occupancy in their colours behind (the ward's solid, the ICU's
// dashed). Legend always, as there are two curves.
class FiguraLeitos : public FiguraResultados {
public:
    explicit FiguraLeitos(Canvas& canvas);
    ~FiguraLeitos() override;

    void setLeitos(const std::optional<ParametrosLeitos>& leitos) override;
    void mostrarExecucao(
        const Resultados& resultados, const ParametrosExecucao& parametros) override;
    void setCurvaAtualVisivel(bool visivel) override;
    void setCurvasFixadas(const std::vector<CurvaFixada>& curvas) override;
    void setFaixas(std::shared_ptr<const ResultadoIncerteza> faixas) override;
    // The time axis as the dates from `dia0` on, as the other line figures; none: days again.
    void setDataInicial(const std::optional<DataCivil>& dia0) override;

    Linha* linhaEnfermaria() const { return _enfermaria; }
    Linha* linhaUti() const { return _uti; }
    // The dashed capacity lines and the marks of the first sample over them, while shown.
    Linha* capacidadeEnfermaria() const { return _capacidade[0]; }
    Linha* capacidadeUti() const { return _capacidade[1]; }
    Marcadores* faltaEnfermaria() const { return _falta[0]; }
    Marcadores* faltaUti() const { return _falta[1]; }
    const std::vector<Linha*>& linhasFixadas() const { return _fixadas; }
    // The bands of both curves (90 % and 50 %) while shown.
    const std::vector<Faixa*>& faixas() const { return _faixasDesenhadas; }
    // The occupancy the curves show (none before a run with the hospital part).
    const OcupacaoLeitos& ocupacao() const { return _ocupacao; }

    static QColor corEnfermaria() { return QColor(0, 0, 255); }
    static QColor corUti() { return QColor(255, 0, 0); }
    static QString rotuloEnfermaria() { return QStringLiteral("Enfermaria"); }
    static QString rotuloUti() { return QStringLiteral("UTI"); }
    static QString titulo() { return QStringLiteral("Ocupação de leitos ao longo do tempo"); }

private:
    void limparCapacidades();
    void desenharCapacidades(const Resultados& resultados);
    void limparFaixas();
    void arrumar();

    Canvas& _canvas;
    Eixos* _ax;
    std::optional<ParametrosLeitos> _leitos;
    OcupacaoLeitos _ocupacao;
    Linha* _enfermaria;
    Linha* _uti;
    bool _atualVisivel = true;
    Linha* _capacidade[2] { nullptr, nullptr };
    Marcadores* _falta[2] { nullptr, nullptr };
    std::vector<Linha*> _fixadas;
    std::shared_ptr<const ResultadoIncerteza> _faixas;
    std::vector<Faixa*> _faixasDesenhadas;
    std::vector<Linha*> _medianas;
};
