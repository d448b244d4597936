// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtMessageBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The widest the text runs before it wraps, as a Windows message box keeps it.
constexpr int maxTextWidth = 480;
// A narrower box would cut its title.
constexpr int minTextWidth = 160;
// The longest paragraph the box lays out; a longer line goes on in the next.
constexpr int maxShownLineLength = 2048;
// The OK button's caption, as a Chinese desktop writes it.
constexpr auto okCaption = "确定";
// The last line of a text cut short.
constexpr auto cutMark = "……";
// What the window manager's frame and title bar may take of the screen.
constexpr int frameAllowance = 64;

// The room the box's text needs, laid out paragraph by paragraph as the
// text view lays it out, but only until it is as tall as the box may grow.
QSize textSize(const QTextDocument& document, const QFont& font, QSize most)
{
    const qreal margin = document.documentMargin();
    // Both margins, and the pixel the view keeps free below the text.
    qreal height = 2 * margin + 1;
    qreal width = 0;
    const qreal lineWidth = most.width() - 2 * margin;
    for (QTextBlock block = document.begin(); block.isValid() && height < most.height(); block = block.next()) {
        QTextLayout paragraph(block.text(), font);
        paragraph.setTextOption(document.defaultTextOption());
        paragraph.beginLayout();
        for (QTextLine line = paragraph.createLine(); line.isValid(); line = paragraph.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            height += line.height();
            // A paragraph that wraps keeps the whole width, so that it
            // wraps the same way in the view.
            width = std::max(width, line.lineNumber() > 0 ? lineWidth : line.naturalTextWidth());
        }
        paragraph.endLayout();
    }
    return QSize(std::clamp(static_cast<int>(std::ceil(width + 2 * margin)), minTextWidth, most.width()),
                 std::min(static_cast<int>(std::ceil(height)), most.height()));
}

// What the box shows of a text: at most mostShownBytes bytes, never half a
// character, and at most mostShownLines lines, CR LF, CR and LF each ending
// one. A text cut short ends in a line of its own that marks the cut.
Text shownPart(const Text& text)
{
    const auto cut = [&](std::size_t end) { return text.substr(0, end) + '\n' + gbk(cutMark); };
    int lineEnds = 0;
    std::size_t lastLineEnd = 0;
    for (std::size_t at = 0; at < text.size();) {
        // More text after the last line that may show: the line end goes too.
        if (lineEnds == MessageBox::mostShownLines)
            return cut(lastLineEnd);
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t step = isLeadByte(byte) && at + 1 < text.size() ? 2 : 1;
        if (at + step > MessageBox::mostShownBytes)
            return cut(at);
        // CR LF counts at its LF, once the whole line end is seen.
        if (byte == '\n' || (byte == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) {
            ++lineEnds;
            lastLineEnd = byte == '\n' && at > 0 && text[at - 1] == '\r' ? at - 1 : at;
        }
        at += step;
    }
    return text;
}

// The text as the box shows it: CR LF, CR and LF each end a line; a line of
// more than maxShownLineLength characters goes on in a new paragraph, so
// that no paragraph takes long to lay out.
QString shownText(const Text& text)
{
    QString shown = toQString(shownPart(text));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString broken;
    broken.reserve(shown.size() + shown.size() / maxShownLineLength);
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (c == QLatin1Char('\n')) {
            lineLength = 0;
        } else if (lineLength >= maxShownLineLength && !c.isLowSurrogate()) {
            broken += QLatin1Char('\n');
            lineLength = 0;
        }
        broken += c;
        if (c != QLatin1Char('\n'))
            ++lineLength;
    }
    return broken;
}

// The text, plain on the box's face; it scrolls when it is longer than the view.
QPlainTextEdit* textView(QDialog& box, const Text& text)
{
    auto* view = new QPlainTextEdit(&box);
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setFocusPolicy(Qt::ClickFocus);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette face = view->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Window));
    view->setPalette(face);
    view->setPlainText(shownText(text));
    return view;
}

QDialogButtonBox* okButton(QDialog& box)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QString::fromUtf8(okCaption));
    ok->setIcon(QIcon());
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    return buttons;
}

// Sizes the view to its text, so that the whole box fits the screen.
void fitToScreen(QPlainTextEdit& view, const QLayout& layout, const QDialogButtonBox& buttons)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins margins = layout.contentsMargins();
    const int aroundText
        = margins.top() + margins.bottom() + layout.spacing() + buttons.sizeHint().height() + frameAllowance;
    const QSize most(std::min(maxTextWidth, screen.width() - frameAllowance), screen.height() - aroundText);
    const QSize needed = textSize(*view.document(), view.font(), most);
    const bool scrolls = needed.height() >= most.height();
    view.setFixedSize(needed.width() + (scrolls ? view.verticalScrollBar()->sizeHint().width() : 0),
                      needed.height());
}

} // namespace

void QtMessageBox::show(const Text& text, const Text& title)
{
    QDialog box(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.setWindowTitle(toQString(title));
    box.setWindowModality(Qt::ApplicationModal);
    // The main window may be put back on top while the box is up: the box
    // must stay where the learner can answer it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    QPlainTextEdit* view = textView(box, text);
    QDialogButtonBox* buttons = okButton(box);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(view);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fitToScreen(*view, *layout, *buttons);

    // A screen reader says the title and the text as the box shows: it reads
    // a dialog's description when the dialog has no labels of its own.
    box.setAccessibleDescription(view->toPlainText());

    buttons->button(QDialogButtonBox::Ok)->setFocus();
    box.exec();
}
