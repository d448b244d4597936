// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: shows a compiled help file (.chm) in a window titled
// with the help file's own title.
//   jianwufeihua-help FILE.chm
#include "helpviewer/ChmFile.h"
#include "helpviewer/HelpWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

namespace {

constexpr int failureExitCode = 1;
constexpr auto messageTitle = "帮助";

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: jianwufeihua-help FILE.chm\n", stderr);
        return failureExitCode;
    }
    const QString path = arguments.at(1);
    ChmFile file;
    if (!file.open(path)) {
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(messageTitle),
                        QStringLiteral("无法打开帮助文件：\n%1").arg(QFileInfo(path).absoluteFilePath()),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return failureExitCode;
    }
    HelpWindow window(std::move(file), QFileInfo(path).fileName());
    window.show();
    return QApplication::exec();
}
