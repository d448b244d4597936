// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/WordFile.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <QChar>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr auto installedFolder = "内容/";
constexpr auto ownFolder = "/jianwufeihua/内容/";

// A UTF-8 file holds at most one bad sequence for every so many good ones.
constexpr std::size_t goodPerBad = 8;
// How much of a file, from its first byte beyond ASCII, tells UTF-8 from GBK.
constexpr std::size_t decidingBytes = std::size_t(16) << 10;

constexpr std::uint16_t fullWidthQuestionMark = 0xA3BF; // "？" in GBK
constexpr char32_t fullWidthOffset = 0xFEE0; // from "!" to "！", "A" to "Ａ"
constexpr unsigned char fullWidthSpaceByte = 0xA1; // A1A1 is the full-width space
// The ideographs of Extension A and the Unified block: never a space or a
// format character.
constexpr char32_t firstUnifiedIdeograph = 0x3400;
constexpr char32_t lastUnifiedIdeograph = 0x9FFF;

enum class Encoding { gbk, utf8, utf16LittleEndian, utf16BigEndian };

// A file's text as the store takes it, with what the files log tells of it.
struct Loaded {
    Text text;
    Encoding encoding = Encoding::gbk;
    std::size_t badSequences = 0;
};

bool isAsciiSpace(unsigned char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

// The bytes of a source one at a time, from its start.
class ByteReader {
public:
    explicit ByteReader(ByteSource& source, std::size_t skipped = 0)
        : m_source(source)
    {
        m_source.rewind();
        unsigned char byte = 0;
        for (std::size_t i = 0; i < skipped && next(byte); ++i) { }
    }

    // False at the end.
    bool next(unsigned char& byte)
    {
        while (m_at == m_piece.size()) {
            m_piece = m_source.next();
            m_at = 0;
            if (m_piece.empty())
                return false;
        }
        byte = static_cast<unsigned char>(m_piece[m_at++]);
        return true;
    }

    // What is left of the piece at hand, or the next piece; empty at the end.
    // The bytes are taken as read.
    std::string_view rest()
    {
        if (m_at == m_piece.size()) {
            m_piece = m_source.next();
            m_at = 0;
        }
        const std::string_view rest = m_piece.substr(m_at);
        m_at = m_piece.size();
        return rest;
    }

private:
    ByteSource& m_source;
    std::string_view m_piece;
    std::size_t m_at = 0;
};

// UTF-8 a byte at a time. A bad sequence is a lead byte with the
// continuation bytes that follow it, as many as it asks for at most, that
// do not make a character (cut short by another byte, an overlong form,
// a surrogate or beyond U+10FFFF), or a byte that neither starts nor
// continues a sequence: each is one bad sequence, whatever its length.
class Utf8Decoder {
public:
    // Calls character(c) for each character that a byte completes and bad()
    // for each bad sequence it ends.
    template <typename Character, typename Bad> void feed(unsigned char byte, Character&& character, Bad&& bad)
    {
        if (m_needed > 0) {
            if ((byte & 0xC0) == 0x80) {
                m_code = (m_code << 6) | (byte & 0x3F);
                if (--m_needed == 0) {
                    if (m_code < m_least || m_code > 0x10FFFF || (m_code >= 0xD800 && m_code <= 0xDFFF))
                        bad();
                    else
                        character(m_code);
                }
                return;
            }
            m_needed = 0;
            bad();
        }
        if (byte < 0x80)
            character(byte);
        else if (byte >= 0xC0 && byte <= 0xDF)
            start(1, byte & 0x1F, 0x80);
        else if (byte >= 0xE0 && byte <= 0xEF)
            start(2, byte & 0x0F, 0x800);
        else if (byte >= 0xF0 && byte <= 0xF7)
            start(3, byte & 0x07, 0x10000);
        else
            bad();
    }

private:
    void start(int needed, char32_t code, char32_t least)
    {
        m_needed = needed;
        m_code = code;
        m_least = least;
    }

    int m_needed = 0;
    char32_t m_code = 0;
    char32_t m_least = 0;
};

struct Decision {
    Encoding encoding = Encoding::gbk;
    std::size_t markBytes = 0;
};

// Which encoding a file is in. A sequence cut short where the look ends
// is not held against it.
Decision decide(ByteSource& file)
{
    unsigned char head[3] = {};
    std::size_t headBytes = 0;
    {
        ByteReader bytes(file);
        while (headBytes < sizeof head && bytes.next(head[headBytes]))
            ++headBytes;
    }
    if (headBytes >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        return { Encoding::utf16LittleEndian, 2 };
    if (headBytes >= 2 && head[0] == 0xFE && head[1] == 0xFF)
        return { Encoding::utf16BigEndian, 2 };
    const bool marked = headBytes == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
    const std::size_t markBytes = marked ? 3 : 0;

    // The look starts at the first byte beyond ASCII, however far on.
    ByteReader bytes(file, markBytes);
    Utf8Decoder utf8;
    std::size_t looked = 0;
    std::size_t good = 0;
    std::size_t threeOrMore = 0;
    std::size_t bad = 0;
    unsigned char byte = 0;
    const auto character = [&](char32_t c) {
        good += c >= 0x80 ? 1 : 0;
        threeOrMore += c >= 0x800 ? 1 : 0;
    };
    while (bytes.next(byte) && byte != 0) {
        if (looked == 0 && byte < 0x80)
            continue;
        if (++looked > decidingBytes)
            break;
        utf8.feed(byte, character, [&] { ++bad; });
        // Each good sequence to come takes two bytes at least: past a
        // point no bytes left to look at can make it UTF-8.
        if (bad * goodPerBad > good + (decidingBytes - looked) / 2)
            break;
    }
    // Chinese in UTF-8 is three bytes a character; GBK read as UTF-8 makes
    // mostly two-byte ones, Latin and Greek letters and the like.
    const bool isUtf8 = bad * goodPerBad <= good && (marked || 2 * threeOrMore > good);
    if (!isUtf8)
        return { Encoding::gbk, 0 }; // a GBK file's first bytes, however they look, stay
    return { Encoding::utf8, markBytes };
}

void appendCode(Text& store, std::uint16_t code)
{
    store += static_cast<char>(code >> 8);
    store += static_cast<char>(code & 0xFF);
}

bool isVariationSelector(char32_t c) { return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF); }

// One character of a converted file as the store holds it: two bytes, or
// nothing for what is not seen as a character of its own.
void appendCharacter(Text& store, char32_t c)
{
    if (c >= firstUnifiedIdeograph && c <= lastUnifiedIdeograph) {
        const std::uint16_t code = doubleByteCode(c);
        appendCode(store, code != 0 ? code : fullWidthQuestionMark);
        return;
    }
    if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format || isVariationSelector(c))
        return;
    if (c > 0x20 && c < 0x7F)
        c += fullWidthOffset;
    const std::uint16_t code = doubleByteCode(c);
    appendCode(store, code != 0 ? code : fullWidthQuestionMark);
}

