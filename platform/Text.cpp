// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Text.h"

#include "platform/GbkTable.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr unsigned char asciiSpace = 0x20;
constexpr unsigned char firstNonAscii = 0x80;
constexpr unsigned char fullWidthSpaceByte = 0xA1; // A1A1 is the full-width space
constexpr char16_t replacementCharacter = 0xFFFD;
constexpr char unmappableCharacter = '?';

// The byte length of the character that starts at `at`: 2 for a lead byte
// followed by a trail byte, else 1 (a lead byte without a trail counts as a
// character of its own).
int characterLength(std::string_view text, std::size_t at)
{
    if (!isLeadByte(static_cast<unsigned char>(text[at])) || at + 1 >= text.size())
        return 1;
    return isTrailByte(static_cast<unsigned char>(text[at + 1])) ? 2 : 1;
}

bool isTrimmedCharacter(std::string_view character)
{
    if (character.size() == 1)
        return static_cast<unsigned char>(character[0]) == asciiSpace;
    return static_cast<unsigned char>(character[0]) == fullWidthSpaceByte
        && static_cast<unsigned char>(character[1]) == fullWidthSpaceByte;
}

// Full-width ASCII forms and the ideographic space as their ASCII selves, so
// that a caption typed with full-width digits still reads as a number.
std::string asciiForms(std::string_view text)
{
    const QString wide = toQString(text);
    std::string ascii;
    ascii.reserve(wide.size());
    for (QChar c : wide) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            ascii += static_cast<char>(u - 0xFEE0);
        else if (u == 0x3000)
            ascii += ' ';
        else if (u < 0x80)
            ascii += static_cast<char>(u);
        else
            ascii += '\x7F'; // anything else ends the number
    }
    return ascii;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether digits with a point and an exponent that a double cannot hold
// are too large for it rather than too small: the decimal place of the
// first digit that is not 0 (0 for units, -1 for tenths) plus the exponent
// says which. A long fraction of zeros is tiny whatever its exponent sign.
bool isTooLarge(std::string_view number)
{
    constexpr long long exponentCap = 1'000'000'000'000LL;
    std::size_t at = 0;
    long long place = 0;
    bool significant = false;
    for (; at < number.size() && isAsciiDigit(number[at]); ++at) {
        significant = significant || number[at] != '0';
        if (significant)
            ++place;
    }
    --place;
    if (at < number.size() && number[at] == '.') {
        long long zeros = 0;
        for (++at; at < number.size() && isAsciiDigit(number[at]); ++at) {
            if (!significant && number[at] != '0') {
                significant = true;
                place = -zeros - 1;
            }
            ++zeros;
        }
    }
    if (!significant)
        return false;
    long long exponent = 0;
    bool negative = false;
    if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        if (at < number.size() && (number[at] == '+' || number[at] == '-'))
            negative = number[at++] == '-';
        for (; at < number.size() && isAsciiDigit(number[at]); ++at)
            exponent = std::min(exponent * 10 + (number[at] - '0'), exponentCap);
    }
    return place + (negative ? -exponent : exponent) >= 0;
}

} // namespace

QString toQString(std::string_view text)
{
    QString string(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = string.data();
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < firstNonAscii) {
            *out++ = QChar(byte);
        } else if (byte == GbkTable::euroByte) {
            *out++ = QChar(GbkTable::euroSign);
        } else if (byte == GbkTable::lastByte) {
            *out++ = QChar(GbkTable::lastByteCharacter);
        } else if (characterLength(text, at) == 2) {
            const auto trail = static_cast<unsigned char>(text[++at]);
            *out++ = QChar(GbkTable::decoding[(byte - GbkTable::firstLead) * GbkTable::trailsPerLead + trail
                                              - GbkTable::firstTrail]);
        } else {
            // A lead byte without its trail; what follows is read afresh.
            *out++ = QChar(replacementCharacter);
        }
    }
    string.truncate(out - string.constData());
    return string;
}

Text toText(const QString& string)
{
    Text text;
    text.reserve(static_cast<std::size_t>(string.size()) * 2);
    const qsizetype size = string.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = string[at].unicode();
        if (unit < firstNonAscii) {
            text += static_cast<char>(unit);
            continue;
        }
        // Beyond the Basic Multilingual Plane GBK holds nothing: a pair of
        // surrogates is one character, a "?", and so is a lone surrogate.
        if (QChar::isHighSurrogate(unit) && at + 1 < size && QChar::isLowSurrogate(string[at + 1].unicode()))
            ++at;
        const std::uint16_t code = GbkTable::encoding(unit);
        if (code == 0) {
            text += unmappableCharacter;
        } else if (code < 0x100) {
            text += static_cast<char>(code);
        } else {
            text += static_cast<char>(code >> 8);
            text += static_cast<char>(code & 0xFF);
        }
    }
    return text;
}

