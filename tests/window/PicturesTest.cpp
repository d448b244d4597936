// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QSet>
#include <QtEndian>
#include <QtTest>

namespace {

constexpr auto pictureDir = JW_SOURCE_DIR "/window/pictures/";
constexpr int iconDirectorySize = 6;
constexpr int iconEntrySize = 16;
constexpr int bitmapHeaderSize = 40;

QString picturePath(const QString& file) { return QString::fromUtf8(pictureDir) + file; }

// An unreadable file comes back empty, which the callers' size and signature checks turn into a
// failure.
QByteArray pictureBytes(const QString& file)
{
    QFile f(picturePath(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Reads without a bounds check, as word32() does: the caller must first make sure that the bytes
// from `at` are there.
quint16 word16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 word32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QPoint cornerPixel(const QImage& image, Qt::Corner corner)
{
    // The last pixel is one less than the size: a 32 pixel wide image has its right corners at x =
    // 31.
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    switch (corner) {
    case Qt::TopLeftCorner:
        return { 0, 0 };
    case Qt::TopRightCorner:
        return { right, 0 };
    case Qt::BottomLeftCorner:
        return { 0, bottom };
    case Qt::BottomRightCorner:
        return { right, bottom };
    }
    return {};
}

// A picture that shows something: transparent where it should show the
// background, and not transparent all over (an inverted mask would be).
void checkTransparency(const QImage& image, const QList<Qt::Corner>& clearCorners)
{
    // QVERIFY leaves only the function it stands in, so a failure here returns to the caller as if
    // nothing had happened. Callers must ask QTest::currentTestFailed() after each call.
    QVERIFY(image.hasAlphaChannel());
    for (Qt::Corner corner : clearCorners) {
        const QPoint at = cornerPixel(image, corner);
        QVERIFY2(qAlpha(image.pixel(at)) == 0,
                 qPrintable(QStringLiteral("corner %1,%2 is not transparent").arg(at.x()).arg(at.y())));
    }
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    // Only pixels of full alpha count. A 19 by 19 mark has 361 pixels and needs at least 91 opaque
    // ones, since 90 * 4 is 360; a 32 by 32 icon needs 256.
    QVERIFY2(opaque * 4 >= image.width() * image.height(), "less than a quarter of the picture is drawn");
}

const QList<Qt::Corner> allCorners
    = { Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner, Qt::BottomRightCorner };
// The raised hand of the wrong mark may reach into the bottom right corner.
const QList<Qt::Corner> cornersBesideTheHand = { Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner };

} // namespace

// The window icon, the flower and the two judgement marks as the window
// template and the judgement expect them: their formats, sizes, colour
// depths, transparency and animation.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void icons_data();
    void icons();
    void iconColourDepths_data();
    void iconColourDepths();
    void marks_data();
    void marks();
};

void PicturesTest::icons_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QSize>>("sizes");

    // The sizes are listed in the order of the images in the file, because icons() compares them
    // index by index.
    QTest::newRow("hand on key") << "hand-on-key.ico" << QList<QSize> { { 32, 32 }, { 16, 16 } };
    QTest::newRow("flower") << "flower.ico" << QList<QSize> { { 32, 32 } };
}

void PicturesTest::icons()
{
    QFETCH(QString, file);
    QFETCH(QList<QSize>, sizes);

    QImageReader reader(picturePath(file), "ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    // Checked before the loop, so an extra image in the file fails the test instead of going
    // unseen.
    QCOMPARE(reader.imageCount(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), sizes[i]);
        checkTransparency(image, allCorners);
        // Stops at the first bad image and adds its index, which the message from
        // checkTransparency() lacks.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("in image %1").arg(i)));
    }
}

void PicturesTest::iconColourDepths_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<int>("images");

    QTest::newRow("hand on key, 16 colours") << "hand-on-key.ico" << 4 << 2;
    QTest::newRow("flower, 256 colours") << "flower.ico" << 8 << 1;
}

