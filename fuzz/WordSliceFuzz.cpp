// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary word-file bytes through the loader's conversion to the
// word store and the item draw, in every mode, and checks what the drill
// relies on: a file stays byte for byte (a learner's without its line breaks
// and spaces) or becomes whole two-byte characters, one for each character
// Qt's own decoder sees in valid UTF-8 or UTF-16; however the reads cut the
// file and wherever the store stops, the same text comes; the item is a
// whole slice of the store at a multiple of the item length among the first
// 32,768 slices, or a piece of a store too short for one item; the hint
// belongs to the item; and a byte range written to the store's selection
// reads back as exactly those bytes.
#include "aids/DrillState.h"
#include "aids/Pinyin.h"
#include "aids/PinyinHint.h"
#include "drill/WordFile.h"
#include "drill/WordSets.h"
#include "platform/Files.h"
#include "platform/RandomDraw.h"
#include "tests/support/RecordingServices.h"
#include "window/MainWindow.h"
#include "window/WordSetTable.h"

#include <QApplication>
#include <QStringDecoder>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr std::size_t drawableItems = 32768;
constexpr int mostSelectionWrites = 4;

void require(bool promise, const char* what)
{
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// One window and its word sets for the whole run, as in the trainer.
struct Drill {
    RecordingWindowSystem desktop;
    std::uint32_t tick = 0;
    RandomDraw random { [this] { return tick; } };
    DrillState state;
    MainWindow window { desktop };
    PinyinHint hint { window };
    WordSets wordSets { window, state, random, hint };
};

// Made once and kept to the end of the run: Qt's widgets must not outlive
// the application at exit, and the fuzzer ends by calling exit().
Drill* drill = nullptr;

// The store's selection as the window template's edit box keeps it: a
// start of -1 is the end and no length, a length of -1 the whole text.
struct Selection {
    std::size_t start = 0;
    std::size_t length = 0;
};

void checkNextItem(const Text& content, const WordSet& set)
{
    MainWindow& w = drill->window;
    const Text item = w.显示文字透明标签.caption();
    require(item == w.载入字词编辑框.selectedText(), "the item is the store's selection");

    const int itemBytes = set.itemBytes;
    const std::size_t items = content.size() / static_cast<std::size_t>(itemBytes);
    if (items == 0) {
        require(item.empty() || item == content, "a short store shows nothing or all of it");
    } else {
        require(item.size() == static_cast<std::size_t>(itemBytes), "an item is one item long");
        bool found = false;
        for (std::size_t k = 0; k < std::min(items, drawableItems) && !found; ++k)
            found = content.compare(k * itemBytes, itemBytes, item) == 0;
        require(found, "the item is a whole slice among the drawable ones");
    }

    if (set.pinyinHint) {
        require(w.小写字母透明标签.caption() == pinyinOf(item, 1), "the lower-case hint is the item's pinyin");
        require(w.大写字母透明标签.caption() == upperCaseForm(w.小写字母透明标签.caption()),
                "the upper-case hint is the lower-case one in capitals");
    } else {
        require(w.小写字母透明标签.caption().empty() && w.大写字母透明标签.caption().empty(),
                "words have no hint");
    }
}

void checkSelection(FuzzedDataProvider& input, const Text& content)
{
    MultiLineEditBoxUnit& store = drill->window.载入字词编辑框;
    const int length = static_cast<int>(content.size());
    Selection expected;
    store.setSelectionStart(0);
    store.setSelectionLength(0);
    const int writes = input.ConsumeIntegralInRange(1, mostSelectionWrites);
    for (int i = 0; i < writes; ++i) {
        const int value = input.ConsumeIntegralInRange(-1, length + 8);
        if (input.ConsumeBool()) {
            store.setSelectionStart(value);
            if (value == -1)
                expected = { content.size(), 0 };
            else
                expected.start = static_cast<std::size_t>(value);
        } else {
            store.setSelectionLength(value);
            if (value == -1)
                expected = { 0, content.size() };
            else
                expected.length = static_cast<std::size_t>(value);
        }
    }
    const std::size_t from = std::min(expected.start, content.size());
    require(store.selectedText() == content.substr(from, expected.length), "the selection reads back its bytes");
}

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The file as GBK that stands as it is: up to its first zero byte, and for
// a learner's own list without ASCII white space and full-width spaces,
// taken character by character.
Text asStored(const std::string& file, WordFile::Owner owner)
{
    const Text stored = textOfBytes(file);
    if (owner == WordFile::Owner::shipped)
        return stored;
    Text kept;
    for (std::size_t at = 0; at < stored.size(); ++at) {
        const auto byte = static_cast<unsigned char>(stored[at]);
        if (isLeadByte(byte) && at + 1 < stored.size()
            && isTrailByte(static_cast<unsigned char>(stored[at + 1]))) {
            if (byte != 0xA1 || static_cast<unsigned char>(stored[at + 1]) != 0xA1)
                kept += stored.substr(at, 2);
            ++at;
        } else if (!isAsciiSpace(stored[at])) {
            kept += stored[at];
        }
    }
    return kept;
}

// How many characters a learner sees in valid text as Qt decodes it, up to
// its first U+0000: no spaces, format characters or variation selectors.
std::size_t seenCharacters(const QString& text)
{
    std::size_t seen = 0;
    for (const char32_t c : text.toUcs4()) {
        if (c == 0)
            break;
        const bool selector = (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
        if (!QChar::isSpace(c) && QChar::category(c) != QChar::Other_Format && !selector)
            ++seen;
    }
    return seen;
}

// Qt's decoder lets lone surrogates through.
bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (text[at].isSurrogate())
            return true;
    }
    return false;
}

