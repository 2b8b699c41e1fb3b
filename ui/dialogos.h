#pragma once

#include <QString>
#include <functional>

class QWidget;

// The modal boxes the main window opens. Each one is a replaceable function, so that a test can
// answer instead of the user; by default they open Qt's standard boxes.
class Dialogos {
public:
    using Mensagem
        = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    using NomeArquivo = std::function<QString(
        QWidget* parent, const QString& caption, const QString& dir, const QString& filter)>;
    enum class Resposta { Salvar, Descartar, Cancelar };
    using Pergunta
        = std::function<Resposta(QWidget* parent, const QString& title, const QString& text)>;

    Dialogos();

    Mensagem warning;
    Mensagem information;
    // Asks for the name of a file to write; an empty string means the user gave up.
    NomeArquivo saveFileName;
    // Asks for the name of a file to read; an empty string means the user gave up.
    NomeArquivo openFileName;
    // Asks whether to save before something is lost: "Salvar", "Descartar" or "Cancelar"
    // (also Esc and the box's close button).
    Pergunta salvarAntes;
};

// A name typed without a suffix gets the suffix of the dialog's filter ("Imagem PNG (*.png)");
// a name with any suffix, or the name of a folder, is kept as typed.
QString comSufixoDoFiltro(const QString& arquivo, const QString& filtro);
