#pragma once

#include <QByteArray>

class QImage;

// Encodes an RGB32 image as PNG in memory, tuned for figures: rows unfiltered, zlib level 1,
// and the resolution in the pHYs chunk. Qt's own writer keeps libpng's adaptive row filters,
// which cost several times the rest of saving a figure. An empty array means libpng failed.
QByteArray codificarPng(const QImage& imagem, int dpi);
