#pragma once

#include "platform/barcode_scanner.h"

#include <QImage>
#include <QList>
#include <QPointer>

class FrameDecoder;
class FrameView;

// A scanner controller whose "camera" shows the pictures a test gives it.
// Pictures go through the same decoding as the camera's frames; a test may
// also report a detection directly.
class FakeBarcodeScannerController : public BarcodeScannerController {
    Q_OBJECT
public:
    FakeBarcodeScannerController(const BarcodeScannerSettings& settings, bool hasCamera, QObject* parent);

    void start() override;
    void stop() override;
    State state() const override { return m_state; }
    QWidget* createView(QWidget* parent) override;

    // The camera sees `image` (shown in the views and decoded).
    void showImage(const QImage& image);
    // A detection with these raw values, as if decoded.
    void reportDetection(const QStringList& rawValues) { Q_EMIT detected(rawValues); }

    const BarcodeScannerSettings& settings() const { return m_settings; }
    FrameDecoder* decoder() const { return m_decoder; }
    int startCount() const { return m_starts; }

private:
    void setState(State state);

    BarcodeScannerSettings m_settings;
    bool m_hasCamera;
    State m_state = State::idle;
    int m_starts = 0;
    FrameDecoder* m_decoder;
    QList<QPointer<FrameView>> m_views;
};

class FakeBarcodeScanner : public BarcodeScanner {
    Q_OBJECT
public:
    using BarcodeScanner::BarcodeScanner;

    // False: every controller finds no camera.
    bool hasCamera = true;

    BarcodeScannerController* createController(const BarcodeScannerSettings& settings, QObject* parent) override;
    // The controllers made so far (those still alive), oldest first.
    QList<FakeBarcodeScannerController*> controllers() const;
    FakeBarcodeScannerController* lastController() const;
    // How many controllers were made, gone ones included.
    int createdCount() const { return int(m_controllers.size()); }

private:
    QList<QPointer<FakeBarcodeScannerController>> m_controllers;
};
