// SPDX-License-Identifier: GPL-3.0-or-later
// A window of another program for the window-system and shell tests.
//   jw_titled_window TITLE-OR-FILE [X Y WIDTH HEIGHT]
// The window's title is the argument's base name, so that started as a help
// viewer on "使 用 说 明.chm" it is titled "使 用 说 明". Without a base name
// (".chm") it shows no window at all and just runs, as a viewer stuck before
// its window would.
#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace {
constexpr int defaultWidth = 300;
constexpr int defaultHeight = 200;
constexpr int geometryArguments = 6;
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString title = QFileInfo(arguments.value(1)).completeBaseName();
    if (title.isEmpty())
        return QApplication::exec();
    QWidget window;
    window.setWindowTitle(title);
    if (arguments.size() >= geometryArguments)
        window.setGeometry(arguments[2].toInt(), arguments[3].toInt(), arguments[4].toInt(), arguments[5].toInt());
    else
        window.resize(defaultWidth, defaultHeight);
    window.show();
    return QApplication::exec();
}
