// SPDX-License-Identifier: GPL-3.0-or-later
// How long the About box takes to come up with a long About text, and how
// big it is then: one text per run, so that a box that never comes up can be
// cut short from outside (tools/bench.sh runs it under `timeout`).
//   about_box_bench KIB [lines|one-line]
// lines: GBK lines of 512 characters ended by CR LF; one-line: no line end.
#include "platform/QtMessageBox.h"
#include "platform/Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr auto repeatedWords = "键舞飞花关于文字";
constexpr int wordsPerLine = 64;
constexpr int pollMs = 5;

Text aboutText(std::size_t bytes, bool lineEnds)
{
    Text line;
    for (int i = 0; i < wordsPerLine; ++i)
        line += gbk(repeatedWords);
    if (lineEnds)
        line += "\r\n";
    Text text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    text.resize(bytes - bytes % 2);
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: about_box_bench KIB [lines|one-line]\n");
        return 2;
    }
    const std::size_t kib = std::strtoul(argv[1], nullptr, 10);
    const bool lineEnds = argc < 3 || std::strcmp(argv[2], "one-line") != 0;
    const Text text = aboutText(kib * 1024, lineEnds);

    QElapsedTimer clock;
    QTimer watch;
    watch.setInterval(pollMs);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        watch.stop();
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        std::printf("%zu KiB %s: shown after %lld ms, box %dx%d, screen %dx%d\n", kib,
                    lineEnds ? "in lines" : "on one line", static_cast<long long>(clock.elapsed()),
                    box->frameGeometry().width(), box->frameGeometry().height(), screen.width(), screen.height());
        box->close();
    });
    clock.start();
    watch.start();
    QtMessageBox().show(text, gbk("关于："));
    return 0;
}
