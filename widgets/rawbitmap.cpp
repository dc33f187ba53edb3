#include "widgets/rawbitmap.h"

#include <QByteArray>
#include <QFile>
#include <QResource>
#include <QtEndian>

QImage readRawBitmap(const QString &resource, const QSize &size)
{
    const QResource bitmap(resource);
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    if (size.isEmpty() || !bitmap.isValid() ||
        bitmap.compressionAlgorithm() != QResource::NoCompression || bitmap.size() != bytes)
        return {};
    const uchar *pixels = bitmap.data();
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0)
            return QImage(pixels, size.width(), size.height(), size.width() * 4,
                          QImage::Format_ARGB32_Premultiplied);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qFromLittleEndian<quint32>(pixels + (qsizetype(y) * size.width() + x) * 4);
    }
    return image;
}

bool writeRawBitmap(const QImage &image, const QString &file)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes;
    bytes.reserve(qsizetype(pixels.width()) * pixels.height() * 4);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            char word[4];
            qToLittleEndian<quint32>(row[x], word);
            bytes.append(word, 4);
        }
    }
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}
