// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PictureBoxUnit.h"

#include <QBuffer>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QResizeEvent>

#include <functional>

namespace {

// A label that tells when its size changes.
class PictureLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onResized;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        if (onResized)
            onResized();
    }
};

} // namespace

PictureBoxUnit::PictureBoxUnit(QWidget* parent, const QString& kind)
    : Unit(new PictureLabel(parent))
{
    static_cast<PictureLabel*>(label())->onResized = [this] { showFrame(); };
    label()->setFrameStyle(QFrame::Box | QFrame::Plain);
    label()->setLineWidth(1);
    QPalette palette = label()->palette();
    palette.setColor(QPalette::WindowText, Qt::black); // the border
    label()->setPalette(palette);
    label()->setScaledContents(true);
    label()->setAccessibleDescription(kind);
}

PictureBoxUnit::~PictureBoxUnit()
{
    static_cast<PictureLabel*>(label())->onResized = nullptr; // the label outlives the unit
    clear();
}

QLabel* PictureBoxUnit::label() const { return static_cast<QLabel*>(widget()); }

void PictureBoxUnit::clear()
{
    label()->clear();
    label()->setScaledContents(true);
    m_frames.clear();
    m_shownFrame = -1;
    delete m_movie;
    m_movie = nullptr;
    delete m_buffer;
    m_buffer = nullptr;
}

void PictureBoxUnit::describePicture(const QByteArray& imageData, const QString& words)
{
    m_descriptions.emplace_back(imageData, words);
}

void PictureBoxUnit::setPicture(const QByteArray& imageData)
{
    QString words;
    for (const auto& [data, described] : m_descriptions) {
        if (data == imageData)
            words = described;
    }
    label()->setAccessibleName(words);
    announce(words);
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
        // Each frame is stretched once, the first time it shows, as the
        // label would stretch it at every paint; the label then draws it as
        // it is, and not at all when the frame shown does not change.
        m_frames.resize(static_cast<std::size_t>(m_movie->frameCount()));
        label()->setScaledContents(false);
        QObject::connect(m_movie, &QMovie::frameChanged, label(), [this] { showFrame(); });
        m_movie->start();
        return;
    }
    delete movie;
    QPixmap still;
    if (still.loadFromData(m_data))
        label()->setPixmap(still);
}

void PictureBoxUnit::showFrame()
{
    if (!m_movie)
        return;
    const int frame = m_movie->currentFrameNumber();
    if (frame < 0 || static_cast<std::size_t>(frame) >= m_frames.size())
        return;
    const int margin = label()->margin();
    const QSize size = label()->contentsRect().adjusted(margin, margin, -margin, -margin).size();
    QPixmap& scaled = m_frames[static_cast<std::size_t>(frame)];
    if (scaled.isNull() || scaled.size() != size) {
        const QPixmap current = m_movie->currentPixmap();
        if (current.isNull())
            return;
        scaled = current.scaled(size);
    } else if (frame == m_shownFrame) {
        return;
    }
    m_shownFrame = frame;
    label()->setPixmap(scaled);
}

bool PictureBoxUnit::hasPicture() const { return m_movie != nullptr || !label()->pixmap().isNull(); }
