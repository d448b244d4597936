// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own icon reader against Qt's: the same pixels for the
// shipped pictures and for the depths it reads, and nothing for a file it
// does not read.
#include "window/IconFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

namespace {

constexpr auto pictureDir = JW_SOURCE_DIR "/window/pictures/";

// A file that can't be opened gives an empty array. The picture rows of sameAsQt() then fail at
// the image count, because iconImages() must return nothing for empty input.
QByteArray pictureBytes(const char* file)
{
    QFile f(QString::fromUtf8(pictureDir) + QString::fromUtf8(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put16(QByteArray& bytes, quint16 value)
{
    char word[2];
    qToLittleEndian(value, word);
    bytes.append(word, 2);
}
void put32(QByteArray& bytes, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

// Pads a bitmap row to whole 32-bit words.
void padRow(QByteArray& row)
{
    // Adds 0 to 3 zero bytes. A row of 13 one-bit pixels takes 2 bytes and grows to 4.
    while (row.size() % 4 != 0)
        row.append('\0');
}

// A one-image icon of `bits` a pixel with a palette of `colours`: pixel
// (x, y) of colour (x + y) % span (the palette unless told), transparent on
// the diagonal.
QByteArray smallIcon(int width, int height, int bits, int colours, int span = 0)
{
    // A span larger than the palette yields pixels whose index has no palette entry, which
    // refused_data() relies on.
    if (span == 0)
        span = colours;
    QByteArray bitmap;
    put32(bitmap, 40);
    put32(bitmap, quint32(width));
    // The header's height counts the colour rows and the mask rows together, so an 8 pixel high
    // icon says 16.
    put32(bitmap, quint32(2 * height));
    put16(bitmap, 1);
    put16(bitmap, quint16(bits));
    // The colour count is the fifth of these words, 32 bytes into the header. refused_data()
    // overwrites it at that offset.
    for (int field = 0; field < 6; ++field)
        put32(bitmap, field == 4 ? quint32(colours) : 0); // compression ... colours used
    for (int i = 0; i < colours; ++i) {
        // The max() keeps a one-colour palette from dividing by zero. Entry 0 is stored as 0, 0,
        // 255, so a reader that swapped the outer two channels would give other pixels than Qt.
        const char grey = char(255 * i / std::max(colours - 1, 1));
        bitmap.append(grey).append(char(grey / 2)).append(char(255 - grey)).append('\0');
    }
    // Bitmap rows are stored bottom row first, for the colours here and for the mask below.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row((width * bits + 7) / 8, '\0');
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 is shifted
            // by 4 and x = 1 by 0, both in byte 0; at 8 bits the shift is always 0.
            row[bit / 8] = char(row[bit / 8] | (((x + y) % span) << (8 - bits - bit % 8)));
        }
        padRow(row);
        bitmap += row;
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row((width + 7) / 8, '\0');
        // A set mask bit makes the pixel transparent. The diagonal ends at the icon's width: in
        // the 7 by 9 icon, rows 7 and 8 have no such pixel, and y = 8 would index past the
        // one-byte row.
        if (y < width)
            row[y / 8] = char(row[y / 8] | (0x80 >> (y % 8)));
        padRow(row);
        bitmap += row;
    }

    QByteArray file;
    put16(file, 0);
    put16(file, 1);
    put16(file, 1);
    // Each of these fields is a single byte, so 256 colours are written as 0.
    file.append(char(width)).append(char(height)).append(char(colours < 256 ? colours : 0)).append('\0');
    put16(file, 1);
    put16(file, quint16(bits));
    put32(file, quint32(bitmap.size()));
    // The bitmap follows the 6-byte directory and its single 16-byte entry, hence offset 22.
    put32(file, 6 + 16);
    return file + bitmap;
}

// The same file with the 32-bit word at `at` replaced.
QByteArray withWord32(QByteArray file, qsizetype at, quint32 value)
{
    // The array is taken by value, so the caller's icon stays intact and each refused row differs
    // from it in one field only. All four bytes from `at` must lie inside the file.
    qToLittleEndian(value, file.data() + at);
    return file;
}
QByteArray withWord16(QByteArray file, qsizetype at, quint16 value)
{
    qToLittleEndian(value, file.data() + at);
    return file;
}

// Where the bitmap header of smallIcon()'s only image starts.
constexpr qsizetype bitmapAt = 6 + 16;

} // namespace

class IconFileTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the function ending in _data first, then the test of the same name once for
    // each row it added.
    void sameAsQt_data();
    void sameAsQt();
    void refused_data();
    void refused();
};

void IconFileTest::sameAsQt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("images");