// GBK as stored; a learner's own list without ASCII white space and
// full-width spaces, which a character-by-character walk finds: no trail
// byte is ever taken for one.
void readGbk(ByteReader& bytes, WordFile::Owner owner, std::size_t storeBytes, Text& store)
{
    unsigned char byte = 0;
    if (owner == WordFile::Owner::shipped) {
        for (std::string_view piece = bytes.rest(); !piece.empty() && store.size() < storeBytes;
             piece = bytes.rest()) {
            const std::size_t end = piece.find('\0');
            store.append(piece.substr(0, std::min(end, storeBytes - store.size())));
            if (end != std::string_view::npos)
                return;
        }
        return;
    }
    int lead = -1;
    while (store.size() < storeBytes && bytes.next(byte) && byte != 0) {
        if (lead >= 0) {
            const auto first = static_cast<unsigned char>(lead);
            lead = -1;
            if (isTrailByte(byte)) {
                if (first != fullWidthSpaceByte || byte != fullWidthSpaceByte) {
                    store += static_cast<char>(first);
                    store += static_cast<char>(byte);
                }
                continue;
            }
            store += static_cast<char>(first); // a lead byte without its trail stands alone
        }
        if (isLeadByte(byte))
            lead = byte;
        else if (!isAsciiSpace(byte))
            store += static_cast<char>(byte);
    }
    if (lead >= 0)
        store += static_cast<char>(lead);
}

void readUtf8(ByteReader& bytes, std::size_t storeBytes, Loaded& loaded)
{
    Utf8Decoder utf8;
    const auto character = [&](char32_t c) { appendCharacter(loaded.text, c); };
    const auto bad = [&] {
        appendCode(loaded.text, fullWidthQuestionMark);
        ++loaded.badSequences;
    };
    unsigned char byte = 0;
    while (loaded.text.size() < storeBytes && bytes.next(byte) && byte != 0)
        utf8.feed(byte, character, bad);
}

