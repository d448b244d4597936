// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer/HelpWindow.h"

#include "helpviewer/ChmBrowser.h"
#include "helpviewer/ChmContents.h"
#include "helpviewer/ChmLink.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QWindow>

namespace {

constexpr int contentsWidth = 220;
constexpr int pageColumn = 0;
constexpr int pageRole = Qt::UserRole;

} // namespace

HelpWindow::HelpWindow(ChmFile file, const QString& fallbackTitle, QWidget* parent)
    : QMainWindow(parent)
    , m_file(std::move(file))
{
    const QString title = m_file.title();
    setWindowTitle(title.isEmpty() ? fallbackTitle : title);

    auto* splitter = new QSplitter(this);
    m_contents = new QTreeWidget(splitter);
    m_browser = new ChmBrowser(m_file, splitter);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splitter->setSizes({ contentsWidth, screen->geometry().width() - contentsWidth });
    setCentralWidget(splitter);

    createContents();
    if (const QString first = m_file.defaultTopic(); !first.isEmpty())
        m_browser->showPage(first);

    // The native window exists from here on, so that its first exposure
    // can be seen; until the window manager has framed it, the frame's
    // widths are not known and the window takes the whole screen itself.
    winId();
    windowHandle()->installEventFilter(this);
    spreadOverScreen();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_shown && windowHandle()->isExposed()) {
        m_shown = true;
        // Framed by now: the frame's widths are known.
        spreadOverScreen();
        emit firstShown();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Places the window so that its frame covers the primary screen.
void HelpWindow::spreadOverScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setGeometry(screen->geometry().marginsRemoved(windowHandle()->frameMargins()));
}

// Fills the contents tree from the help file's contents page; without one
// the tree is left out.
void HelpWindow::createContents()
{
    const auto page = m_file.contentsFile().isEmpty() ? std::nullopt : m_file.read(m_file.contentsFile());
    const auto topics = page ? ChmContents::parse(m_file.decode(*page)) : QList<ChmContents::Topic>();
    if (topics.isEmpty()) {
        m_contents->hide();
        return;
    }
    m_contents->setHeaderHidden(true);
    QList<QTreeWidgetItem*> parents;
    for (const ChmContents::Topic& topic : topics) {
        while (parents.size() > topic.depth)
            parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.last());
        item->setText(pageColumn, topic.name);
        item->setData(pageColumn, pageRole, topic.page);
        parents.append(item);
    }
    m_contents->expandAll();
    connect(m_contents, &QTreeWidget::itemActivated, this, &HelpWindow::openTopic);
    connect(m_contents, &QTreeWidget::itemClicked, this, &HelpWindow::openTopic);
}

void HelpWindow::openTopic(QTreeWidgetItem* item)
{
    const QString page = item->data(pageColumn, pageRole).toString();
    if (const auto path = ChmLink::pathInside(QUrl(page)))
        m_browser->showPage(*path);
}
