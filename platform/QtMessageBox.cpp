// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtMessageBox.h"

#include <QMessageBox>

void QtMessageBox::show(const Text& text, const Text& title)
{
    QMessageBox box(QMessageBox::NoIcon, toQString(title), toQString(text), QMessageBox::Ok, nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // The main window may be put back on top while the box is up: the box
    // must stay where the learner can answer it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}
