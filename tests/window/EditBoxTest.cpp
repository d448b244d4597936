// SPDX-License-Identifier: GPL-3.0-or-later
// The input box as the drill relies on it: content writes, byte selections,
// the byte limit, and input-method commits.
#include "tests/support/RecordingServices.h"
#include "tests/support/TestText.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

// Drives the input box of a real MainWindow with key events, input-method commits, pastes and
// direct writes, then compares its content and the number of change notifications. init builds a
// new window for each test and puts a counter in onContentChanged; cleanup deletes the window.
// Content, limits and selections are measured in GBK bytes, where a Chinese character takes two
// and an ASCII letter one, while the inner QLineEdit counts characters.
class EditBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contentWriteRaisesOnceEvenWhenSame();
    void nestedWritesRaiseOncePerWrite();
    void selection_data();
    void selection();
    void limitRefusesTypingSilently();
    void limitCutsCommitAtCharacterBoundary();
    void paste_data();
    void paste();
    void programWriteIsNeverCut();
    void preeditIsNotContent();
    void appendPutsCaretAtEnd();
    void selectionKeptWhileUnfocused_data();
    void selectionKeptWhileUnfocused();

private:
    void typeText(const QString& text);
    RecordingWindowSystem m_desktop;
    MainWindow* m_window = nullptr;
    // Points into m_window, so it is valid only from init until cleanup deletes the window.
    EditBoxUnit* m_box = nullptr;
    int m_changes = 0;
};

void EditBoxTest::init()
{
    m_window = new MainWindow(m_desktop);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_box = &m_window->文字输入编辑框;
    m_box->setFocus();
    m_changes = 0;
    m_box->onContentChanged = [this] { ++m_changes; };
}

void EditBoxTest::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void EditBoxTest::typeText(const QString& text)
{
    // The key code is unknown, so only the text carries the character. Each QChar is sent as its
    // own click, which would split a character outside the basic plane into two halves.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, m_box->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void EditBoxTest::contentWriteRaisesOnceEvenWhenSame()
{
    m_box->setContent(gbk("中"));
    QCOMPARE(m_changes, 1);
    m_box->setContent(gbk("中"));
    QCOMPARE(m_changes, 2);
    QCOMPARE(m_box->content(), gbk("中"));
}

void EditBoxTest::nestedWritesRaiseOncePerWrite()
{
    std::vector<Text> seen;
    m_box->onContentChanged = [&] {
        seen.push_back(m_box->content());
        // Only the first notification writes again, otherwise the handler would call itself
        // without end. The first write reports 中, the nested one reports 文, and the content is
        // already new when the handler runs.
        if (seen.size() == 1)
            m_box->setContent(gbk("文"));
    };
    m_box->setContent(gbk("中"));
    QCOMPARE(seen.size(), std::size_t(2));
    QCOMPARE(seen[0], gbk("中"));
    QCOMPARE(seen[1], gbk("文"));
}

void EditBoxTest::selection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<std::string>("selected");
    // Positions are bytes: the four characters take 8, so start 4 and length 4 cover bytes 4 to 7,
    // which are 大地.
    QTest::newRow("third and fourth characters") << 4 << 4 << gbk("大地");
    QTest::newRow("first character") << 0 << 2 << gbk("天");
    // A length of -1 selects everything, and a start of -1 in the next row puts the caret at the
    // end.
    QTest::newRow("everything") << 0 << -1 << gbk("天空大地");
    QTest::newRow("caret at the end") << -1 << 0 << std::string();
}

void EditBoxTest::selection()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(std::string, selected);
    m_box->setMaximumLength(0);
    m_box->setContent(gbk("天空大地"));
    // The start is written first, since the length is counted from it.
    m_box->setSelectionStart(start);
    m_box->setSelectionLength(length);
    QCOMPARE(m_box->selectedText(), selected);
}

void EditBoxTest::limitRefusesTypingSilently()
{
    m_box->setMaximumLength(2);
    typeText(QStringLiteral("中"));
    QCOMPARE(m_changes, 1);
    typeText(QStringLiteral("文"));
    QCOMPARE(m_box->content(), gbk("中"));
    QCOMPARE(m_changes, 1); // a refused key raises nothing
}

