// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

#include <QByteArray>
#include <QPixmap>

#include <vector>

class QLabel;
class QMovie;
class QBuffer;

// Shows a picture from image data, stretched inside a one-pixel black
// border; an animated GIF plays for ever. Data that cannot be decoded leaves
// the box empty. A left press on it drags the window.
class PictureBoxUnit : public Unit {
public:
    PictureBoxUnit(QWidget* parent, const QString& accessibleName);
    ~PictureBoxUnit() override;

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

    QByteArray m_data;
    QBuffer* m_buffer = nullptr;
    QMovie* m_movie = nullptr;
    std::vector<QPixmap> m_frames; // stretched to the box, by frame number
    int m_shownFrame = -1;
};
