// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PictureBoxUnit.h"

#include <QBuffer>
#include <QLabel>
#include <QMovie>
#include <QPixmap>

PictureBoxUnit::PictureBoxUnit(QWidget* parent, const QString& accessibleName)
    : Unit(new QLabel(parent))
{
    label()->setFrameStyle(QFrame::Box | QFrame::Plain);
    label()->setLineWidth(1);
    QPalette palette = label()->palette();
    palette.setColor(QPalette::WindowText, Qt::black); // the border
    label()->setPalette(palette);
    label()->setScaledContents(true);
    label()->setAccessibleName(accessibleName);
}

PictureBoxUnit::~PictureBoxUnit() { clear(); }

QLabel* PictureBoxUnit::label() const { return static_cast<QLabel*>(widget()); }

void PictureBoxUnit::clear()
{
    label()->clear();
    delete m_movie;
    m_movie = nullptr;
    delete m_buffer;
    m_buffer = nullptr;
}

void PictureBoxUnit::setPicture(const QByteArray& imageData)
{
    // The judgement marks come again and again: the animation shown starts
    // over from its first frame instead of being decoded anew.
    if (m_movie && imageData == m_data) {
        m_movie->stop();
        m_movie->start();
        return;
    }
    clear();
    m_data = imageData;
    m_buffer = new QBuffer(&m_data);
    m_buffer->open(QIODevice::ReadOnly);
    auto* movie = new QMovie(m_buffer, QByteArray());
    if (movie->isValid() && movie->frameCount() > 1) {
        m_movie = movie;
        m_movie->setCacheMode(QMovie::CacheAll);
        // Play for ever, whatever loop count the file asks for.
        QObject::connect(m_movie, &QMovie::finished, m_movie, &QMovie::start);
        label()->setMovie(m_movie);
        m_movie->start();
        return;
    }
    delete movie;
    QPixmap still;
    if (still.loadFromData(m_data))
        label()->setPixmap(still);
}

bool PictureBoxUnit::hasPicture() const { return m_movie != nullptr || !label()->pixmap().isNull(); }
