#include "host/host_window.h"

#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/keychain_secure_storage.h"
#include "platform/desktop/network_connectivity.h"
#include "platform/host_context.h"
#include "platform/plugin_registry.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <utility>

HostWindow::HostWindow(EngineProject project, VersionBlock version, std::unique_ptr<PluginRegistry> plugins)
    : m_project(std::move(project)), m_version(std::move(version)), m_plugins(std::move(plugins))
{
    setAttribute(Qt::WA_DontShowOnScreen, false);
}

HostWindow::~HostWindow()
{
    // The application's widgets live in the view; end them before the library
    // state they point into. The library itself stays loaded until exit.
    delete m_view;
    m_view = nullptr;
    delete m_context;
}

bool HostWindow::create(const QString& title, QPoint origin, QSize size)
{
    setWindowTitle(title);
    setGeometry(QRect(origin, size));
    centreOnScreenUnderPointer();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWidget(this);
    m_view->setObjectName(QStringLiteral("engineView"));
    layout->addWidget(m_view);

    const auto fail = [this](const QString& detail) {
        m_loadError = detail;
        std::fprintf(stderr, "%s\n", viewControllerFailure);
        std::fflush(stderr);
        return false;
    };

    m_library.setFileName(m_project.libraryPath());
    if (!m_library.load())
        return fail(m_library.errorString());
    auto entry = reinterpret_cast<ZorvelAppEntry>(m_library.resolve(kAppEntrySymbol));
    if (!entry)
        return fail(m_library.errorString());

    m_context = new HostContext(m_view, m_plugins.get(), m_version, m_project.arguments);
    // No first frame needs the keyring, the network state or the desktop
    // notifications, and reaching them (their libraries, the session bus) is
    // slow: what the application asks of them meanwhile waits for the first
    // frame.
    const QPointer<KeychainSecureStorage> keyring = m_plugins
        ? m_plugins->get<KeychainSecureStorage>(QString::fromLatin1(PluginName::secureStorage))
        : nullptr;
    const QPointer<NetworkConnectivity> network = m_plugins
        ? m_plugins->get<NetworkConnectivity>(QString::fromLatin1(PluginName::connectivity))
        : nullptr;
    const QPointer<DesktopLocalNotifications> notifications = m_plugins
        ? m_plugins->get<DesktopLocalNotifications>(QString::fromLatin1(PluginName::localNotifications))
        : nullptr;
    if (keyring)
        keyring->hold();
    if (network)
        network->hold();
    if (notifications)
        notifications->hold();
    const auto resumeServices = [keyring, network, notifications] {
        if (keyring)
            keyring->resume();
        if (network)
            network->resume();
        if (notifications)
            notifications->resume();
    };
    // Once the first frame has been painted; at the latest a second after the
    // window was shown (a window that is not painted, minimised say).
    auto resumed = std::make_shared<bool>(false);
    const auto resumeOnce = [resumed, resumeServices] {
        if (std::exchange(*resumed, true))
            return;
        resumeServices();
    };
    connect(this, &HostWindow::shown, this, resumeOnce);
    connect(m_context, &HostContext::firstFrameRendered, this, [this, resumeOnce] {
        m_firstPaint = FirstPaint::Due;
        show();
        QTimer::singleShot(1000, this, resumeOnce);
    });
    connect(m_context, &HostContext::startupFailed, this, [this, resumeServices](const QString& reason) {
        resumeServices();
        std::fprintf(stderr, "zorvel: start-up failed: %s\n", reason.toLocal8Bit().constData());
        std::fflush(stderr);
        Q_EMIT startupFailed(reason);
    });
    if (!entry(m_context))
        return fail(QStringLiteral("the application refused the view"));
    return true;
}

void HostWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_firstPaint != FirstPaint::Due)
        return;
    m_firstPaint = FirstPaint::Done;
    // After the whole window (the application's widgets too) has painted.
    QTimer::singleShot(0, this, &HostWindow::shown);
}

void HostWindow::bringToFront()
{
    if (!isVisible())
        return;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
    // Where the window manager refuses the focus, the task bar entry asks for attention.
    if (!isActiveWindow())
        QApplication::alert(this);
}

void HostWindow::centreOnScreenUnderPointer()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = geometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}
