/*
 * Fills the plugin registry with the desktop services and puts off loading the devices library
 * until printing or scanning is first used. Two deferred classes are registered in place of the
 * real ones; each fetches its real object through makeDevice() on demand, keeps it as a child and
 * forwards calls to it. When that library cannot be loaded, printing throws a PrintingError, while
 * scanning gives a controller that fails at start. The user's data folder is made before the
 * services that keep files in it.
 */
#include "platform/desktop/desktop_plugins.h"

#include "platform/private_files.h"

#include "platform/barcode_scanner.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/device_modules.h"
#include "platform/desktop/dialog_file_saver.h"
#include "platform/desktop/dialog_image_picker.h"
#include "platform/desktop/ini_settings_store.h"
#include "platform/desktop/keychain_secure_storage.h"
#include "platform/desktop/desktop_url_launcher.h"
#include "platform/desktop/network_connectivity.h"
#include "platform/desktop/system_device_info.h"
#include "platform/plugin_registry.h"
#include "platform/printing.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#ifndef _WIN32
#include <dlfcn.h>
#else
#include <QCoreApplication>
#endif

namespace {

// The devices library, loaded on the first call that needs it; null with
// `error` set when it cannot be loaded.
QObject* makeDevice(const char* factory, QString& error)
{
    // One library object serves both factories, so the second device finds it already loaded.
    static QLibrary library;
    // The initializer of a local static runs once, which sets the name and hints before the first
    // resolve().
    static const bool named = [] {
        // Beside this library, wherever the program was installed.
        QString folder;
#ifndef _WIN32
        // dladdr() finds the file that holds a given address. With a function of this library at
        // /opt/app/lib/libx.so, the folder becomes /opt/app/lib.
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&registerDesktopPlugins), &info) && info.dli_fname)
            folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#else
        folder = QCoreApplication::applicationDirPath();
#endif
        library.setFileName(QDir(folder).filePath(QString::fromLatin1(DeviceModules::libraryName)));
        // Objects made by the library keep using its code, so it must stay mapped until the
        // process ends.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        return true;
    }();
    Q_UNUSED(named);
    using Factory = QObject* (*)();
    auto make = reinterpret_cast<Factory>(library.resolve(factory));   // loads it on the first call
    // Null both when the library does not load and when it lacks the factory; errorString() tells
    // which.
    if (!make) {
        error = library.errorString();
        return nullptr;
    }
    return make();
}

// The printers, reached through the devices library on the first call.
class DeferredPrinting : public Printing {
public:
    using Printing::Printing;

    // These are plain functions that pass on the real task, not coroutines, so a PrintingError
    // from real() is thrown by the call itself and not when the task is awaited.
    QCoro::Task<QList<SystemPrinter>> listPrinters() override { return real().listPrinters(); }
    QCoro::Task<int> printPdf(const PdfPrintJob& job) override { return real().printPdf(job); }
    QCoro::Task<std::optional<int>> printWithDialog(QWidget* parent, const PdfPrintJob& job) override
    {
        return real().printWithDialog(parent, job);
    }

private:
    // Makes the real printing object once and then returns the same one. A failed attempt is not
    // remembered, so the next call tries to load the library again.
    Printing& real()
    {
        if (!m_real) {
            QString error;
            m_real = qobject_cast<Printing*>(makeDevice(DeviceModules::makePrinting, error));
            if (!m_real)
                throw PrintingError("printing is not available: " + error.toStdString());
            m_real->setParent(this);
        }
        return *m_real;
    }

    // Becomes null should the object be deleted elsewhere, and real() then makes a new one.
    QPointer<Printing> m_real;
};

// A scanner whose camera support could not be loaded: it fails at start.
class UnavailableScannerController : public BarcodeScannerController {
public:
    // With autoStart the failure happens during construction, before a caller can connect to
    // stateChanged; state() already answers failed by then.
    UnavailableScannerController(QString error, bool autoStart, QObject* parent)
        : BarcodeScannerController(parent), m_error(std::move(error))
    {
        if (autoStart)
            start();
    }
    // There is no camera support to try, so each start goes straight to failed and leaves the
    // reason in errorText().
    void start() override
    {
        m_state = State::failed;
        Q_EMIT stateChanged(m_state);
    }
    void stop() override {}
    State state() const override { return m_state; }
    QString errorText() const override { return m_error; }
    // An empty widget lets the caller lay out its view as usual.
    QWidget* createView(QWidget* parent) override { return new QWidget(parent); }

private:
    QString m_error;
    State m_state = State::idle;
};

// The camera barcode scanner, reached through the devices library on the
// first controller asked for.
class DeferredBarcodeScanner : public BarcodeScanner {
public:
    using BarcodeScanner::BarcodeScanner;

    // A failed load still yields a controller, so the caller learns of it through the usual state
    // and error text instead of a null pointer. The next controller asked for tries the library
    // again.
    BarcodeScannerController* createController(const BarcodeScannerSettings& settings, QObject* parent) override
    {
        QString error;
        if (!m_real) {
            m_real = qobject_cast<BarcodeScanner*>(makeDevice(DeviceModules::makeBarcodeScanner, error));
            if (m_real)
                m_real->setParent(this);
        }
        if (!m_real)
            return new UnavailableScannerController(error, settings.autoStart, parent);
        // The controller belongs to the parent given by the caller, while the scanner that made it
        // stays with this object.
        return m_real->createController(settings, parent);
    }

private:
    QPointer<BarcodeScanner> m_real;
};

} // namespace

QString userDataFolder(const VersionBlock& version)
{
    // The generic location carries no application name of Qt's own, so the company and product
    // names alone decide the folder below it.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = base + u'/' + version.companyName + u'/' + version.productName;
    // Settings, reminders and the shop's details: the user's alone.
    makePrivateFolder(folder);
    return folder;
}

void registerDesktopPlugins(PluginRegistry& registry, const VersionBlock& version)
{
    // Comes first because DesktopLocalNotifications reads its file in its constructor.
    const QString data = userDataFolder(version);
    registry.registerPlugin(QString::fromLatin1(PluginName::settingsStore),
                            new IniSettingsStore(data + QStringLiteral("/settings.ini")));
    registry.registerPlugin(QString::fromLatin1(PluginName::fileSaver), new DialogFileSaver);
    registry.registerPlugin(QString::fromLatin1(PluginName::imagePicker), new DialogImagePicker);
    registry.registerPlugin(QString::fromLatin1(PluginName::deviceInfo), new SystemDeviceInfo(version));
    registry.registerPlugin(QString::fromLatin1(PluginName::secureStorage),
                            new KeychainSecureStorage(version.companyName + u'/' + version.productName));
    registry.registerPlugin(QString::fromLatin1(PluginName::connectivity), new NetworkConnectivity);
    registry.registerPlugin(QString::fromLatin1(PluginName::urlLauncher), new DesktopUrlLauncher);
    // Making this and the barcode scanner loads nothing yet, so registering them does not need the
    // devices library to be present.
    registry.registerPlugin(QString::fromLatin1(PluginName::printing), new DeferredPrinting);
    registry.registerPlugin(QString::fromLatin1(PluginName::barcodeScanner), new DeferredBarcodeScanner);
    // The scheduler takes ownership of the clock and the presenter. The kept reminders are read
    // right here, but the session bus is not opened until the presenter is first used.
    registry.registerPlugin(QString::fromLatin1(PluginName::localNotifications),
                            new DesktopLocalNotifications(data + QStringLiteral("/reminders.json"),
                                                          new SystemNotificationClock,
                                                          new DBusNotificationPresenter));
}
