// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer/HelpWindow.h"

#include "helpviewer/ChmBrowser.h"
#include "helpviewer/ChmContents.h"
#include "helpviewer/ChmLink.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTreeWidget>

namespace {

constexpr int windowWidth = 900;
constexpr int windowHeight = 640;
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
    resize(windowWidth, windowHeight);

    auto* splitter = new QSplitter(this);
    m_contents = new QTreeWidget(splitter);
    m_browser = new ChmBrowser(m_file, splitter);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ contentsWidth, windowWidth - contentsWidth });
    setCentralWidget(splitter);

    createContents();
    if (const QString first = m_file.defaultTopic(); !first.isEmpty())
        m_browser->showPage(first);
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