// The characters Qt's decoder finds in valid UTF-16 behind its byte-order
// mark, or in valid UTF-8, or nothing.
std::optional<std::size_t> validCharacters(const std::string& file)
{
    const bool little = file.rfind("\xFF\xFE", 0) == 0;
    if (little || file.rfind("\xFE\xFF", 0) == 0) {
        const std::string units = file.substr(2, (file.size() - 2) / 2 * 2);
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringConverter::Flag::Stateless);
        const QString text = utf16.decode(QByteArrayView(units.data(), static_cast<qsizetype>(units.size())));
        if (utf16.hasError() || units.size() != file.size() - 2 || hasLoneSurrogate(text))
            return std::nullopt;
        return seenCharacters(text);
    }
    const Text stored = textOfBytes(file);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(QByteArrayView(stored.data(), static_cast<qsizetype>(stored.size())));
    if (utf8.hasError())
        return std::nullopt;
    return seenCharacters(text);
}

bool isWholeCharacters(const Text& text)
{
    if (text.size() % 2 != 0)
        return false;
    for (std::size_t at = 0; at < text.size(); at += 2)
        if (!isLeadByte(static_cast<unsigned char>(text[at]))
            || !isTrailByte(static_cast<unsigned char>(text[at + 1])))
            return false;
    return true;
}

// What the conversion promises of the whole file.
void checkWordFileText(const std::string& file, WordFile::Owner owner, const Text& content)
{
    if (content == asStored(file, owner))
        return;
    require(isWholeCharacters(content), "a converted file is whole two-byte characters");
    const std::optional<std::size_t> characters = validCharacters(file);
    if (characters)
        require(content.size() == 2 * *characters, "each character of a valid file is one character of the store");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    drill = new Drill;
    drill->desktop.isAvailable = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const WordSet set = input.PickValueInArray(wordSetTable);
    const int itemBytes = set.itemBytes;
    drill->tick = input.ConsumeIntegral<std::uint32_t>();
    // Now and then a store longer than the draw can reach.
    const bool longStore = input.ConsumeProbability<float>() < 0.05f;
    const bool ownList = input.ConsumeBool();
    const std::size_t pieceBytes = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    const std::size_t storeBytes = input.ConsumeIntegralInRange<std::size_t>(0, 1u << 20);
    const std::string selectionBytes = input.ConsumeBytesAsString(2 * mostSelectionWrites * sizeof(int) + 1);
    std::string file = input.ConsumeRemainingBytesAsString();
    if (longStore && !file.empty()) {
        const std::size_t wanted = (drawableItems + 16) * itemBytes;
        const std::string unit = file;
        while (file.size() < wanted)
            file += unit;
    }

    drill->state.itemBytes = itemBytes;
    const WordFile::Owner owner = ownList ? WordFile::Owner::learner : WordFile::Owner::shipped;
    const Text content = WordFile::text(file, owner);
    checkWordFileText(file, owner, content);
    MemoryBytes pieces(file, pieceBytes);
    require(WordFile::text(pieces, owner, storeBytes) == content.substr(0, storeBytes),
            "reads cut anywhere and a store stopped anywhere give the same text");
    drill->window.载入字词编辑框.setContent(content);
    require(drill->window.载入字词编辑框.content() == content, "the store holds the text it is given");
    drill->wordSets.showNextItem();
    checkNextItem(content, set);

    FuzzedDataProvider selections(reinterpret_cast<const std::uint8_t*>(selectionBytes.data()),
                                  selectionBytes.size());
    checkSelection(selections, content);
    return 0;
}
