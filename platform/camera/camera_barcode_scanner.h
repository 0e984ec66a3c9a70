#pragma once

#include "platform/barcode_scanner.h"
#include "platform/platform_export.h"

#include <QImage>
#include <QPointer>

class FrameDecoder;
class FrameView;
class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

// The desktop camera scanner: frames of the chosen camera through Qt
// Multimedia, decoded by FrameDecoder. Without a camera the controller stays
// in the noCamera state and reports nothing.
class ZORVEL_PLATFORM_EXPORT CameraBarcodeScannerController : public BarcodeScannerController {
    Q_OBJECT
public:
    CameraBarcodeScannerController(const BarcodeScannerSettings& settings, QObject* parent);
    ~CameraBarcodeScannerController() override;

    void start() override;
    void stop() override;
    State state() const override { return m_state; }
    QString errorText() const override { return m_error; }
    QWidget* createView(QWidget* parent) override;

private:
    void setState(State state);
    void frameArrived(const QVideoFrame& frame);

    BarcodeScannerSettings m_settings;
    State m_state = State::idle;
    QString m_error;
    FrameDecoder* m_decoder;
    QCamera* m_camera = nullptr;
    QMediaCaptureSession* m_session = nullptr;
    QVideoSink* m_sink = nullptr;
    QList<QPointer<FrameView>> m_views;
};

class ZORVEL_PLATFORM_EXPORT CameraBarcodeScanner : public BarcodeScanner {
    Q_OBJECT
public:
    using BarcodeScanner::BarcodeScanner;
    BarcodeScannerController* createController(const BarcodeScannerSettings& settings, QObject* parent) override;
};
