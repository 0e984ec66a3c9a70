/*
 * Reads barcodes from images on a separate thread and paints camera frames. FrameDecoder holds at
 * most one waiting frame and one running decode: offer stores the frame, launchIfDue queues it to
 * the worker, and the worker's signal comes back queued to finished, which reports and tries the
 * next. Its flags and timer are therefore touched only on its own thread and need no lock.
 * FrameView is independent of all this and just repaints the last image it was given.
 */
#include "platform/camera/barcode_decoder.h"

#include <QPainter>
#include <QPointer>

#include <ZXing/ReadBarcode.h>

QStringList decodeBarcodes(const QImage& image)
{
    if (image.isNull())
        return {};
    // The view below borrows these pixels without copying them, so this image must outlive the
    // reading.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed because QImage pads rows to four bytes: a width of 101 takes 104
    // bytes per row.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Any);
    // Spends more time per frame to find harder codes, which is affordable off the UI thread.
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    QStringList texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid())
            texts.append(QString::fromStdString(result.text()));
    }
    return texts;
}

namespace {

// Lives on the decoding thread; reports each frame's texts through `done`.
class DecodeWorker : public QObject {
    Q_OBJECT
public:
    void decode(const FrameDecoder::Frame& frame)
    {
        QImage image;
        try {
            image = frame();
        } catch (...) {
            // A frame that throws becomes a null image and so an empty result; `done` must still
            // be emitted, or the decoder would stay busy forever.
            image = QImage();
        }
        Q_EMIT done(decodeBarcodes(image));
    }

Q_SIGNALS:
    void done(const QStringList& texts);
};

} // namespace

FrameDecoder::FrameDecoder(int intervalMs, QObject* parent)
    : QObject(parent), m_interval(std::max(0, intervalMs))
{
    m_thread.setObjectName(QStringLiteral("barcode decoding"));
    auto* worker = new DecodeWorker;
    // Possible only because the worker has no parent; its deletion is tied to the thread's finish
    // instead.
    worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &DecodeWorker::done, this, &FrameDecoder::finished, Qt::QueuedConnection);
    m_worker = worker;
    m_thread.start();
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &FrameDecoder::launchIfDue);
}

FrameDecoder::~FrameDecoder()
{
    // Leaves the event loop after any decode in progress, and the wait blocks until then, since a
    // QThread must not be destroyed while running.
    m_thread.quit();
    m_thread.wait();
}

void FrameDecoder::offer(Frame frame)
{
    m_waiting = std::move(frame);
    launchIfDue();
}

void FrameDecoder::offerImage(const QImage& image)
{
    offer([image] { return image; });
}

void FrameDecoder::clear()
{
    m_waiting.reset();
}

void FrameDecoder::launchIfDue()
{
    if (m_busy || !m_waiting)
        return;
    // The interval counts from the start of the last decode. With 250 ms and 100 ms elapsed, the
    // timer is set for 150 ms; frames offered meanwhile only replace the waiting one.
    if (m_sinceLast.isValid() && m_sinceLast.elapsed() < m_interval) {
        if (!m_wait.isActive())
            m_wait.start(int(m_interval - m_sinceLast.elapsed()));
        return;
    }
    Frame frame = std::move(*m_waiting);
    // A moved-from optional still counts as filled, so it is emptied explicitly.
    m_waiting.reset();
    m_busy = true;
    m_sinceLast.start();
    auto* worker = static_cast<DecodeWorker*>(m_worker);
    QMetaObject::invokeMethod(worker, [worker, frame = std::move(frame)] { worker->decode(frame); },
                              Qt::QueuedConnection);
}

void FrameDecoder::finished(const QStringList& texts)
{
    // Cleared before the signal, so a slot that offers a frame can launch it directly; the guard
    // covers a slot that deletes this decoder.
    m_busy = false;
    QPointer<FrameDecoder> self(this);
    Q_EMIT decoded(texts);
    if (self)
        launchIfDue();
}

FrameView::FrameView(QWidget* parent) : QWidget(parent)
{
    // Promises Qt that every pixel is painted, which the black fill in paintEvent keeps even
    // without a frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 90);
}

void FrameView::setFrame(const QImage& frame)
{
    m_frame = frame;
    update();
}

void FrameView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // Scaled to cover: the smaller box side decides, the overflow is cut.
    const QSizeF size = QSizeF(m_frame.size()).scaled(QSizeF(this->size()), Qt::KeepAspectRatioByExpanding);
    // Centres the overflow: a 640x480 frame in a 300x300 box scales to 400x300 and starts at x =
    // -50.
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}

#include "barcode_decoder.moc"
