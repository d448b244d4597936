// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the text rules and the GBK conversion and checks
// the promises the drill builds on: valid GBK survives the way to a widget
// and back, trimming only ever takes spaces off the ends, the upper-case
// form keeps every byte but a-z, a number read from a caption is the number
// its digits say, in ASCII or full-width forms, and a figure written out
// reads back as itself.
#include "platform/Text.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

constexpr char16_t replacementCharacter = 0xFFFD;
constexpr char16_t fullWidthOffset = 0xFEE0;
constexpr char16_t ideographicSpace = 0x3000;
constexpr unsigned char fullWidthSpaceByte = 0xA1;
constexpr double almostWhole = 0.999999999999;
// Thirteen significant digits hold a figure to within half a unit of the last.
constexpr double writtenPrecision = 5.000001e-13;
constexpr double smallestPlainFigure = 1e-4;
constexpr double smallestExponentFigure = 1e13;

void require(bool promise, const char* what)
{
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

bool decodesCleanly(const QString& string) { return !string.contains(QChar(replacementCharacter)); }

// Bytes to a widget and back.
void checkConversionFromBytes(std::string_view bytes)
{
    const QString shown = toQString(bytes);
    require(shown.size() <= static_cast<qsizetype>(bytes.size()), "never more characters than bytes");
    const Text back = toText(shown);
    if (decodesCleanly(shown))
        require(back == bytes, "valid GBK comes back unchanged");
    require(decodesCleanly(toQString(back)), "what the codec writes is valid GBK");
    require(toText(toQString(back)) == back, "what the codec writes comes back unchanged");
}

// A widget's text to bytes: each character becomes itself or "?".
void checkConversionFromString(const QString& typed)
{
    const Text bytes = toText(typed);
    const QString back = toQString(bytes);
    require(decodesCleanly(back), "typed text becomes valid GBK");
    const std::u32string wanted = typed.toStdU32String();
    const std::u32string got = back.toStdU32String();
    require(got.size() == wanted.size(), "one character for each typed character");
    for (std::size_t i = 0; i < got.size(); ++i)
        require(got[i] == wanted[i] || got[i] == U'?', "a typed character stays itself or becomes ?");
}

bool isTrimmedByte(unsigned char byte) { return byte == ' ' || byte == fullWidthSpaceByte; }

void checkTrim(std::string_view text)
{
    const Text trimmed = trimText(text);
    const auto at = text.find(trimmed);
    require(at != std::string_view::npos, "trimming gives a piece of the text");
    require(trimText(trimmed) == trimmed, "trimming twice changes nothing more");
    require(trimText("  " + std::string(text) + "  ") == trimmed, "ASCII spaces around change nothing");
    if (trimmed.empty())
        return;
    require(trimmed.front() != ' ' && trimmed.back() != ' ', "no ASCII space stays at an end");
    // Only spaces, full-width spaces and a lone lead byte go: the piece
    // starts where the text's first other byte is.
    std::size_t first = 0;
    while (first < text.size() && isTrimmedByte(static_cast<unsigned char>(text[first])))
        ++first;
    require(at <= first, "no byte but a space is taken off the front");
    for (char byte : text.substr(at + trimmed.size()))
        require(isTrimmedByte(static_cast<unsigned char>(byte)) || isLeadByte(static_cast<unsigned char>(byte)),
                "only spaces and a lone lead byte are taken off the end");
    for (char byte : text.substr(0, at))
        require(isTrimmedByte(static_cast<unsigned char>(byte)), "only spaces are taken off the front");
}

void checkUpperCase(std::string_view text)
{
    const Text upper = upperCaseForm(text);
    require(upper.size() == text.size(), "the upper-case form keeps the length");
    require(upperCaseForm(upper) == upper, "the upper-case form of an upper-case form is itself");
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char was = text[i];
        require(upper[i] == was || (was >= 'a' && was <= 'z' && upper[i] == was - 'a' + 'A'),
                "only a-z change, to A-Z");
    }
    // On valid GBK the rule is "ASCII letters outside Chinese characters",
    // so a trail byte that looks like a letter stays. (0x80 and 0xFF are
    // characters of their own in GBK, but the rule takes them as lead bytes.)
    const QString shown = toQString(text);
    if (!decodesCleanly(shown) || text.find_first_of("\x80\xFF") != std::string_view::npos)
        return;
    QString expected = shown;
    for (QChar& c : expected)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    require(toQString(upper) == expected, "only the ASCII letters of the characters change");
}

void checkFind(std::string_view haystack, std::string_view needle)
{
    const int at = findText(haystack, needle);
    if (at == -1) {
        require(haystack.find(needle) == std::string_view::npos, "-1 only when the needle is absent");
        return;
    }
    require(at >= 1 && static_cast<std::size_t>(at) - 1 + needle.size() <= haystack.size(), "a 1-based position");
    require(haystack.substr(static_cast<std::size_t>(at) - 1, needle.size()) == needle, "the needle is there");
    const std::string_view before = haystack.substr(0, static_cast<std::size_t>(at) - 1 + needle.size() - 1);
    require(needle.empty() || before.find(needle) == std::string_view::npos, "it is the first occurrence");
}

