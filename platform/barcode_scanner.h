#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QStringList>

class QWidget;

// How a scanner controller is set up. The defaults are what the scan page
// asks for: the back camera, every barcode format, detections reported as
// they come, at most one decoding every 250 ms, started at once.
struct BarcodeScannerSettings {
    enum class Facing { back, front };
    enum class Speed { normal, noDuplicates, unrestricted };

    Facing facing = Facing::back;
    bool allFormats = true;
    Speed speed = Speed::normal;
    int detectionTimeoutMs = 250;
    bool autoStart = true;
};

// One scanning session: frames from a camera, decoded in the background.
// Each detection reports the raw values of the barcodes read in one frame, in
// the order they were found (possibly none).
class ZORVEL_PLATFORM_EXPORT BarcodeScannerController : public QObject {
    Q_OBJECT
public:
    enum class State {
        idle,       // created, not started
        starting,   // the camera is being opened
        running,    // frames arrive and are decoded
        noCamera,   // this computer has no camera
        failed,     // the camera could not be opened or stopped working
    };
    Q_ENUM(State)

    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual State state() const = 0;
    // Why the camera failed (its own text), when the state is failed.
    virtual QString errorText() const { return {}; }
    // A widget that shows the camera's picture, scaled to cover its whole box.
    virtual QWidget* createView(QWidget* parent) = 0;

Q_SIGNALS:
    void detected(const QStringList& rawValues);
    void stateChanged(BarcodeScannerController::State state);
};

// The camera barcode scanner of this computer (registered as
// PluginName::barcodeScanner).
class ZORVEL_PLATFORM_EXPORT BarcodeScanner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // A new controller owned by `parent`; started at once when the settings say so.
    virtual BarcodeScannerController* createController(const BarcodeScannerSettings& settings, QObject* parent) = 0;
};