std::uint16_t doubleByteCode(char32_t character)
{
    if (character < firstNonAscii || character > 0xFFFF)
        return 0;
    const std::uint16_t code = GbkTable::encoding(static_cast<char16_t>(character));
    return code >= 0x100 ? code : 0;
}

Text textOfBytes(std::string_view bytes) { return Text(bytes.substr(0, bytes.find('\0'))); }

int findText(std::string_view haystack, std::string_view needle)
{
    const auto at = haystack.find(needle);
    return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

Text trimText(std::string_view text)
{
    // Split into characters first: trimming from the end must know where
    // characters start, or a trail byte could pass for a space.
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < text.size();) {
        const int length = characterLength(text, at);
        characters.push_back(text.substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length);
    }
    std::size_t first = 0;
    std::size_t end = characters.size();
    while (first < end && isTrimmedCharacter(characters[first]))
        ++first;
    while (end > first) {
        const std::string_view last = characters[end - 1];
        const bool loneLead = last.size() == 1 && isLeadByte(static_cast<unsigned char>(last[0]));
        if (!loneLead && !isTrimmedCharacter(last))
            break;
        --end;
    }
    if (first == end)
        return {};
    const auto from = static_cast<std::size_t>(characters[first].data() - text.data());
    const auto to
        = static_cast<std::size_t>(characters[end - 1].data() - text.data()) + characters[end - 1].size();
    return Text(text.substr(from, to - from));
}

Text upperCaseForm(std::string_view text)
{
    Text upper(text);
    for (std::size_t at = 0; at < upper.size(); ++at) {
        const auto byte = static_cast<unsigned char>(upper[at]);
        if (byte >= 'a' && byte <= 'z')
            upper[at] = static_cast<char>(byte - 'a' + 'A');
        else if (byte >= 0x80)
            ++at; // a double-byte character stays whole, its trail byte included
    }
    return upper;
}

double numberFromText(std::string_view text)
{
    const std::string ascii = asciiForms(text);
    std::size_t at = 0;
    while (at < ascii.size() && isWhiteSpace(ascii[at]))
        ++at;
    const std::size_t start = at;
    if (at < ascii.size() && (ascii[at] == '+' || ascii[at] == '-'))
        ++at;
    const bool negative = at > start && ascii[start] == '-';
    const std::size_t mantissa = at;
    std::size_t digits = 0;
    while (at < ascii.size() && isAsciiDigit(ascii[at]))
        ++at, ++digits;
    if (at < ascii.size() && ascii[at] == '.') {
        ++at;
        while (at < ascii.size() && isAsciiDigit(ascii[at]))
            ++at, ++digits;
    }
    if (digits == 0)
        return 0;
    std::size_t end = at;
    if (at < ascii.size() && (ascii[at] == 'e' || ascii[at] == 'E')) {
        std::size_t e = at + 1;
        if (e < ascii.size() && (ascii[e] == '+' || ascii[e] == '-'))
            ++e;
        if (e < ascii.size() && isAsciiDigit(ascii[e])) {
            while (e < ascii.size() && isAsciiDigit(ascii[e]))
                ++e;
            end = e;
        }
    }
    double value = 0;
    const char* first = ascii.data() + mantissa;
    const auto [ptr, error] = std::from_chars(first, ascii.data() + end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        value = isTooLarge(std::string_view(first, static_cast<std::size_t>(end - mantissa)))
            ? std::numeric_limits<double>::infinity()
            : 0.0;
    else if (error != std::errc())
        return 0;
    return negative ? -value : value;
}

Text textFromNumber(int number) { return std::to_string(number); }

Text textFromNumber(double number)
{
    constexpr int significantDigits = 13;
    if (number == 0)
        return "0"; // also for -0
    char buffer[64];
    const auto [end, error]
        = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, significantDigits);
    if (error != std::errc())
        return {};
    return Text(buffer, end);
}

int integerPart(double value)
{
    constexpr double almostWhole = 0.999999999999;
    if (std::isnan(value))
        return 0;
    const double fraction = std::fabs(value - std::trunc(value));
    if (fraction > almostWhole)
        value = value > 0 ? std::ceil(value) : std::floor(value);
    value = std::floor(value);
    // Infinities and figures beyond 32 bits are held at the nearest 32-bit value.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}
