#pragma once

#include "platform/platform_export.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// Every barcode of any format that can be read in `image`, as text, in the
// order found. Empty texts are kept (the caller decides what counts).
ZORVEL_PLATFORM_EXPORT QStringList decodeBarcodes(const QImage& image);

// Decodes the frames of a camera off the UI thread, at most one every
// `interval`: a frame offered while a decoding runs or before the interval
// has passed waits, and only the newest waiting frame is decoded. `decoded`
// reports the texts read from each decoded frame (possibly none).
class ZORVEL_PLATFORM_EXPORT FrameDecoder : public QObject {
    Q_OBJECT
public:
    using Frame = std::function<QImage()>;

    explicit FrameDecoder(int intervalMs = 250, QObject* parent = nullptr);
    ~FrameDecoder() override;

    // `frame` is called on the decoding thread (keep it free of UI objects).
    void offer(Frame frame);
    void offerImage(const QImage& image);
    // Drops the waiting frame; a decoding under way still reports.
    void clear();
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void decoded(const QStringList& texts);

private:
    void launchIfDue();
    void finished(const QStringList& texts);

    int m_interval;
    QThread m_thread;
    QObject* m_worker = nullptr;
    std::optional<Frame> m_waiting;
    bool m_busy = false;
    QElapsedTimer m_sinceLast;
    QTimer m_wait;
};

// Shows the newest frame scaled to cover its whole box (the middle is kept,
// the overflowing edges are cut), like a camera viewfinder.
class ZORVEL_PLATFORM_EXPORT FrameView : public QWidget {
    Q_OBJECT
public:
    explicit FrameView(QWidget* parent = nullptr);
    void setFrame(const QImage& frame);
    const QImage& frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
};
