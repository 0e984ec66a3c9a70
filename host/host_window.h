#pragma once

#include "platform/version_block.h"

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class HostContext;
class PluginRegistry;

// Where the application lies: "data/app.so" beside the executable, and the
// arguments its entry point receives.
struct EngineProject {
    QString dataFolder;                  // absolute path of "data"
    QString libraryName = QStringLiteral("app.so");
    QList<QByteArray> arguments;
    QString libraryPath() const { return dataFolder + u'/' + libraryName; }
};

inline constexpr char viewControllerFailure[] = "Failed to create view controller.";

// The host's one top-level window. `create` loads the application library,
// hands it the view, and keeps the window hidden until the application
// reports its first rendered frame.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    HostWindow(EngineProject project, VersionBlock version, std::unique_ptr<PluginRegistry> plugins);
    ~HostWindow() override;

    // Logical origin and size (Qt scales them for the screen's DPI); the window
    // is centred on the screen under the mouse pointer. False when the library
    // or its entry point is missing or it refuses the view: then
    // "Failed to create view controller." has been written to standard error.
    bool create(const QString& title, QPoint origin, QSize size);

    // Another start of the program asked for this window: it is restored when
    // minimised, raised and activated. Before the first frame nothing happens
    // (the window shows itself then).
    void bringToFront();

    HostContext* context() const { return m_context; }
    QWidget* view() const { return m_view; }
    QString loadError() const { return m_loadError; }

Q_SIGNALS:
    // The application could not start; the reason was written to standard error.
    void startupFailed(const QString& reason);
    // The window has painted the application's first frame (once).
    void shown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void centreOnScreenUnderPointer();

    EngineProject m_project;
    VersionBlock m_version;
    std::unique_ptr<PluginRegistry> m_plugins;
    QLibrary m_library;
    QWidget* m_view = nullptr;
    HostContext* m_context = nullptr;
    QString m_loadError;
    enum class FirstPaint { Waiting, Due, Done };
    FirstPaint m_firstPaint = FirstPaint::Waiting;
};
