// Save of the navigation bar: the typed suffix decides the format, the chosen filter only when
// there is none (or an unknown one).
#include "apoiopaginas.h"
#include "canvas.h"
#include "navbar.h"
#include "pagegraphcasos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One save: the filter chosen, the name typed, and the name, format and leading bytes the file
// must end up with.
struct Gravacao {
    const char* nome;
    int filtro; // index into BarraNavegacao::filtrosDeFigura(): pdf, png, jpg, svg
    const char* digitado;
    // Differs from the typed name only when that has no suffix: "grafico" becomes "grafico.pdf",
    // while "grafico.txt" and "dia.1" stay as typed.
    const char* salvo;
    FormatoFigura formato;
    // Checks the content itself, since the name alone would not show which format was written.
    QByteArray inicio;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// bytes of the struct.
void PrintTo(const Gravacao& g, std::ostream* os)
{
    *os << g.nome;
}

class SalvarDaBarra : public testing::TestWithParam<Gravacao> { };

TEST_P(SalvarDaBarra, SufixoDigitadoDecideOFormato)
{
    const Gravacao& g = GetParam();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QStringList filtros = BarraNavegacao::filtrosDeFigura();
    // Must hold before the list is indexed with g.filtro, which goes from 0 to 3.
    ASSERT_EQ(filtros.size(), 4);

    const auto [destino, formato] = BarraNavegacao::destinoDaFigura(
        pasta.filePath(QString::fromUtf8(g.digitado)), filtros[g.filtro]);
    EXPECT_EQ(destino, pasta.filePath(QString::fromUtf8(g.salvo)));
    EXPECT_EQ(formato, g.formato);

    // The same through the bar's Save, its dialog answered here.
    Simulacao simulacao;
    simulacao.execute(20);
    PageGraphCasos pagina;
    apoio::mostrarUltima(pagina, simulacao);
    QString filtrosDoDialogo;
    // Stands in for the file dialog: it keeps the filter list it was offered, reports the chosen
    // filter through the pointer and returns the typed path.
    pagina.navbar()->setPedidoDeArquivo(
        [&](QWidget*, const QString&, const QString& todos, QString* escolhido) {
            filtrosDoDialogo = todos;
            *escolhido = filtros[g.filtro];
            return pasta.filePath(QString::fromUtf8(g.digitado));
        });
    QStringList avisos;
    // Collects warnings in a list, which must be empty after a successful save.
    pagina.navbar()->setAviso([&](QWidget*, const QString& texto) { avisos << texto; });
    QStringList salvas;
    QObject::connect(pagina.navbar(), &BarraNavegacao::figuraSalva,
        [&salvas](const QString& arquivo) { salvas << arquivo; });
    // The hooks and the connection above have to be in place by now, as the checks read their
    // results right after this call.
    pagina.navbar()->saveFigure();

    EXPECT_EQ(filtrosDoDialogo, filtros.join(QStringLiteral(";;")));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(' ').toStdString();
    // Lists the whole folder, so an extra file under the typed name would fail too: "grafico" with
    // the PDF filter may leave only "grafico.pdf".
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList { g.salvo });
    EXPECT_EQ(salvas, QStringList { pasta.filePath(QString::fromUtf8(g.salvo)) });
    QFile arquivo(pasta.filePath(QString::fromUtf8(g.salvo)));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray dados = arquivo.readAll();
    EXPECT_TRUE(dados.startsWith(g.inicio)) << dados.left(8).toHex().constData();
}

const QByteArray pdf("%PDF-");
const QByteArray png("\x89PNG\r\n\x1a\n");
const QByteArray jpg("\xff\xd8\xff");
const QByteArray svg("<?xml");

// The rows with a known suffix pair it with a filter of another format, so a save that followed
// the filter would fail them.
INSTANTIATE_TEST_SUITE_P(Nomes, SalvarDaBarra,
    testing::Values(Gravacao { "PdfDigitadoComFiltroPng", 1, "grafico.pdf", "grafico.pdf",
                        FormatoFigura::Pdf, pdf },
        Gravacao {
            "SvgDigitadoComFiltroPdf", 0, "grafico.svg", "grafico.svg", FormatoFigura::Svg, svg },
        Gravacao { "JpegMaiusculoComFiltroSvg", 3, "grafico.JPEG", "grafico.JPEG",
            FormatoFigura::Jpg, jpg },
        Gravacao {
            "PngDigitadoComFiltroJpg", 2, "grafico.png", "grafico.png", FormatoFigura::Png, png },
        Gravacao { "SemSufixoFiltroPdf", 0, "grafico", "grafico.pdf", FormatoFigura::Pdf, pdf },
        Gravacao { "SemSufixoFiltroJpg", 2, "grafico", "grafico.jpg", FormatoFigura::Jpg, jpg },
        Gravacao { "SufixoDesconhecidoFiltroSvg", 3, "grafico.txt", "grafico.txt",
            FormatoFigura::Svg, svg },
        Gravacao { "PontoNoNomeSemSufixoConhecido", 1, "dia.1", "dia.1", FormatoFigura::Png, png }),
    [](const testing::TestParamInfo<Gravacao>& info) { return info.param.nome; });

} // namespace
