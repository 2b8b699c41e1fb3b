#include "canvas.h"
#include "eixos.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <qwt_plot.h>
#include <vector>

namespace {

// Where a thin red curve crosses each column of a picture of the plot area: the centre of
// its ink, weighted by how much of each pixel it covers.
std::vector<std::pair<double, double>> centrosPorColuna(const QImage& imagem)
{
    std::vector<std::pair<double, double>> centros;
    for (int x = imagem.width() / 5; x < imagem.width() * 4 / 5; ++x) {
        double peso = 0.0;
        double soma = 0.0;
        for (int y = 2; y < imagem.height() - 2; ++y) {
            const QColor cor = imagem.pixelColor(x, y);
            const double tinta = cor.red() > 128 ? (255.0 - cor.green()) / 255.0 : 0.0;
            peso += tinta;
            soma += tinta * y;
        }
        if (peso > 0.5)
            centros.emplace_back(x, soma / peso);
    }
    return centros;
}

// A straight line of many points must be drawn straight on screen: the curve keeps the exact
// positions of its points, antialiased, instead of points rounded to whole pixels, which
// make it wobble like stairs.
TEST(CurvaNaTela, RetaDeMuitosPontosSaiReta)
{
    Canvas canvas;
    auto x = std::make_shared<std::vector<double>>();
    auto y = std::make_shared<std::vector<double>>();
    for (int i = 0; i <= 100; ++i) {
        x->push_back(i);
        y->push_back(0.37 * i);
    }
    canvas.eixos()->plot(Serie::de(x), Serie::de(y), Qt::red, 1.0, QStringLiteral("reta"));
    canvas.resize(700, 500);
    canvas.show();
    canvas.draw();
    const QImage area = canvas.figura()->canvas()->grab().toImage();

    const auto centros = centrosPorColuna(area);
    ASSERT_GT(centros.size(), 200u);
    // Least-squares line through the centres, and the farthest centre from it.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [cx, cy] : centros) {
        sx += cx;
        sy += cy;
        sxx += cx * cx;
        sxy += cx * cy;
    }
    const double n = static_cast<double>(centros.size());
    const double inclinacao = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double origem = (sy - inclinacao * sx) / n;
    double maior = 0.0;
    for (const auto& [cx, cy] : centros)
        maior = std::max(maior, std::abs(cy - (origem + inclinacao * cx)));
    EXPECT_LT(maior, 0.25) << "the curve leaves its straight line by " << maior << " px";
}

} // namespace