void readUtf16(ByteReader& bytes, bool littleEndian, std::size_t storeBytes, Loaded& loaded)
{
    const auto bad = [&] {
        appendCode(loaded.text, fullWidthQuestionMark);
        ++loaded.badSequences;
    };
    char16_t high = 0; // a high surrogate waiting for its low one
    unsigned char first = 0;
    unsigned char second = 0;
    while (loaded.text.size() < storeBytes && bytes.next(first) && bytes.next(second)) {
        const auto unit = static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second);
        if (unit == 0)
            break;
        if (high != 0) {
            const char16_t waiting = high;
            high = 0;
            if (QChar::isLowSurrogate(unit)) {
                appendCharacter(loaded.text, QChar::surrogateToUcs4(waiting, unit));
                continue;
            }
            bad();
        }
        if (QChar::isHighSurrogate(unit))
            high = unit;
        else if (QChar::isLowSurrogate(unit))
            bad();
        else
            appendCharacter(loaded.text, unit);
    }
}

Loaded load(ByteSource& file, WordFile::Owner owner, std::size_t storeBytes)
{
    const Decision decision = decide(file);
    ByteReader bytes(file, decision.markBytes);
    Loaded loaded;
    loaded.encoding = decision.encoding;
    switch (decision.encoding) {
    case Encoding::gbk:
        readGbk(bytes, owner, storeBytes, loaded.text);
        break;
    case Encoding::utf8:
        readUtf8(bytes, storeBytes, loaded);
        break;
    case Encoding::utf16LittleEndian:
    case Encoding::utf16BigEndian:
        readUtf16(bytes, decision.encoding == Encoding::utf16LittleEndian, storeBytes, loaded);
        break;
    }
    if (loaded.text.size() > storeBytes)
        loaded.text.resize(storeBytes);
    return loaded;
}

// Whether something by that name is there at all, a dangling link included.
bool isThere(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// What the files log says of a file that was read.
void logRead(const QString& path, const FileReader& file, const Loaded& loaded)
{
    if (file.cutAtCap())
        qCInfo(filesLog, "%s: longer than %zu bytes, the rest is ignored",
               qUtf8Printable(QFileInfo(path).absoluteFilePath()), maximumFileBytes);
    const char* from = nullptr;
    switch (loaded.encoding) {
    case Encoding::gbk:
        return;
    case Encoding::utf8:
        from = "UTF-8";
        break;
    case Encoding::utf16LittleEndian:
        from = "UTF-16 little endian";
        break;
    case Encoding::utf16BigEndian:
        from = "UTF-16 big endian";
        break;
    }
    if (loaded.badSequences == 0)
        qCInfo(filesLog, "%s: %s, converted to GBK", qUtf8Printable(path), from);
    else
        qCInfo(filesLog, "%s: %s, converted to GBK; %zu bad sequences, each now a full-width question mark",
               qUtf8Printable(path), from, loaded.badSequences);
}

} // namespace

Text WordFile::text(ByteSource& file, Owner owner, std::size_t storeBytes)
{
    return load(file, owner, storeBytes).text;
}

Text WordFile::text(std::string_view bytes, Owner owner, std::size_t storeBytes)
{
    MemoryBytes file(bytes);
    return text(file, owner, storeBytes);
}

Text WordFile::read(const QString& name, std::size_t storeBytes)
{
    const QString own = learnerDataFolder() + QString::fromUtf8(ownFolder) + name;
    if (isThere(own)) {
        FileReader file(own);
        if (file.failure().empty())
            qCInfo(filesLog, "%s: the learner's own word file", qUtf8Printable(own));
        Loaded loaded = load(file, Owner::learner, storeBytes);
        if (file.failure().empty()) {
            logRead(own, file, loaded);
            return std::move(loaded.text);
        }
        qCInfo(filesLog, "%s: %s, the shipped %s instead", qUtf8Printable(own), file.failure().c_str(),
               qUtf8Printable(name));
    }
    const QString shipped = QString::fromUtf8(installedFolder) + name;
    FileReader file(shipped);
    Loaded loaded = load(file, Owner::shipped, storeBytes);
    if (!file.failure().empty()) {
        qCInfo(filesLog, "%s: %s, read as empty", qUtf8Printable(QFileInfo(shipped).absoluteFilePath()),
               file.failure().c_str());
        return {};
    }
    logRead(shipped, file, loaded);
    return std::move(loaded.text);
}
