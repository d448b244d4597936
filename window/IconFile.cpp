// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/IconFile.h"

#include <QtEndian>

namespace {

// Decodes icon files by hand, reading little-endian fields straight from the bytes. iconImages
// checks the directory, then passes the byte range of each entry to bitmapImage, which checks the
// header and sizes before it touches palette, pixels or mask. One bad entry empties the whole
// result, so a caller gets all the images or none.
constexpr qsizetype directorySize = 6;
constexpr qsizetype entrySize = 16;
constexpr qsizetype bitmapHeaderSize = 40;
constexpr int largestSide = 256;

quint16 word16(const char* at) { return qFromLittleEndian<quint16>(at); }
quint32 word32(const char* at) { return qFromLittleEndian<quint32>(at); }
qint32 signed32(const char* at) { return qFromLittleEndian<qint32>(at); }

// A bitmap row is padded to whole 32-bit words.
qsizetype rowBytes(int width, int bits) { return (qsizetype(width) * bits + 31) / 32 * 4; }

// The bitmap of one entry: its header, its palette, its pixels and its mask,
// each row stored bottom up.
QImage bitmapImage(const char* bitmap, qsizetype length)
{
    if (length < bitmapHeaderSize)
        return {};
    const quint32 headerSize = word32(bitmap);
    const qint32 width = signed32(bitmap + 4);
    const qint32 doubledHeight = signed32(bitmap + 8); // the pixels and the mask
    const quint16 bits = word16(bitmap + 14);
    const quint32 compression = word32(bitmap + 16);
    const quint32 coloursUsed = word32(bitmap + 32);
    // The limit on the sides also keeps the size sums below small.
    if (headerSize < bitmapHeaderSize || headerSize > length || width <= 0 || width > largestSide
        || doubledHeight <= 0 || doubledHeight % 2 != 0 || doubledHeight / 2 > largestSide || compression != 0
        || (bits != 1 && bits != 4 && bits != 8))
        return {};
    const int height = doubledHeight / 2;
    // Zero means a full palette: 16 colours at 4 bits.
    const quint32 colours = coloursUsed != 0 ? coloursUsed : 1U << bits;
    if (colours > 1U << bits)
        return {};

    // At 4 bits a row 20 pixels wide has 80 bits, which take three words, 12 bytes; its mask row
    // takes 4.
    const qsizetype pixelRow = rowBytes(width, bits);
    const qsizetype maskRow = rowBytes(width, 1);
    const qsizetype pixelsAt = qsizetype(headerSize) + 4 * qsizetype(colours);
    const qsizetype maskAt = pixelsAt + pixelRow * height;
    // A 32 by 32 image of 16 colours with a 40-byte header has its pixels at 104 and its mask at
    // 616, and needs 744 bytes.
    if (maskAt + maskRow * height > length)
        return {};

    const auto* palette = reinterpret_cast<const uchar*>(bitmap + headerSize); // blue, green, red, unused
    const auto* pixels = reinterpret_cast<const uchar*>(bitmap + pixelsAt);
    const auto* mask = reinterpret_cast<const uchar*>(bitmap + maskAt);
    const unsigned indexMask = (1U << bits) - 1;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const uchar* pixelLine = pixels + pixelRow * (height - 1 - y);
        const uchar* maskLine = mask + maskRow * (height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit, and a set bit means transparent. Such a
            // pixel's colour index is not looked at.
            if (maskLine[x / 8] & (0x80 >> (x % 8))) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // At 4 bits, x = 2 gives bit 8, the high half of byte 1, and x = 3 gives bit 12, its
            // low half.
            const int bit = x * bits;
            const unsigned index = (pixelLine[bit / 8] >> (8 - bits - bit % 8)) & indexMask;
            // A palette may be shorter than the index range, so an index past its end rejects the
            // image.
            if (index >= colours)
                return {};
            const uchar* colour = palette + 4 * index;
            line[x] = qRgb(colour[2], colour[1], colour[0]);
        }
    }
    return image;
}

} // namespace

std::vector<QImage> iconImages(const QByteArray& file)
{
    const char* bytes = file.constData();
    if (file.size() < directorySize || word16(bytes) != 0 || word16(bytes + 2) != 1)
        return {};
    const int count = word16(bytes + 4);
    if (count == 0 || file.size() < directorySize + entrySize * count)
        return {};
    std::vector<QImage> images;
    for (int i = 0; i < count; ++i) {
        const char* entry = bytes + directorySize + entrySize * i;
        const quint32 length = word32(entry + 8);
        const quint32 offset = word32(entry + 12);
        // The offset is tested first, so the subtraction cannot wrap below zero.
        if (offset > quint64(file.size()) || length > quint64(file.size()) - offset)
            return {};
        QImage image = bitmapImage(bytes + offset, length);
        if (image.isNull())
            return {};
        images.push_back(std::move(image));
    }
    return images;
}
