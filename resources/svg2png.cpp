// Build-time tool: renders an SVG at the given sizes, as PNGs for the icon
// themes that still look for bitmaps, and as raw pixels for the pictures the
// windows draw at start (widgets/picturebutton.cpp).
//   svg2png INPUT.svg OUTPUT SIZE [OUTPUT SIZE]...
// SIZE is N for a square or WxH. An OUTPUT ending in .argb gets the pixels as
// they are drawn (widgets/rawbitmap.h), any other OUTPUT a PNG.
#include "widgets/rawbitmap.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QSize parseSize(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split('x');
    bool wide = false;
    bool high = false;
    const int width = parts.first().toInt(&wide);
    const int height = parts.size() == 2 ? parts.last().toInt(&high) : width;
    if (!wide || (parts.size() == 2 && !high) || parts.size() > 2 || width <= 0 || height <= 0)
        return {};
    return {width, height};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s INPUT.svg OUTPUT SIZE [OUTPUT SIZE]...\n", argv[0]);
        return 2;
    }
    // Shapes only, no text: painting into an image needs no application object
    // and so no display or platform plugin at build time.
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svg2png: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; i += 2) {
        const QSize size = parseSize(argv[i + 1]);
        if (size.isEmpty()) {
            std::fprintf(stderr, "svg2png: bad size %s\n", argv[i + 1]);
            return 1;
        }
        // The same steps as the program's own drawing of a picture, so the
        // bitmap matches it pixel for pixel.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString output = QString::fromLocal8Bit(argv[i]);
        const bool written = output.endsWith(QLatin1String(".argb"))
                                 ? writeRawBitmap(image, output)
                                 : image.save(output, "PNG", 100);
        if (!written) {
            std::fprintf(stderr, "svg2png: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