    QTest::newRow("hand on key") << pictureBytes("hand-on-key.ico") << 2;
    QTest::newRow("flower") << pictureBytes("flower.ico") << 1;
    QTest::newRow("1 bit, odd width") << smallIcon(13, 5, 1, 2) << 1;
    QTest::newRow("4 bits, 9 of 16 colours") << smallIcon(7, 9, 4, 9) << 1;
    // Rows of 33 bytes are padded to 36, and mask rows of 5 bytes to 8.
    QTest::newRow("8 bits, 256 colours") << smallIcon(33, 2, 8, 256) << 1;
}

void IconFileTest::sameAsQt()
{
    QFETCH(QByteArray, file);
    QFETCH(int, images);

    const std::vector<QImage> ours = iconImages(file);
    QCOMPARE(int(ours.size()), images);
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "ico");
    QCOMPARE(reader.imageCount(), images);
    for (int i = 0; i < images; ++i) {
        QVERIFY(reader.jumpToImage(i));
        // Premultiplying turns every fully transparent pixel into plain zero, so the readers may
        // differ in the colour hidden under the mask. A failed read stays null through the
        // conversion and is caught by the next check.
        const QImage qts = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(!qts.isNull(), qPrintable(reader.errorString()));
        const QImage mine = ours[std::size_t(i)].convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Equal sizes are needed before the loops, which use Qt's width and height to index both
        // images.
        QCOMPARE(mine.size(), qts.size());
        for (int y = 0; y < qts.height(); ++y)
            for (int x = 0; x < qts.width(); ++x)
                if (mine.pixel(x, y) != qts.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("image %1, pixel %2,%3: %4 instead of %5")
                                         .arg(i)
                                         .arg(x)
                                         .arg(y)
                                         .arg(mine.pixel(x, y), 8, 16)
                                         .arg(qts.pixel(x, y), 8, 16)));
    }
}

void IconFileTest::refused_data()
{
    QTest::addColumn<QByteArray>("file");

    // A valid icon of 190 bytes: 22 of directory and entry, 40 of header, 64 of palette, 32 of
    // pixels and 32 of mask. The rows below break one thing each.
    const QByteArray icon = smallIcon(8, 8, 4, 16);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("directory cut short") << icon.left(5);
    QTest::newRow("entry cut short") << icon.left(6 + 15);
    QTest::newRow("bitmap cut short") << icon.left(icon.size() - 1);
    QTest::newRow("a cursor") << withWord16(icon, 2, 2);
    QTest::newRow("no image") << withWord16(icon, 4, 0);
    // The offset equals the file's size, so the image would start just past the last byte.
    QTest::newRow("image beyond the end") << withWord32(icon, 6 + 12, quint32(icon.size()));
    // Added to the offset 22 in 32 bits, this length wraps round to 6, so a bounds check that sums
    // the two that way would let it through.
    QTest::newRow("length beyond the end") << withWord32(icon, 6 + 8, 0xFFFFFFF0U);
    // Stored little-endian, the word gives the first four bytes of the PNG signature where the
    // header's length of 40 stood.
    QTest::newRow("PNG inside") << withWord32(icon, bitmapAt, 0x474E5089U);
    QTest::newRow("24 bits a pixel") << withWord16(icon, bitmapAt + 14, 24);
    QTest::newRow("compressed") << withWord32(icon, bitmapAt + 16, 2);
    QTest::newRow("more colours than the depth holds") << withWord32(icon, bitmapAt + 32, 17);
    // Index 3 fits in 4 bits but the palette has entries 0 to 2 only. Pixel (3, 0) is the first in
    // its row to use it.
    QTest::newRow("a pixel beyond the palette") << smallIcon(8, 8, 4, 3, 4);
    QTest::newRow("no width") << withWord32(icon, bitmapAt + 4, 0);
    QTest::newRow("wider than an icon") << withWord32(icon, bitmapAt + 4, 0x10000);
    // The doubled height must split into equal colour and mask halves, which 15 can't.
    QTest::newRow("odd doubled height") << withWord32(icon, bitmapAt + 8, 15);
}

void IconFileTest::refused()
{
    QFETCH(QByteArray, file);
    QVERIFY(iconImages(file).empty());
}

QTEST_MAIN(IconFileTest)
#include "IconFileTest.moc"
