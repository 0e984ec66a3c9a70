/*
 * Redirects the process's home, XDG and runtime folders into a temporary tree, and sets the
 * platform and time zone unless the environment already chose them. It has to run before
 * QApplication, which reads QT_QPA_PLATFORM when it is constructed.
 */
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace TestEnv {

void isolateEnvironment()
{
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zorvel-test-XXXXXX"));
    const QString root = home.path();
    const auto set = [&](const char* name, const QString& sub) {
        const QString path = root + sub;
        QDir().mkpath(path);
        qputenv(name, path.toUtf8());
        return path;
    };
    set("HOME", QStringLiteral("/home"));
    set("XDG_DATA_HOME", QStringLiteral("/home/.local/share"));
    set("XDG_CONFIG_HOME", QStringLiteral("/home/.config"));
    set("XDG_CACHE_HOME", QStringLiteral("/home/.cache"));
    const QString runtime = set("XDG_RUNTIME_DIR", QStringLiteral("/run"));
    // The XDG specification requires a runtime folder that its owner alone can use.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Asia/Tehran");
}

} // namespace TestEnv
