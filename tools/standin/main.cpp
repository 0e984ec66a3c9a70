// zorvel-standin: the local stand-in of the API server for the demo.
//   zorvel-standin [--host 127.0.0.1] [--port 8787] [--port-file FILE] [--state-file FILE] [--quiet]
// --port 0 takes any free port; --port-file receives the port once it listens.
// --state-file keeps the sign-in state (secret, accounts, sessions) across runs.
// Sign-in codes are printed here. Ends on SIGINT or SIGTERM.

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

// Flushes after the line because stdout is block buffered when it is not a terminal; a program
// reading it through a pipe would otherwise see the text late.
void print(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int usage()
{
    std::fputs("usage: zorvel-standin [--host ADDRESS] [--port N] [--port-file FILE] [--state-file FILE] [--quiet]\n", stderr);
    // Status 2 stands for a bad command line; failures to listen or to write the port file end
    // with 1.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString host = QStringLiteral("127.0.0.1");
    int port = 8787;
    QString portFile;
    QString stateFile;
    bool quiet = false;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option that needs a value but comes last matches none of the value branches and ends
        // in usage().
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--host") && hasValue) {
            host = args[++i];
        } else if (arg == QLatin1String("--port") && hasValue) {
            bool ok = false;
            // Text such as "80a" clears ok, so it is refused instead of being taken as port 0.
            port = args[++i].toInt(&ok);
            if (!ok || port < 0 || port > 65535)
                return usage();
        } else if (arg == QLatin1String("--port-file") && hasValue) {
            portFile = args[++i];
        } else if (arg == QLatin1String("--state-file") && hasValue) {
            stateFile = args[++i];
        } else if (arg == QLatin1String("--quiet")) {
            quiet = true;
        } else {
            return usage();
        }
    }

    // The signals are taken by sigwait below, not by the server's threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits this mask, so it is set before the server starts. sigwait needs the
    // signals blocked as well: otherwise SIGTERM could end the process before the state is saved.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    StandinServer server;
    server.setLogger([quiet](const QString& line) {
        // Quiet mode still lets the sign-in codes through, since a user needs them to sign in.
        if (!quiet || line.startsWith(QLatin1String("sign-in code")))
            print(QStringLiteral("[standin] ") + line);
    });
    if (!stateFile.isEmpty()) {
        // State is restored before the server starts listening. A file that cannot be opened is
        // skipped, and one that is not valid JSON yields an empty object.
        QFile file(stateFile);
        if (file.open(QIODevice::ReadOnly))
            server.auth().restoreState(QJsonDocument::fromJson(file.readAll()).object());
    }
    if (!server.start(host, port)) {
        std::fprintf(stderr, "zorvel-standin: cannot listen on %s:%d\n", host.toUtf8().constData(), port);
        return 1;
    }
    // Prints the server's own port, not the requested one: with --port 0 the two differ.
    print(QStringLiteral("[standin] listening on http://%1:%2 (API at /api/v1)").arg(host).arg(server.port()));
    print(QStringLiteral("[standin] owner %1 and staff %2, password %3; sign-in codes appear here")
              .arg(StandinAuth::ownerPhone, StandinAuth::staffPhone, StandinAuth::demoPassword));
    if (!portFile.isEmpty()) {
        // QSaveFile puts the file in place on commit(), so a program waiting for it does not read
        // half a number.
        QSaveFile file(portFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(server.port()) + '\n') < 0
            || !file.commit()) {
            std::fprintf(stderr, "zorvel-standin: cannot write %s\n", portFile.toUtf8().constData());
            return 1;
        }
    }

    int received = 0;
    sigwait(&stopSignals, &received);
    // The server stops before its state is read for saving.
    server.stop();
    if (!stateFile.isEmpty()) {
        QSaveFile file(stateFile);
        if (file.open(QIODevice::WriteOnly)) {
            // Access is narrowed to the owner before the content, which includes the secret, is
            // written.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            file.write(QJsonDocument(server.auth().saveState()).toJson());
            file.commit();
        }
    }
    print(QStringLiteral("[standin] stopped"));
    return 0;
}