void EditBoxTest::limitCutsCommitAtCharacterBoundary()
{
    m_box->setMaximumLength(4);
    typeText(QStringLiteral("a"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中文字"));
    QApplication::sendEvent(m_box->lineEdit(), &commit);
    // a + 中 is 3 bytes; 文 would make 5.
    QCOMPARE(m_box->content(), gbk("a中"));
    // One change for the typed letter and one for the whole commit, however many characters it
    // brought.
    QCOMPARE(m_changes, 2);
}

void EditBoxTest::paste_data()
{
    QTest::addColumn<std::string>("before");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cut at a character") << Text() << 4 << QStringLiteral("天空大地") << QStringLiteral("天空");
    QTest::newRow("after a letter") << Text() << 4 << QStringLiteral("a天空") << QStringLiteral("a天");
    // 中 already uses 2 of the 4 bytes, so only 文 still fits.
    QTest::newRow("beside what the box holds")
        << gbk("中") << 4 << QStringLiteral("文字") << QStringLiteral("中文");
    QTest::newRow("all fits") << Text() << 8 << QStringLiteral("天空") << QStringLiteral("天空");
    QTest::newRow("no limit") << Text() << 0 << QStringLiteral("天空大地") << QStringLiteral("天空大地");
    // What GBK lacks is held as "?", so the box shows "?" and not nothing.
    QTest::newRow("zero-width space") << Text() << 2 << QStringLiteral("\u200B啊") << QStringLiteral("?");
    QTest::newRow("byte-order mark and a character")
        << Text() << 3 << QStringLiteral("\uFEFF啊") << QStringLiteral("?啊");
    // The emoji is two QChars but becomes a single "?" of one byte; with 中 that makes 3, and 文
    // would make 5.
    QTest::newRow("emoji") << Text() << 4 << QStringLiteral("\U0001F600中文") << QStringLiteral("?中");
    QTest::newRow("20,000 characters") << Text() << 8 << QString(20'000, QChar(0x554A))
                                       << QStringLiteral("啊啊啊啊");
    // The box is full before the paste, so nothing fits and no change may be raised.
    QTest::newRow("100,000 characters, one box full")
        << gbk("中") << 2 << QString(100'000, QChar(0x554A)) << QStringLiteral("中");
}

// A paste keeps what fits of it, in whole characters, and shows exactly what
// the box holds; the content changes once, or not at all when nothing fits.
void EditBoxTest::paste()
{
    QFETCH(std::string, before);
    QFETCH(int, limit);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    m_box->setContent(before);
    m_box->setMaximumLength(limit);
    // Writing the starting text raised a change of its own, so the count starts again here.
    m_changes = 0;
    QApplication::clipboard()->setText(pasted);
    m_box->lineEdit()->paste();
    QCOMPARE(m_box->lineEdit()->text(), shown);
    QCOMPARE(m_box->content(), toText(shown));
    QCOMPARE(m_changes, toText(shown) == before ? 0 : 1);
}

void EditBoxTest::programWriteIsNeverCut()
{
    m_box->setMaximumLength(2);
    // 8 bytes go in against a limit of 2. Backspace then leaves 6, still over the limit, and is
    // accepted all the same.
    m_box->setContent(gbk("天空大地"));
    QCOMPARE(m_box->content(), gbk("天空大地"));
    // Deleting from an overlong text still works.
    QTest::keyClick(m_box->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(m_box->content(), gbk("天空大"));
}

void EditBoxTest::preeditIsNotContent()
{
    // Text still being composed is shown by the line edit but is not part of the content; only the
    // commit below counts, as one change.
    QInputMethodEvent composing(QStringLiteral("zhong"), {});
    QApplication::sendEvent(m_box->lineEdit(), &composing);
    QCOMPARE(m_box->content(), std::string());
    QCOMPARE(m_changes, 0);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(m_box->lineEdit(), &commit);
    QCOMPARE(m_box->content(), gbk("中"));
    QCOMPARE(m_changes, 1);
}

void EditBoxTest::appendPutsCaretAtEnd()
{
    m_box->setMaximumLength(0);
    m_box->setContent(gbk("天空"));
    // Moves the caret off the end, so that finding it at 2 shows that append moved it. That
    // position is in characters, not the 4 bytes of the text.
    m_box->lineEdit()->setCursorPosition(0);
    const int before = m_changes;
    // Appending nothing still moves the caret but raises no change.
    m_box->append(Text());
    QCOMPARE(m_box->lineEdit()->cursorPosition(), 2);
    QCOMPARE(m_changes, before);
}

void EditBoxTest::selectionKeptWhileUnfocused_data()
{
    // "heldAway" is what must be selected while the focus is away, "after" the content once 文 has
    // been typed on return.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<std::string>("heldAway");
    QTest::addColumn<std::string>("after");
    QTest::newRow("nothing") << QString() << gbk("中") << gbk("文");
    QTest::newRow("the window inactive") << QStringLiteral("deactivate") << gbk("中") << gbk("文");
    // The write drops the selection and leaves the caret behind 天, so 文 is added rather than
    // replacing anything.
    QTest::newRow("a content write") << QStringLiteral("write") << Text() << gbk("天文");
    QTest::newRow("caret written to the end") << QStringLiteral("caret") << Text() << gbk("中文");
    QTest::newRow("a selection written") << QStringLiteral("select") << gbk("中") << gbk("文");
}

// The selection stays while the box is unfocused: when the focus comes back,
// the next typing replaces it. A program write meanwhile replaces it.
void EditBoxTest::selectionKeptWhileUnfocused()
{
    QFETCH(QString, meanwhile);
    QFETCH(std::string, heldAway);
    QFETCH(std::string, after);
    // Room for two characters, so that the rows where 文 is added to another character are not
    // stopped by the limit.
    m_box->setMaximumLength(4);
    typeText(QStringLiteral("中"));
    m_box->setSelectionLength(-1);
    if (meanwhile == QLatin1String("deactivate")) {
        // Only the window loses activation here; no unit is given the focus, and the box must have
        // it again without a setFocus call once the window is active.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!m_window->isActiveWindow());
        QCOMPARE(m_box->selectedText(), heldAway);
        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
    } else {
        m_window->换字词.setFocus();
        QVERIFY(!m_box->hasFocus());
        if (meanwhile == QLatin1String("write"))
            m_box->setContent(gbk("天"));
        else if (meanwhile == QLatin1String("caret"))
            m_box->setSelectionStart(-1);
        else if (meanwhile == QLatin1String("select")) {
            // Going to the end first drops the typed selection, so the one checked below comes
            // from these writes: start 0 and 2 bytes, which is 中.
            m_box->setSelectionStart(-1);
            m_box->setSelectionStart(0);
            m_box->setSelectionLength(2);
        }
        QCOMPARE(m_box->selectedText(), heldAway);
        m_box->setFocus();
    }
    QVERIFY(m_box->hasFocus());
    // Replaces the selection if one was kept, giving 文, or inserts at the caret, giving 中文 or 天文.
    typeText(QStringLiteral("文"));
    QCOMPARE(m_box->content(), after);
}

QTEST_MAIN(EditBoxTest)
#include "EditBoxTest.moc"
