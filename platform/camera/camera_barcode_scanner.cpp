/*
 * Runs a scanning session on a Qt Multimedia camera. start builds the capture chain on first use,
 * and each video frame is then converted once, shown in the views and offered to the FrameDecoder,
 * whose results leave directly as `detected`. The state follows the camera's own signals, except
 * for starting, idle and noCamera, which start and stop set themselves. The camera, sink and
 * decoder are children of the controller.
 */
#include "platform/camera/camera_barcode_scanner.h"

#include "platform/camera/barcode_decoder.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// The camera facing the asked way, else the system's default one; a null
// device when there is no camera at all.
QCameraDevice chooseCamera(BarcodeScannerSettings::Facing facing)
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    const auto wanted = facing == BarcodeScannerSettings::Facing::back ? QCameraDevice::BackFace
                                                                       : QCameraDevice::FrontFace;
    for (const QCameraDevice& camera : cameras) {
        // A camera that reports no position matches neither side and is reached only through the
        // fallbacks below.
        if (camera.position() == wanted)
            return camera;
    }
    const QCameraDevice fallback = QMediaDevices::defaultVideoInput();
    if (!fallback.isNull())
        return fallback;
    return cameras.isEmpty() ? QCameraDevice() : cameras.first();
}

} // namespace

CameraBarcodeScannerController::CameraBarcodeScannerController(const BarcodeScannerSettings& settings,
                                                               QObject* parent)
    : BarcodeScannerController(parent), m_settings(settings),
      m_decoder(new FrameDecoder(settings.detectionTimeoutMs, this))
{
    connect(m_decoder, &FrameDecoder::decoded, this, &BarcodeScannerController::detected);
    // Any state change made here is emitted before the caller has the pointer, so the caller has
    // to read state() once after creation.
    if (settings.autoStart)
        start();
}

CameraBarcodeScannerController::~CameraBarcodeScannerController()
{
    if (m_camera)
        m_camera->stop();
}

void CameraBarcodeScannerController::setState(State state)
{
    // Repeats are swallowed, so stateChanged means a real change, and state() already returns the
    // new value inside its slots.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void CameraBarcodeScannerController::start()
{
    if (m_state == State::running || m_state == State::starting)
        return;
    // The chain is built once and reused after a stop. When no camera was found m_camera stays
    // null, so a later start searches again.
    if (!m_camera) {
        const QCameraDevice device = chooseCamera(m_settings.facing);
        if (device.isNull()) {
            setState(State::noCamera);
            return;
        }
        m_camera = new QCamera(device, this);
        m_session = new QMediaCaptureSession(this);
        m_sink = new QVideoSink(this);
        m_session->setCamera(m_camera);
        m_session->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &CameraBarcodeScannerController::frameArrived);
        // Only activation is handled here; going inactive is left to stop, which sets idle itself.
        connect(m_camera, &QCamera::activeChanged, this, [this](bool active) {
            if (active)
                setState(State::running);
        });
        connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
            if (error == QCamera::NoError)
                return;
            // Stored before the state changes, so a slot reacting to failed can already read the
            // text.
            m_error = text;
            setState(State::failed);
        });
    }
    // Set before the camera starts, because activation may be signalled during the call and would
    // otherwise be overwritten by starting.
    setState(State::starting);
    m_camera->start();
}

void CameraBarcodeScannerController::stop()
{
    if (m_camera)
        m_camera->stop();
    // Drops the frame not yet decoded; one already being decoded can still produce a `detected`
    // after the stop.
    m_decoder->clear();
    // failed and noCamera are kept, so stopping does not hide why there was no picture.
    if (m_state == State::running || m_state == State::starting)
        setState(State::idle);
}

void CameraBarcodeScannerController::frameArrived(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    // Converted here, on the thread that owns the video objects; the image
    // itself is decoded on the decoding thread.
    const QImage image = frame.toImage();
    if (image.isNull())
        return;
    for (const QPointer<FrameView>& view : std::as_const(m_views)) {
        // Views belong to their parents and may be gone; their entries then read as null and are
        // passed over.
        if (view)
            view->setFrame(image);
    }
    // Frames arriving during a decode are shown but not queued, so the next decode starts from a
    // frame that arrives after it.
    if (!m_decoder->isBusy())
        m_decoder->offerImage(image);
}

// May be called repeatedly and before start: each view joins the list and is filled from the next
// frame on.
QWidget* CameraBarcodeScannerController::createView(QWidget* parent)
{
    auto* view = new FrameView(parent);
    m_views.append(view);
    return view;
}

BarcodeScannerController* CameraBarcodeScanner::createController(const BarcodeScannerSettings& settings,
                                                                  QObject* parent)
{
    return new CameraBarcodeScannerController(settings, parent);
}
