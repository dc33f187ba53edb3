#pragma once

#include <QImage>
#include <QString>

// Bitmaps the build makes for what the windows draw at start: raw
// premultiplied ARGB, one little-endian 32-bit word a pixel, rows top to
// bottom and nothing else, stored uncompressed among the resources. Nothing is
// decoded to draw one.

// The bitmap at a resource path, of the size given; null when there is none
// of that size. Where the words lie as QImage wants them, the image uses them
// in place.
QImage readRawBitmap(const QString &resource, const QSize &size);

// Writes an image's pixels in that form; false when the file cannot be written.
bool writeRawBitmap(const QImage &image, const QString &file);
