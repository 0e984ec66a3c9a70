// One copy per user: the lock and socket in the runtime folder, and the real
// host executable started twice.
#include "host/single_instance.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace {

// Asks the running copy from a second thread, as a second process would (the
// first copy answers on this thread's event loop).
bool activateFromAnotherThread(SingleInstance& second)
{
    std::atomic<int> result{-1};
    std::unique_ptr<QThread> thread(QThread::create([&] { result = second.activatePrimary(3000) ? 1 : 0; }));
    thread->start();
    QElapsedTimer waited;
    waited.start();
    while (result < 0 && waited.elapsed() < 10000)
        QTest::qWait(10);
    thread->wait();
    return result == 1;
}

// A copy of the host executable whose application library is the test's
// stand-in (it shows its window at once and waits).
struct HostCopy {
    QTemporaryDir dir;
    QString program;

    bool make()
    {
        if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("data")))
            return false;
        program = dir.filePath(QStringLiteral("zorvel"));
        return QFile::copy(QStringLiteral(ZORVEL_BIN_DIR "/zorvel"), program)
            && QFile::copy(QStringLiteral(ZORVEL_BIN_DIR "/libzorvel_platform.so"),
                           dir.filePath(QStringLiteral("libzorvel_platform.so")))
            && QFile::copy(QStringLiteral(FAKE_DATA_DIR "/fake_app.so"), dir.filePath(QStringLiteral("data/app.so")))
            && QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    }
};

QProcessEnvironment environment(bool quitAfterFirstFrame)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (quitAfterFirstFrame)
        env.insert(QStringLiteral("ZORVEL_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("ZORVEL_QUIT_AFTER_FIRST_FRAME"));
    return env;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    QString folder() const { return m_folder->path(); }

private Q_SLOTS:
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_folder.reset(); }

    void secondCopyAsksTheFirstToShowItsWindow()
    {
        auto first = std::make_unique<SingleInstance>(folder(), QStringLiteral("Zorvel"));
        QCOMPARE(first->claim(), SingleInstance::Role::Primary);
        QSignalSpy asked(first.get(), &SingleInstance::activationRequested);

        SingleInstance second(folder(), QStringLiteral("Zorvel"));
        QCOMPARE(second.claim(), SingleInstance::Role::Secondary);
        QVERIFY(activateFromAnotherThread(second));
        QCOMPARE(asked.size(), 1);

        // Once the first copy has ended, the next start runs.
        first.reset();
        SingleInstance third(folder(), QStringLiteral("Zorvel"));
        QCOMPARE(third.claim(), SingleInstance::Role::Primary);
    }

    void socketIsOpenToTheUserOnly()
    {
        SingleInstance first(folder(), QStringLiteral("Zorvel"));
        QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        QVERIFY(first.socketPath().startsWith(folder()));
        const QFileInfo socket(first.socketPath());
        QVERIFY(socket.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(socket.permissions() & others, QFile::Permissions());
        // The runtime folder itself is this user's alone.
        const QFileInfo runtime(SingleInstance::userRuntimeFolder());
        QVERIFY(runtime.isDir());
        QCOMPARE(runtime.permissions() & others, QFile::Permissions());
        QCOMPARE(runtime.ownerId(), QFileInfo(QDir::homePath()).ownerId());
    }

    // A socket file left behind (the lock of a killed copy is covered by the
    // test of the real program below).
    void socketFileOfADeadCopyIsReplaced()
    {
        const QString socketPath = QDir(folder()).filePath(QStringLiteral("zorvel.socket"));
        QFile leftover(socketPath);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SingleInstance first(folder(), QStringLiteral("Zorvel"));
        QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        SingleInstance second(folder(), QStringLiteral("Zorvel"));
        QCOMPARE(second.claim(), SingleInstance::Role::Secondary);
        QVERIFY(activateFromAnotherThread(second));
        QCOMPARE(asked.size(), 1);
    }

    void aCallerThatSaysSomethingElseIsIgnored()
    {
        SingleInstance first(folder(), QStringLiteral("Zorvel"));
        QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        QTRY_COMPARE(socket.state(), QLocalSocket::ConnectedState);
        socket.write(QByteArray(200, 'x'));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(asked.size(), 0);
    }

    void withoutAFolderTheCopyRunsAlone()
    {
        SingleInstance alone(QString(), QStringLiteral("Zorvel"));
        QCOMPARE(alone.claim(), SingleInstance::Role::Unguarded);
        QVERIFY(!alone.activatePrimary(100));
    }

    // The real executable twice: the second start reports to the first and
    // ends with 0; after the first was killed, a new start runs.
    void secondStartOfTheProgramEndsAfterReporting()
    {
        HostCopy copy;
        QVERIFY(copy.make());
        QProcess first;
        first.setProcessEnvironment(environment(false));
        first.start(copy.program, {});
        QVERIFY(first.waitForStarted());
        // Running once its socket exists.
        const QString socketPath = QDir(SingleInstance::userRuntimeFolder()).filePath(QStringLiteral("zorvel.socket"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath), 20000);

        QProcess second;
        second.setProcessEnvironment(environment(true));
        second.start(copy.program, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(!second.readAllStandardOutput().contains("first frame"), "the second copy opened no window");
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();   // no clean-up: its lock and socket stay behind
        QVERIFY(first.waitForFinished());
        QVERIFY(QFileInfo::exists(socketPath));
        QProcess third;
        third.setProcessEnvironment(environment(true));
        third.start(copy.program, {});
        QVERIFY(third.waitForFinished(20000));
        QCOMPARE(third.exitCode(), 0);
        QVERIFY2(third.readAllStandardOutput().contains("first frame"), "the next start runs");
    }
};

ZORVEL_PLAIN_TEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
