/*
 * Plays a camera for tests: pictures handed to showImage() go to the views and then to a
 * FrameDecoder, whose results come out as detected(). Pictures count only while the controller is
 * running. The scanner remembers the controllers it made through guarded pointers, so deleted ones
 * drop out of its answers.
 */
#include "platform/fakes/fake_barcode_scanner.h"

#include "platform/camera/barcode_decoder.h"

FakeBarcodeScannerController::FakeBarcodeScannerController(const BarcodeScannerSettings& settings, bool hasCamera,
                                                           QObject* parent)
    : BarcodeScannerController(parent), m_settings(settings), m_hasCamera(hasCamera),
      m_decoder(new FrameDecoder(settings.detectionTimeoutMs, this))
{
    connect(m_decoder, &FrameDecoder::decoded, this, &BarcodeScannerController::detected);
    // With autoStart the state changes before the caller can connect to stateChanged(), so it has
    // to be read from state().
    if (settings.autoStart)
        start();
}

void FakeBarcodeScannerController::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void FakeBarcodeScannerController::start()
{
    // Counts calls, including those that find no camera or a controller already running.
    ++m_starts;
    setState(m_hasCamera ? State::running : State::noCamera);
}

void FakeBarcodeScannerController::stop()
{
    m_decoder->clear();
    // A noCamera state outlasts stop(); only a running controller becomes idle.
    if (m_state == State::running)
        setState(State::idle);
}

QWidget* FakeBarcodeScannerController::createView(QWidget* parent)
{
    auto* view = new FrameView(parent);
    m_views.append(view);
    return view;
}

void FakeBarcodeScannerController::showImage(const QImage& image)
{
    if (m_state != State::running)
        return;
    for (const QPointer<FrameView>& view : std::as_const(m_views)) {
        // The pointer is null once a view has been destroyed.
        if (view)
            view->setFrame(image);
    }
    m_decoder->offerImage(image);
}

BarcodeScannerController* FakeBarcodeScanner::createController(const BarcodeScannerSettings& settings,
                                                               QObject* parent)
{
    // hasCamera is copied here, so changing it later affects only controllers made afterwards.
    auto* controller = new FakeBarcodeScannerController(settings, hasCamera, parent);
    m_controllers.append(controller);
    return controller;
}

QList<FakeBarcodeScannerController*> FakeBarcodeScanner::controllers() const
{
    QList<FakeBarcodeScannerController*> alive;
    for (const auto& controller : m_controllers) {
        if (controller)
            alive.append(controller);
    }
    return alive;
}

FakeBarcodeScannerController* FakeBarcodeScanner::lastController() const
{
    const auto alive = controllers();
    return alive.isEmpty() ? nullptr : alive.last();
}
