#pragma once

#include "platform/platform_export.h"
#include "platform/version_block.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

class PluginRegistry;

// What the host hands to the application library's entry point: the view to
// fill, the registered platform services, the version block and the
// command-line arguments (UTF-8, without the program name).
class ZORVEL_PLATFORM_EXPORT HostContext : public QObject {
    Q_OBJECT
public:
    HostContext(QWidget* view, PluginRegistry* registry, VersionBlock version, QList<QByteArray> arguments,
                QObject* parent = nullptr);

    QWidget* view() const;
    PluginRegistry* registry() const { return m_registry; }
    const VersionBlock& version() const { return m_version; }
    const QList<QByteArray>& arguments() const { return m_arguments; }

    // Called by the application once its first frame is laid out and painted
    // into the view; the host shows its window then. Only the first call counts.
    void reportFirstFrame();
    bool firstFrameReported() const { return m_firstFrame; }

    // Called by the application when start-up failed: the host prints the
    // reason and ends the process with exit code 1.
    void reportStartupFailure(const QString& reason);

Q_SIGNALS:
    void firstFrameRendered();
    void startupFailed(const QString& reason);

private:
    // A QObject pointer, so this header needs no widget headers.
    QPointer<QObject> m_view;
    PluginRegistry* m_registry;
    VersionBlock m_version;
    QList<QByteArray> m_arguments;
    bool m_firstFrame = false;
};

// The application library's entry point, exported as a C symbol. Returns false
// when it refuses the view.
extern "C" {
using ZorvelAppEntry = bool (*)(HostContext* context);
}
inline constexpr char kAppEntrySymbol[] = "zorvel_app_main";