// Qt decodes every icon to 32 bits, so the palette depth is read from the
// file's own directory and bitmap headers.
void PicturesTest::iconColourDepths()
{
    QFETCH(QString, file);
    QFETCH(int, bitsPerPixel);
    QFETCH(int, images);

    const QByteArray bytes = pictureBytes(file);
    // Covers every directory entry read in the loop: two images need at least 6 + 2 * 16 = 38
    // bytes. An unreadable file has none and stops here.
    QVERIFY(bytes.size() >= iconDirectorySize + images * iconEntrySize);
    QCOMPARE(int(word16(bytes, 2)), 1); // an icon, not a cursor
    QCOMPARE(int(word16(bytes, 4)), images);
    const int paletteColours = 1 << bitsPerPixel;
    for (int i = 0; i < images; ++i) {
        const qsizetype entry = iconDirectorySize + i * iconEntrySize;
        // The entry holds the count in one byte: 4 bits a pixel give 16, and 8 bits give 256,
        // which is stored as 0.
        QCOMPARE(int(quint8(bytes[entry + 2])), paletteColours % 256); // 0 stands for 256 or more
        QCOMPARE(int(word16(bytes, entry + 6)), bitsPerPixel);
        // The entry's last word says where the image's bitmap starts, counted from the beginning
        // of the file.
        const quint32 offset = word32(bytes, entry + 12);
        QVERIFY(offset + bitmapHeaderSize <= quint32(bytes.size()));
        // A bitmap header starts with its own length, so an image with another header, or a PNG,
        // already fails here.
        QCOMPARE(word32(bytes, offset), quint32(bitmapHeaderSize));
        // The depth stands in the directory entry and again in the bitmap header, and both must
        // agree with the table.
        QCOMPARE(int(word16(bytes, offset + 14)), bitsPerPixel);
        QCOMPARE(word32(bytes, offset + 16), 0u); // uncompressed palette pixels, not an embedded PNG
    }
}

void PicturesTest::marks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<Qt::Corner>>("clearCorners");

    QTest::newRow("correct, thumbs-up and wink") << "correct.gif" << 2 << allCorners;
    // The bottom right corner is left unchecked for this mark, in all four of its frames.
    QTest::newRow("wrong, raised hand") << "wrong.gif" << 4 << cornersBesideTheHand;
}

void PicturesTest::marks()
{
    QFETCH(QString, file);
    QFETCH(int, frames);
    QFETCH(QList<Qt::Corner>, clearCorners);
    constexpr QSize markSize(19, 19);

    QVERIFY(pictureBytes(file).startsWith("GIF89a")); // the loop count needs the 89a extensions
    QMovie movie(picturePath(file), "gif");
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), frames);
    // QMovie reports -1 for an animation that repeats endlessly; 0 would mean that it plays once.
    QCOMPARE(movie.loopCount(), -1); // for ever

    QSet<QByteArray> distinctFrames;
    for (int i = 0; i < frames; ++i) {
        QVERIFY2(movie.jumpToFrame(i), qPrintable(QStringLiteral("frame %1 does not decode").arg(i)));
        // At four bytes a pixel the rows need no padding, so the 19 * 19 * 4 = 1444 bytes compared
        // below hold pixels and nothing else.
        const QImage frame = movie.currentImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(frame.size(), markSize);
        // Every frame must stay up for some time before the next one.
        QVERIFY(movie.nextFrameDelay() > 0);
        checkTransparency(frame, clearCorners);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("in frame %1").arg(i)));
        // The byte array is a copy of its own, so it outlives `frame`, which goes at the end of
        // each round.
        distinctFrames.insert(QByteArray(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()));
    }
    // The set keeps equal frames once, so a repeated frame leaves fewer entries than frames: 3
    // instead of 4 for the wrong mark.
    QCOMPARE(distinctFrames.size(), frames); // each frame moves something
}

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
