// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary word-file bytes through the loader's conversion to the
// word store and the item draw, in every mode, and checks what the drill
// relies on: bytes that are not UTF-8 are stored as they are; the item is a whole
// slice of the store at a multiple of the item length among the first
// 32,768 slices, or a piece of a store too short for one item; the hint
// belongs to the item; and a byte range written to the store's selection
// reads back as exactly those bytes.
#include "aids/DrillState.h"
#include "aids/Pinyin.h"
#include "aids/PinyinHint.h"
#include "drill/WordFile.h"
#include "drill/WordSets.h"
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

// Bytes that are not UTF-8 (as Qt's decoder, which is not the loader's own
// check, tells) stay as they are; a converted file keeps no line break or
// space.
void checkWordFileText(const std::string& file, const Text& content)
{
    const Text stored = textOfBytes(file);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    utf8.decode(QByteArrayView(stored.data(), static_cast<qsizetype>(stored.size())));
    if (utf8.hasError())
        require(content == stored, "bytes that are not UTF-8 stay as they are");
    else if (content != stored)
        require(content.find_first_of(" \t\r\n") == Text::npos, "a converted file keeps no line break or space");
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
    const std::string selectionBytes = input.ConsumeBytesAsString(2 * mostSelectionWrites * sizeof(int) + 1);
    std::string file = input.ConsumeRemainingBytesAsString();
    if (longStore && !file.empty()) {
        const std::size_t wanted = (drawableItems + 16) * itemBytes;
        const std::string unit = file;
        while (file.size() < wanted)
            file += unit;
    }

    drill->state.itemBytes = itemBytes;
    const Text content = WordFile::text(file);
    checkWordFileText(file, content);
    drill->window.载入字词编辑框.setContent(content);
    require(drill->window.载入字词编辑框.content() == content,
            "the store holds the file up to its first zero byte");
    drill->wordSets.showNextItem();
    checkNextItem(content, set);

    FuzzedDataProvider selections(reinterpret_cast<const std::uint8_t*>(selectionBytes.data()),
                                  selectionBytes.size());
    checkSelection(selections, content);
    return 0;
}
