// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "helpviewer/ChmFile.h"

#include <QMainWindow>

class ChmBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The help viewer's window: the contents of the help file beside the page
// being read, titled with the help file's own title, by which the trainer
// knows that its help is in front. It covers the whole primary screen, its
// frame included, each time it opens.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // Takes the opened help file and shows its first page.
    explicit HelpWindow(ChmFile file, const QString& fallbackTitle, QWidget* parent = nullptr);

signals:
    // The window is on the screen for the first time.
    void firstShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createContents();
    void openTopic(QTreeWidgetItem* item);
    void spreadOverScreen();

    ChmFile m_file;
    ChmBrowser* m_browser = nullptr;
    QTreeWidget* m_contents = nullptr;
    bool m_shown = false;
};
