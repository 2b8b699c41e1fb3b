/*
 * Turns an image into PNG bytes with libpng, entirely in memory. codificarPng() prepares the
 * converted image, the row pointers, the output array and libpng's structures, then hands them to
 * codificar(), whose output reaches the array through gravarNoArray(). An error jumps back into
 * codificar(), which returns false, so codificarPng() frees the structures in one place for
 * success and failure alike.
 */
#include "codificadorpng.h"

#include <QImage>
#include <cmath>
#include <csetjmp>
#include <new>
#include <png.h>
#include <vector>

namespace {

// A C++ exception must not cross libpng's C frames, so a failed allocation is caught here and
// becomes a libpng error.
void gravarNoArray(png_structp png, png_bytep dados, png_size_t tamanho)
{
    auto* saida = static_cast<QByteArray*>(png_get_io_ptr(png));
    bool cabe = true;
    try {
        saida->append(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    } catch (const std::bad_alloc&) {
        cabe = false;
    }
    // Outside the handler: png_error leaves by longjmp.
    if (!cabe)
        png_error(png, "sem memória");
}

// An array has nothing to flush, but a null pointer would select libpng's default flush, which
// takes the output pointer for a FILE.
void semDescarga(png_structp) { }

// libpng reports errors by longjmp; only plain data lives in this frame.
bool codificar(png_structp png, png_infop info, const QImage& imagem, png_bytep* linhas,
    png_uint_32 pontosPorMetro, QByteArray* saida)
{
    // Returns zero when called directly and nonzero when libpng jumps back, so it must come before
    // the calls below that can fail.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, saida, gravarNoArray, semDescarga);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(imagem.width()),
        static_cast<png_uint_32>(imagem.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_pHYs(png, info, pontosPorMetro, pontosPorMetro, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // RGB32 pixels are 0xffRRGGBB words: in memory B, G, R, 0xff on little-endian machines.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // The filler is the fourth byte of each pixel in memory; libpng skips it and writes three
        // bytes per pixel, as the RGB header promises.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    png_write_image(png, linhas);
    png_write_end(png, info);
    return true;
}

} // namespace

QByteArray codificarPng(const QImage& original, int dpi)
{
    // The row pointers and the filler setting rely on four bytes per pixel, so other formats are
    // converted first.
    const QImage imagem = original.format() == QImage::Format_RGB32
        ? original
        : original.convertToFormat(QImage::Format_RGB32);
    if (imagem.isNull())
        return {};
    std::vector<png_bytep> linhas(static_cast<std::size_t>(imagem.height()));
    // The rows point into the image's own memory, so it must outlive the encoding; the cast only
    // satisfies libpng's signature.
    for (int y = 0; y < imagem.height(); ++y)
        linhas[static_cast<std::size_t>(y)] = const_cast<png_bytep>(imagem.constScanLine(y));

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    QByteArray saida;
    // The image data compress to a few per cent of their size; reserve a guess of it.
    saida.reserve(imagem.width() * imagem.height() / 16);
    // pHYs counts dots per metre: 300 dpi gives 300 / 0.0254 = 11811.02, stored as 11811.
    const auto pontosPorMetro = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    const bool feito = codificar(png, info, imagem, linhas.data(), pontosPorMetro, &saida);
    png_destroy_write_struct(&png, &info);
    // After an error the array may hold the start of a file, so it is dropped.
    return feito ? saida : QByteArray();
}
