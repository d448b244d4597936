// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include "window/Announcer.h"
#include "window/CaretRest.h"
#include "window/ControlTheme.h"
#include "window/EventDispatch.h"
#include "window/GlyphBudget.h"
#include "window/IconFile.h"
#include "window/TimeLimits.h"
#include "window/TimerPeriods.h"
#include "window/WordSetTable.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

constexpr auto songFace = "宋体";
constexpr auto heiFace = "黑体";
// How many distinct characters the item and the input box may have drawn in
// their 56-pixel face (about 3 KiB each) before Qt lets go of the glyphs:
// a release costs about 5 ms, once in some 550 answers.
constexpr int largeGlyphLimit = 512;
// The client area below the menu bar holds every unit at its place: it is
// never smaller than this, whatever frame the window manager draws.
constexpr int clientWidth = 505;
constexpr int clientHeight = 330;
// The frame of a thin Windows frame, taken until the window manager tells
// its own.
constexpr QMarginsF assumedFrame(3, 25, 3, 3);
// How often, and how long, a shown window's frame is looked for again when
// the window manager has not told it yet.
constexpr int frameRetryMs = 50;
constexpr int frameRetries = 100;

QFont face(const char* family, int pixels)
{
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

QFont guiFont() { return QApplication::font(); }

QByteArray resource(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPixmap flower()
{
    const std::vector<QImage> images = iconImages(resource(":/pictures/flower.ico"));
    return images.empty() ? QPixmap() : QPixmap::fromImage(images.front());
}

QIcon handOnKeyIcon()
{
    QIcon icon;
    for (const QImage& image : iconImages(resource(":/pictures/hand-on-key.ico")))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// The template's face: the window colour of the program's palette.
const QColor faceColour() { return ControlTheme::palette().color(QPalette::Window); }

constexpr Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;

// A fixed frame with the close box only, kept above other windows.
constexpr Qt::WindowFlags frameFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

QWidget* makeClient(QMainWindow* window, WindowSystem& windowSystem)
{
    // The template's style and palette before any unit.
    ControlTheme::useBaseLook();
    // The native window comes first, with the flags that decide its frame,
    // and the window manager is asked at once what frame it will draw: its
    // answer comes while the units are built, not while the learner waits.
    // Fixed in size from the start, as it stays: a manager draws no resize
    // handle around a window that cannot be resized.
    window->setWindowFlags(frameFlags);
    window->setFixedSize(window->size());
    if (windowSystem.available())
        windowSystem.askWindowFrame(static_cast<WindowSystem::WindowId>(window->winId()));
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    window->setCentralWidget(client);
    return client;
}

// Where the mode radios lie, one for each row of wordSetTable.
constexpr std::array<QRect, wordSetTable.size()> modeRadioPlaces { {
    { 125, 283, 63, 22 },
    { 208, 283, 63, 22 },
    { 291, 283, 63, 22 },
    { 375, 283, 63, 22 },
} };

std::vector<std::unique_ptr<RadioButtonUnit>> modeRadioUnits(QWidget* client)
{
    std::vector<std::unique_ptr<RadioButtonUnit>> radios;
    for (const WordSet& set : wordSetTable)
        radios.push_back(std::make_unique<RadioButtonUnit>(client, gbk(set.radioCaption)));
    return radios;
}

std::vector<std::unique_ptr<MenuItemUnit>> timeLimitItems(QObject* owner)
{
    std::vector<std::unique_ptr<MenuItemUnit>> items;
    for (const TimeLimit& limit : timeLimits)
        items.push_back(std::make_unique<MenuItemUnit>(owner, gbk(limit.menuText)));
    return items;
}

} // namespace

MainWindow::MainWindow(WindowSystem& windowSystem)
    : m_client(makeClient(this, windowSystem))
    , m_flower(flower())
    , 超级链接框1(m_client, QStringLiteral("网站链接"), linkSlogan())
    , 控制发音选择框(m_client, gbk("发    音"))
    , 提示透明标签(m_client, QStringLiteral("提示"))
    , 小写透明标签(m_client, QStringLiteral("小写标题"))
    , 大写透明标签(m_client, QStringLiteral("大写标题"))
    , 拼音选择选择框(m_client, gbk("拼音提示"))
    , 请选择透明标签(m_client, QStringLiteral("字数标题"))
    , 初始化按钮(m_client, Text())
    , 字数单选框(modeRadioUnits(m_client))
    , 选择四字单选框(*字数单选框[3])
    , 选择三字单选框(*字数单选框[2])
    , 选择二字单选框(*字数单选框[1])
    , 选择单字单选框(*字数单选框[0])
    , 奖励情况透明标签(m_client, QStringLiteral("奖励情况"))
    , 奖励结果图形按钮(m_client, QStringLiteral("小红花"), m_flower)
    , 是否奖励图形按钮(m_client, QStringLiteral("奖励标记"), m_flower)
    , 输入判断图片框(m_client, QStringLiteral("判断图片"))
    , 大写字母透明标签(m_client, QStringLiteral("大写拼音"))
    , 小写字母透明标签(m_client, QStringLiteral("小写拼音"))
    , 显示预设时间透明标签(m_client, QStringLiteral("预设时间"))
    , 显示文字透明标签(m_client, QStringLiteral("当前字词"))
    , 文字输入编辑框(m_client, QStringLiteral("输入框"))
    , 换字词(m_client, gbk("换 一 个"))
    , 重开始(m_client, gbk("重 开 始"))
    , 计时标签(m_client, QStringLiteral("计时"))
    , 每分数标签(m_client, QStringLiteral("每分钟"))
    , 速度数标签(m_client, QStringLiteral("正确速度"))
    , 速度标签(m_client, QStringLiteral("速度标题"))
    , 正确率数标签(m_client, QStringLiteral("正确率"))
    , 正确率标签(m_client, QStringLiteral("正确率标题"))
    , 载入字词编辑框(m_client, QStringLiteral("字词库"))
    , 错误数标签(m_client, QStringLiteral("错误数"))
    , 错误标签(m_client, QStringLiteral("错误标题"))
    , 正确数标签(m_client, QStringLiteral("正确数"))
    , 正确标签(m_client, QStringLiteral("正确标题"))
    , 发音时钟(TimerPeriods::speechMs)
    , 控制帮助时钟(TimerPeriods::helpWatchMs)
    , 窗口置顶时钟(TimerPeriods::keeperMs)
    , 计时时钟(0)
    , 计数时钟(0)
    , 退出菜单项(this, gbk("退出"))
    , 时间限制菜单项(timeLimitItems(this))
    , 关于菜单项(this, gbk("关于"))
    , 查看帮助菜单项(this, gbk("查看帮助"))
    , m_windowSystem(windowSystem)
{
    createMenuBar();
    setUpWindow();
    placeUnits();
    lookUnits();
    stackUnits();
    announceChanges();
    m_dispatch = std::make_unique<EventDispatch>(*this);
    m_caretRest = std::make_unique<CaretRest>(*文字输入编辑框.widget());
    watchLargeGlyphs();
}

MainWindow::~MainWindow() = default;

void MainWindow::announceChanges()
{
    m_announcer = std::make_unique<Announcer>(this);
    输入判断图片框.describePicture(correctPicture(), QStringLiteral("正确"));
    输入判断图片框.describePicture(wrongPicture(), QStringLiteral("错误"));
    std::vector<Unit*> announcing { &显示文字透明标签, &输入判断图片框, &奖励情况透明标签, &控制发音选择框,
                                    &拼音选择选择框 };
    for (RadioButtonUnit* radio : modeRadios())
        announcing.push_back(radio);
    for (Unit* unit : announcing)
        unit->setAnnouncer(m_announcer.get());
}

void MainWindow::watchLargeGlyphs()
{
    m_glyphBudget = std::make_unique<GlyphBudget>(largeGlyphLimit);
    const auto* item = static_cast<const QLabel*>(显示文字透明标签.widget());
    m_glyphBudget->watch(显示文字透明标签.widget(), [item] { return item->text(); });
    m_glyphBudget->watch(文字输入编辑框.widget(), [this] { return 文字输入编辑框.shownText(); });
}

Text MainWindow::linkSlogan() { return gbk("键舞飞花：天天练一练，打字又快又准！欢迎光临我们的网上商店~"); }

QByteArray MainWindow::correctPicture()
{
    static const QByteArray picture = resource(":/pictures/correct.gif");
    return picture;
}

QByteArray MainWindow::wrongPicture()
{
    static const QByteArray picture = resource(":/pictures/wrong.gif");
    return picture;
}

void MainWindow::createMenuBar()
{
    // The menus and their items in the order the learner sees them.
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件"));
    file->addAction(退出菜单项.action());
    QMenu* time = menuBar()->addMenu(QStringLiteral("选择时间"));
    for (const auto& item : 时间限制菜单项)
        time->addAction(item->action());
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助"));
    help->addAction(关于菜单项.action());
    help->addAction(查看帮助菜单项.action());
}

void MainWindow::setUpWindow()
{
    setWindowTitle(QString::fromUtf8(caption));
    setWindowIcon(handOnKeyIcon());
    menuBar()->setNativeMenuBar(false);
    m_client->setAutoFillBackground(true);
    m_client->setMinimumSize(clientWidth, clientHeight);
    fitToFrame(assumedFrame);
    for (std::size_t row = 0; row < timeLimits.size(); ++row)
        时间限制菜单项[row]->setChecked(row == startingLimitRow);
}

void MainWindow::fitToFrame(QMarginsF frame)
{
    m_frameEdges = frame;
    m_frame = frame.toMargins();
    // The template's outer size around whatever frame the window manager
    // draws. Where the frame leaves the units too little room (mutter's
    // 37 px and KWin's 41 px title bars: 375 px then hold no 330 px client
    // area below the menu bar), the window keeps the client area the units
    // need and is taller than the template, never the units cut.
    const int width = std::max(clientWidth, outerWidth - m_frame.left() - m_frame.right());
    const int height
        = std::max(clientHeight + menuBar()->sizeHint().height(), outerHeight - m_frame.top() - m_frame.bottom());
    setFixedSize(width, height);
    centreOnScreen();
}

void MainWindow::fitToAnnouncedFrame()
{
    // The native window, not yet mapped, was made with the client area; the
    // window manager tells its frame before the learner sees anything.
    const auto window = static_cast<WindowSystem::WindowId>(winId());
    if (m_windowSystem.available()) {
        if (const auto frame = m_windowSystem.windowFrame(window))
            fitToFrame(QMarginsF(*frame) / devicePixelRatio());
    }
    // The manager frames the window before it maps it: the first exposure
    // has the real frame to fit to, and to place the window by, where the
    // manager told none before the map or placed the window otherwise.
    windowHandle()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        // Not inside the exposure that Qt is still handling.
        QTimer::singleShot(0, this, [this] { fitToShownFrame(frameRetries); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::fitToShownFrame(int retries)
{
    const auto frame = m_windowSystem.available() ? m_windowSystem.windowFrame(nativeHandle())
                                                  : std::optional(windowHandle()->frameMargins());
    if (!frame) {
        // A busy manager may map the window before it tells the frame.
        if (retries > 0)
            QTimer::singleShot(frameRetryMs, this, [this, retries] { fitToShownFrame(retries - 1); });
        return;
    }
    // Fitted and placed again even when the frame is the one fitted to: a
    // busy manager (mutter) may have placed the window by its frame's corner
    // before it told the frame, a title bar too high.
    fitToFrame(QMarginsF(*frame) / devicePixelRatio());
}

void MainWindow::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = size().grownBy(m_frame);
    // A window larger than the screen (a large scale factor on a small
    // screen) keeps its title bar and menu bar on it: its top-left corner
    // goes to the screen's, and what does not fit hangs off the right and
    // bottom edges.
    const QPoint frameTopLeft(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                              area.y() + std::max(0, (area.height() - outer.height()) / 2));
    // Placed by its client area: before the first map Qt knows no frame to
    // place the window by. The frame's edges rounded up, so that at a scale
    // factor the title bar does not start a fraction of a pixel above the
    // screen.
    const QPoint clientOffset(static_cast<int>(std::ceil(m_frameEdges.left())),
                              static_cast<int>(std::ceil(m_frameEdges.top())));
    setGeometry(QRect(frameTopLeft + clientOffset, size()));
}

void MainWindow::placeUnits()
{
    超级链接框1.setGeometry({ 8, 304, 440, 24 });
    控制发音选择框.setGeometry({ 416, 112, 72, 20 });
    提示透明标签.setGeometry({ 164, 246, 189, 24 });
    小写透明标签.setGeometry({ 250, 116, 44, 18 });
    大写透明标签.setGeometry({ 250, 150, 44, 25 });
    拼音选择选择框.setGeometry({ 416, 148, 75, 21 });
    请选择透明标签.setGeometry({ 38, 285, 78, 17 });
    初始化按钮.setGeometry({ 457, 295, 40, 24 });
    for (std::size_t row = 0; row < wordSetTable.size(); ++row)
        字数单选框[row]->setGeometry(modeRadioPlaces[row]);
    奖励情况透明标签.setGeometry({ 5, 115, 152, 19 });
    奖励结果图形按钮.setGeometry({ 47, 143, 32, 31 });
    是否奖励图形按钮.setGeometry({ 120, 207, 30, 29 });
    输入判断图片框.setGeometry({ 72, 201, 40, 39 });
    大写字母透明标签.setGeometry({ 305, 137, 127, 42 });
    小写字母透明标签.setGeometry({ 305, 101, 127, 38 });
    显示预设时间透明标签.setGeometry({ 29, 64, 91, 20 });
    显示文字透明标签.setGeometry({ 155, 99, 237, 86 });
    文字输入编辑框.setGeometry({ 155, 181, 213, 60 });
    换字词.setGeometry({ 411, 216, 80, 27 });
    重开始.setGeometry({ 411, 184, 80, 26 });
    计时标签.setGeometry({ 10, 13, 129, 34 });
    每分数标签.setGeometry({ 460, 17, 34, 16 });
    速度数标签.setGeometry({ 412, 15, 42, 18 });
    速度标签.setGeometry({ 341, 17, 60, 18 });
    正确率数标签.setGeometry({ 412, 59, 63, 18 });
    正确率标签.setGeometry({ 341, 59, 60, 18 });
    载入字词编辑框.setGeometry({ 452, 271, 51, 22 });
    错误数标签.setGeometry({ 246, 59, 52, 18 });
    错误标签.setGeometry({ 208, 59, 30, 18 });
    正确数标签.setGeometry({ 246, 15, 52, 18 });
    正确标签.setGeometry({ 208, 17, 31, 18 });
}

void MainWindow::lookUnits()
{
    const QColor black(0x00, 0x00, 0x00);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor blue(0x00, 0x00, 0xFF);
    const QColor red(0xFF, 0x00, 0x00);
    const QColor face = faceColour();
    using Border = LabelUnit::Border;

    超级链接框1.setLook(::face(heiFace, 14), QColor(0x80, 0x00, 0x80), red, face);
    超级链接框1.widget()->setFocusPolicy(Qt::NoFocus);

    for (CheckBoxUnit* box : { &控制发音选择框, &拼音选择选择框 }) {
        box->setLook(black, face);
        box->widget()->setFocusPolicy(Qt::ClickFocus);
    }
    提示透明标签.setLook(guiFont(), blue, leftCentred);
    提示透明标签.setCaption(gbk("提示：在方框中打出相同的字。"));
    小写透明标签.setLook(guiFont(), black, leftCentred);
    小写透明标签.setCaption(gbk("小 写："));
    大写透明标签.setLook(guiFont(), black, leftCentred);
    大写透明标签.setCaption(gbk("大 写："));
    请选择透明标签.setLook(guiFont(), black, leftCentred);
    请选择透明标签.setCaption(gbk("请选择字数："));
    初始化按钮.setVisible(false);
    for (RadioButtonUnit* radio : modeRadios())
        radio->widget()->setFocusPolicy(Qt::StrongFocus);
    字数单选框.front()->setChecked(true);

    奖励情况透明标签.setLook(guiFont(), red, Qt::AlignCenter);
    for (Unit* hidden :
         std::initializer_list<Unit*> { &奖励情况透明标签, &奖励结果图形按钮, &是否奖励图形按钮, &输入判断图片框,
                                        &小写透明标签, &大写透明标签, &大写字母透明标签, &小写字母透明标签 })
        hidden->setVisible(false);
    大写字母透明标签.setLook(::face(heiFace, 29), blue, leftCentred);
    小写字母透明标签.setLook(::face(heiFace, 29), QColor(0x00, 0x80, 0x00), leftCentred);
    显示预设时间透明标签.setLook(guiFont(), blue, leftCentred);
    显示预设时间透明标签.setCaption(gbk(startingLimitCaption));
    显示文字透明标签.setLook(::face(songFace, 56), QColor(0xFF, 0x00, 0xFF), leftCentred);
    显示文字透明标签.setCaption(" ");

    文字输入编辑框.setLook(::face(songFace, 56), blue, white);
    文字输入编辑框.setMaximumLength(wordSetTable.front().itemBytes);
    文字输入编辑框.widget()->setFocusPolicy(Qt::StrongFocus);
    for (ButtonUnit* button : { &换字词, &重开始 })
        button->widget()->setFocusPolicy(Qt::StrongFocus);

    计时标签.setLook(::face(songFace, 20), QColor(0x00, 0xFF, 0x00), black, Border::Sunken, Qt::AlignCenter);
    计时标签.setCaption(gbk("计时器"));
    每分数标签.setLook(guiFont(), black, face, Border::None, leftCentred);
    每分数标签.setCaption(gbk("/分钟"));
    速度数标签.setLook(guiFont(), black, white, Border::ThinSunken, Qt::AlignCenter);
    速度标签.setLook(guiFont(), black, face, Border::None, leftCentred);
    速度标签.setCaption(gbk("正确速度："));
    正确率数标签.setLook(guiFont(), black, white, Border::ThinSunken, Qt::AlignCenter);
    正确率标签.setLook(guiFont(), black, face, Border::None, leftCentred);
    正确率标签.setCaption(gbk("正 确 率："));
    载入字词编辑框.setLook(::face(songFace, 19), red, white);
    载入字词编辑框.setVisible(false);
    载入字词编辑框.setEnabled(false);
    错误数标签.setLook(guiFont(), black, white, Border::ThinSunken, Qt::AlignCenter);
    错误标签.setLook(guiFont(), black, face, Border::None, leftCentred);
    错误标签.setCaption(gbk("错误："));
    正确数标签.setLook(guiFont(), red, white, Border::ThinSunken, Qt::AlignCenter);
    正确标签.setLook(guiFont(), red, face, Border::None, leftCentred);
    正确标签.setCaption(gbk("正确："));
}

std::vector<Unit*> MainWindow::stackingOrder()
{
    std::vector<Unit*> units { &超级链接框1,  &控制发音选择框, &提示透明标签,   &小写透明标签,
                               &大写透明标签, &拼音选择选择框, &请选择透明标签, &初始化按钮 };
    // The mode radios, that of the last row on top.
    for (auto radio = 字数单选框.rbegin(); radio != 字数单选框.rend(); ++radio)
        units.push_back(radio->get());
    units.insert(units.end(), { &奖励情况透明标签,
                                &奖励结果图形按钮,
                                &是否奖励图形按钮,
                                &输入判断图片框,
                                &大写字母透明标签,
                                &小写字母透明标签,
                                &显示预设时间透明标签,
                                &显示文字透明标签,
                                &文字输入编辑框,
                                &换字词,
                                &重开始,
                                &计时标签,
                                &每分数标签,
                                &速度数标签,
                                &速度标签,
                                &正确率数标签,
                                &正确率标签,
                                &载入字词编辑框,
                                &错误数标签,
                                &错误标签,
                                &正确数标签,
                                &正确标签 });
    return units;
}

void MainWindow::stackUnits()
{
    // Raise from the bottom up, so the first unit ends on top.
    const std::vector<Unit*> units = stackingOrder();
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
        (*unit)->widget()->raise();
}

std::vector<RadioButtonUnit*> MainWindow::modeRadios()
{
    std::vector<RadioButtonUnit*> radios;
    for (const auto& radio : 字数单选框)
        radios.push_back(radio.get());
    return radios;
}

std::vector<Unit*> MainWindow::tabOrder()
{
    // The reverse of the stacking order, among the units that take the focus.
    std::vector<Unit*> units { &载入字词编辑框, &重开始, &换字词, &文字输入编辑框 };
    for (RadioButtonUnit* radio : modeRadios())
        units.push_back(radio);
    units.push_back(&初始化按钮);
    return units;
}

bool MainWindow::windowVisible() const { return isVisible(); }

void MainWindow::setWindowVisible(bool visible)
{
    if (!visible) {
        if (isVisible())
            m_placeBeforeHide = geometry().topLeft();
        hide();
        return;
    }
    if (isVisible())
        return;
    if (m_placeBeforeHide)
        setGeometry(QRect(*m_placeBeforeHide, size()));
    show();
    activateWindow();
    if (m_windowSystem.available()) {
        // Qt puts its own always-on-top setting back whenever it shows the window.
        m_windowSystem.setAlwaysOnTop(nativeHandle(), m_alwaysOnTop);
        m_windowSystem.bringToTop(nativeHandle());
    }
}

void MainWindow::setAlwaysOnTop(bool onTop)
{
    const bool changed = onTop != m_alwaysOnTop;
    m_alwaysOnTop = onTop;
    if (!m_windowSystem.available())
        return;
    // The help watch asks at every tick: the window system hears a change,
    // or a setting that something else took from the shown window.
    if (changed || (onTop && isVisible() && !m_windowSystem.isAlwaysOnTop(nativeHandle())))
        m_windowSystem.setAlwaysOnTop(nativeHandle(), onTop);
}

QPoint MainWindow::outerTopLeft() const
{
    if (m_windowSystem.available() && isVisible())
        return m_windowSystem.frameGeometry(nativeHandle()).topLeft();
    return frameGeometry().topLeft();
}

QColor MainWindow::backgroundColour() const { return faceColour(); }

WindowSystem::WindowId MainWindow::nativeHandle() const
{
    return windowHandle() ? static_cast<WindowSystem::WindowId>(winId()) : 0;
}

int MainWindow::dragsStarted() const { return m_dispatch->dragsStarted(); }

void MainWindow::createAndShow()
{
    if (onCreated)
        onCreated();
    fitToAnnouncedFrame();
    show();
    activateWindow();
    raise();
}
