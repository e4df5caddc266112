/*
 * Turns a QImage into a one-frame GIF 89a file through giflib. Index first maps every pixel to a
 * palette entry. Opaque colours get an exact palette when there are at most 255 of them; otherwise
 * giflib's quantiser picks 255. Pixels under half alpha all take entry 255, which neither path
 * hands out. WriteGif then writes, in order, the screen descriptor with that 256-entry global
 * palette, a graphics control block that names entry 255 transparent when any such pixel exists,
 * and the rows, and reports the first failure as text.
 */
#include "gif_writer.hpp"

#include <gif_lib.h>

#include <cstdint>
#include <map>
#include <vector>

namespace artgen {
namespace {

constexpr int kTransparentIndex = 255;
constexpr int kOpaqueColours = 255;  // entry 255 is kept for transparency

// Index's result: one palette index per pixel in row-major order, the palette, and whether any
// pixel took the transparent entry; unassigned palette entries stay zero (black).
struct Indexed {
    std::vector<GifByteType> pixels;
    GifColorType palette[256] = {};
    bool transparent = false;
};

// Exact palette when the picture has few colours (flat art stays crisp); otherwise giflib's
// median-cut quantiser over the opaque pixels.
bool Index(const QImage& source, Indexed& out) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    out.pixels.assign(count, 0);
    std::map<QRgb, int> exact;
    bool tooMany = false;
    // The break only leaves the inner loop; the !tooMany condition stops the outer one, so the
    // scan ends at the 256th distinct colour.
    for (int y = 0; y < h && !tooMany; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) < 128) continue;
            // Alpha is masked off so colours that differ only in alpha share one entry.
            const QRgb rgb = line[x] & 0xFFFFFF;
            if (exact.count(rgb) == 0) {
                if (static_cast<int>(exact.size()) == kOpaqueColours) {
                    tooMany = true;
                    break;
                }
                // size() is read before the insertion, so colours get 0, 1, 2, ... in order of
                // first appearance, ending at 254.
                exact.emplace(rgb, static_cast<int>(exact.size()));
            }
        }
    }
    std::vector<GifByteType> quantised;
    if (tooMany) {
        std::vector<GifByteType> r(count), g(count), b(count);
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x);
                r[i] = static_cast<GifByteType>(qRed(line[x]));
                g[i] = static_cast<GifByteType>(qGreen(line[x]));
                b[i] = static_cast<GifByteType>(qBlue(line[x]));
            }
        }
        // Asking for 255 colours keeps the quantiser off index 255. Transparent pixels are
        // quantised too, but their results are overwritten below.
        int size = kOpaqueColours;
        quantised.assign(count, 0);
        if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &size, r.data(),
                              g.data(), b.data(), quantised.data(), out.palette) == GIF_ERROR) {
            return false;
        }
    } else {
        for (const auto& [rgb, index] : exact) {
            out.palette[index] = GifColorType{static_cast<GifByteType>(qRed(rgb)),
                                              static_cast<GifByteType>(qGreen(rgb)),
                                              static_cast<GifByteType>(qBlue(rgb))};
        }
    }
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(x);
            // Must use the same threshold as the scan, or exact.at would throw for an opaque
            // colour the scan skipped.
            if (qAlpha(line[x]) < 128) {
                out.pixels[i] = kTransparentIndex;
                out.transparent = true;
            } else {
                out.pixels[i] =
                    tooMany ? quantised[i] : static_cast<GifByteType>(exact.at(line[x] & 0xFFFFFF));
            }
        }
    }
    return true;
}

}  // namespace

bool WriteGif(const QImage& image, const QString& path, QString* error) {
    Indexed indexed;
    if (!Index(image, indexed)) {
        *error = "cannot reduce the colours";
        return false;
    }
    int code = 0;
    const QByteArray name = path.toLocal8Bit();
    // false lets giflib open a path that already exists, so an old file is overwritten.
    GifFileType* gif = EGifOpenFileName(name.constData(), false, &code);
    if (gif == nullptr) {
        *error = QString("cannot open: %1").arg(GifErrorString(code));
        return false;
    }
    EGifSetGifVersion(gif, true);  // GIF89a: the graphics control block needs it
    ColorMapObject* map = GifMakeMapObject(256, indexed.palette);
    bool ok = map != nullptr &&
              EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) != GIF_ERROR;
    if (ok) {
        // Zero delay with unspecified disposal makes a still frame; the block is written before
        // the image descriptor because it applies to the image that follows it.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.DelayTime = 0;
        gcb.TransparentColor = indexed.transparent ? kTransparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType block[4];
        EGifGCBToExtension(&gcb, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) != GIF_ERROR;
    }
    ok = ok &&
         EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < image.height(); ++y) {
        ok = EGifPutLine(gif,
                         indexed.pixels.data() +
                             static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()),
                         image.width()) != GIF_ERROR;
    }
    if (!ok) *error = QString("cannot write: %1").arg(GifErrorString(gif->Error));
    GifFreeMapObject(map);
    // The file is closed on every path after a successful open; a close error is reported only
    // when nothing failed earlier, so the first message stands.
    if (EGifCloseFile(gif, &code) == GIF_ERROR && ok) {
        *error = QString("cannot close: %1").arg(GifErrorString(code));
        ok = false;
    }
    return ok;
}

}  // namespace artgen
