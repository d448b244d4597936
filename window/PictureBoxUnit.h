// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

#include <utility>
#include <vector>

class QLabel;
class QMovie;
class QBuffer;

// Shows a picture from image data, stretched inside a one-pixel black
// border; an animated GIF plays for ever. Data that cannot be decoded leaves
// the box empty. A left press on it drags the window. Assistive technology
// reads what the box is (kind) as its description and the words of the
// picture shown, if it has any, as its name.
class PictureBoxUnit : public Unit {
public:
    PictureBoxUnit(QWidget* parent, const QString& kind);
    ~PictureBoxUnit() override;

    // The words that tell a picture of that image data (正确 for the thumbs-up).
    void describePicture(const QByteArray& imageData, const QString& words);
    // Shows the picture; a box that announces (setAnnouncer) says its words.
    void setPicture(const QByteArray& imageData);
    // Whether a picture is shown now.
    bool hasPicture() const;
    // The animation playing now, if any.
    QMovie* movie() const { return m_movie; }

    bool dragsWindow() const override { return true; }

private:
    QLabel* label() const;
    void clear();
    void showFrame();

    std::vector<std::pair<QByteArray, QString>> m_descriptions;
    QByteArray m_data;
    QBuffer* m_buffer = nullptr;
    QMovie* m_movie = nullptr;
    std::vector<QPixmap> m_frames; // stretched to the box, by frame number
    int m_shownFrame = -1;
};