// The same characters in their full-width forms (digits, signs, letters)
// and the ideographic space, as GBK bytes.
Text fullWidthForm(std::string_view ascii)
{
    QString wide;
    for (char c : ascii) {
        if (c == ' ')
            wide += QChar(ideographicSpace);
        else if (c > ' ' && c < 0x7F)
            wide += QChar(static_cast<char16_t>(c + fullWidthOffset));
        else
            wide += QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return toText(wide);
}

bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A caption that holds a number followed by anything: the digits read as
// the C library reads them, whatever the locale.
void checkNumber(FuzzedDataProvider& input)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string number(input.ConsumeIntegralInRange<int>(0, 3), ' ');
    if (input.ConsumeBool())
        number += input.ConsumeBool() ? '-' : '+';
    const auto digits = [&input](std::size_t most) {
        std::string run = input.ConsumeRandomLengthString(most);
        for (char& c : run)
            c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
        return run;
    };
    number += digits(400);
    if (input.ConsumeBool())
        number += '.' + digits(400);
    if (input.ConsumeBool()) {
        number += input.ConsumeBool() ? 'e' : 'E';
        if (input.ConsumeBool())
            number += input.ConsumeBool() ? '-' : '+';
        number += digits(6);
    }
    const std::string rest = input.ConsumeRandomLengthString(8);
    // The rest must end the number, in ASCII or full-width forms, or it
    // would be a different number.
    const QString restShown = toQString(rest);
    if (!restShown.isEmpty()) {
        char16_t first = restShown[0].unicode();
        if (first >= 0xFF01 && first <= 0xFF5E)
            first -= fullWidthOffset;
        if (std::u16string_view(u"0123456789.eE+-").find(first) != std::u16string_view::npos)
            return;
    }

    const double read = numberFromText(number + rest);
    require(!std::isnan(read), "a caption never reads as not a number");
    const double expected = strtod_l(number.c_str(), nullptr, cLocale);
    if (!sameNumber(read, expected) && !(read == 0 && expected == 0))
        std::fprintf(stderr, "caption \"%s%s\" reads %.17g, the C library %.17g\n", number.c_str(), rest.c_str(),
                     read, expected);
    require(sameNumber(read, expected) || (read == 0 && expected == 0),
            "the digits read as the C library reads them");
    if (rest.find_first_not_of(" +-.0123456789eEabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
        == std::string::npos) {
        const double wide = numberFromText(fullWidthForm(number + rest));
        require(sameNumber(wide, read), "full-width digits read as ASCII ones");
    }
}

void checkWholeNumber(int number)
{
    const Text written = textFromNumber(number);
    require(numberFromText(written) == number, "a whole number reads back as itself");
    require(written.find_first_not_of("-0123456789") == Text::npos, "plain decimal");
}

void checkFigure(double figure)
{
    const Text written = textFromNumber(figure);
    require(std::isnan(numberFromText(written)) == false, "a written figure never reads as not a number");
    if (!std::isfinite(figure))
        return;
    const double read = numberFromText(written);
    if (std::fpclassify(figure) == FP_NORMAL)
        require(std::fabs(read - figure) <= std::fabs(figure) * writtenPrecision, "thirteen digits read back");
    else
        require(std::fabs(read) <= std::fabs(figure) * 2 + 1e-300, "a tiny figure stays tiny");
    const auto exponent = written.find_first_of("eE");
    const Text mantissa = written.substr(0, exponent);
    if (mantissa.find('.') != Text::npos)
        require(mantissa.back() != '0' && mantissa.back() != '.', "no trailing zeros");
    if (read == 0)
        return;
    const bool exponentForm = exponent != Text::npos;
    require(exponentForm == (std::fabs(read) >= smallestExponentFigure || std::fabs(read) < smallestPlainFigure),
            "exponent form exactly from 1e13 up and below 1e-4");
    if (!exponentForm && read == std::trunc(read))
        require(mantissa.find('.') == Text::npos, "no point when whole");
}

void checkIntegerPart(double figure)
{
    const int part = integerPart(figure);
    if (std::isnan(figure)) {
        require(part == 0, "not a number gives 0");
        return;
    }
    const double floor = std::floor(figure);
    const bool almostNext = figure > 0 && figure - floor > almostWhole;
    const double expected = almostNext ? floor + 1 : floor;
    if (expected >= static_cast<double>(INT_MAX))
        require(part == INT_MAX, "large figures are held at the largest int");
    else if (expected <= static_cast<double>(INT_MIN))
        require(part == INT_MIN, "small figures are held at the smallest int");
    else
        require(part == expected, "the whole-number part");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkConversionFromBytes(bytes);
    checkTrim(bytes);
    checkUpperCase(bytes);
    const std::size_t split = size > 0 ? data[0] % (size + 1) : 0;
    checkFind(bytes.substr(split), bytes.substr(0, split));
    checkFind(bytes, bytes.substr(split, 3));

    QString typed;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        typed += QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    checkConversionFromString(typed);

    require(!std::isnan(numberFromText(bytes)), "a caption never reads as not a number");

    FuzzedDataProvider input(data, size);
    checkWholeNumber(input.ConsumeIntegral<int>());
    const double figure = input.ConsumeFloatingPoint<double>();
    checkFigure(figure);
    checkIntegerPart(figure);
    double raw = 0;
    if (size >= sizeof raw) {
        std::memcpy(&raw, data + size - sizeof raw, sizeof raw);
        checkFigure(raw);
        checkIntegerPart(raw);
    }
    checkNumber(input);
    return 0;
}
