#include "platform/desktop/desktop_url_launcher.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <QCoro/QCoroProcess>

namespace {

bool isWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

QCoro::Task<bool> DesktopUrlLauncher::canLaunch(QUrl url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        co_return false;
    const QString scheme = url.scheme().toLower();
    if (isWebScheme(scheme))
        co_return true;
    co_return co_await hasSchemeHandler(scheme);
}

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url, Mode mode)
{
    Q_UNUSED(mode);
    const QPointer<DesktopUrlLauncher> self(this);
    if (!co_await canLaunch(url) || !self)
        co_return false;
    co_return QDesktopServices::openUrl(url);
}

QCoro::Task<bool> DesktopUrlLauncher::hasSchemeHandler(QString scheme)
{
#if defined(Q_OS_WIN)
    // A scheme handler is a class key that carries a "URL Protocol" value.
    QSettings key(QStringLiteral("HKEY_CLASSES_ROOT\\") + scheme, QSettings::NativeFormat);
    co_return key.contains(QStringLiteral("URL Protocol"));
#elif defined(Q_OS_MACOS)
    // Launch Services answers when the link is opened.
    co_return true;
#else
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        co_return true;   // nobody to ask: the system's opener decides
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // The scheme is a validated URL scheme ([a-z][a-z0-9+.-]*) and goes in
    // as one argument; no shell is involved.
    process.start(tool, {QStringLiteral("query"), QStringLiteral("default"),
                         QStringLiteral("x-scheme-handler/") + scheme});
    auto awaitable = qCoro(process);
    if (!co_await awaitable.waitForStarted(m_queryTimeout))
        co_return true;
    if (!co_await awaitable.waitForFinished(m_queryTimeout)) {
        process.kill();
        co_return true;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return true;   // the query itself failed: no answer either way
    co_return !process.readAllStandardOutput().trimmed().isEmpty();
#endif
}
