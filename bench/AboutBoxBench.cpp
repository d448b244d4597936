// SPDX-License-Identifier: GPL-3.0-or-later
// How long the About box takes to come up with a long About text, how big it
// is then, and how much memory it takes: one text per run, so that a box that
// never comes up can be cut short from outside (tools/bench.sh runs it under
// `timeout`).
//   about_box_bench KIB [lines|one-line|empty-crlf|empty-lf]
// lines: GBK lines of 512 characters ended by CR LF; one-line: no line end;
// empty-crlf, empty-lf: nothing but line ends, CR LF or LF.
#include "platform/QtMessageBox.h"
#include "platform/Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr auto repeatedWords = "键舞飞花关于文字";
constexpr int wordsPerLine = 64;
constexpr int pollMs = 5;

enum class Kind { lines, oneLine, emptyCrLf, emptyLf };

Text aboutText(std::size_t bytes, Kind kind)
{
    Text line;
    if (kind == Kind::emptyCrLf || kind == Kind::emptyLf) {
        line = kind == Kind::emptyCrLf ? "\r\n" : "\n";
    } else {
        for (int i = 0; i < wordsPerLine; ++i)
            line += gbk(repeatedWords);
        if (kind == Kind::lines)
            line += "\r\n";
    }
    Text text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    text.resize(bytes - bytes % 2);
    return text;
}

// The process's resident memory now and at its peak, in KiB, from /proc.
struct Memory {
    long now = 0;
    long peak = 0;
};

Memory memory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    Memory m;
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            m.now = line.mid(6).trimmed().split(' ').value(0).toLong();
        else if (line.startsWith("VmHWM:"))
            m.peak = line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: about_box_bench KIB [lines|one-line|empty-crlf|empty-lf]\n");
        return 2;
    }
    const std::size_t kib = std::strtoul(argv[1], nullptr, 10);
    const char* kindName = argc < 3 ? "lines" : argv[2];
    const Kind kind = std::strcmp(kindName, "one-line") == 0 ? Kind::oneLine
        : std::strcmp(kindName, "empty-crlf") == 0           ? Kind::emptyCrLf
        : std::strcmp(kindName, "empty-lf") == 0             ? Kind::emptyLf
                                                             : Kind::lines;
    const Text text = aboutText(kib * 1024, kind);
    const Memory before = memory();

    QElapsedTimer clock;
    QTimer watch;
    watch.setInterval(pollMs);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        watch.stop();
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        const Memory shown = memory();
        std::printf("%zu KiB %s: shown after %lld ms, box %dx%d, screen %dx%d, memory %ld KiB with the text, "
                    "peak %+ld KiB, %+ld KiB while shown",
                    kib, kindName, static_cast<long long>(clock.elapsed()), box->frameGeometry().width(),
                    box->frameGeometry().height(), screen.width(), screen.height(), before.now,
                    shown.peak - before.peak, shown.now - before.now);
        box->close();
    });
    clock.start();
    watch.start();
    QtMessageBox().show(text, gbk("关于："));
    std::printf(", %+ld KiB after\n", memory().now - before.now);
    return 0;
}
