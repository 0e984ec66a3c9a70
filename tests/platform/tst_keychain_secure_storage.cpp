// The desktop keyring store. Without a usable keyring it keeps values in
// memory and says so once; inside a D-Bus session with an unlocked keyring
// (see with_keyring.sh) the values really reach the keyring. The keyring jobs
// run in the helper program named by ZORVEL_KEYRING_HELPER; small shell
// scripts stand in for it where a case needs a helper that misbehaves.

#include "core/net/token_store.h"
#include "platform/desktop/keychain_secure_storage.h"
#include "tests/support/net_harness.h"
#include "tests/support/test_main.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// The helper the stores made while this lives start.
class HelperAt {
public:
    explicit HelperAt(const QString& path) : m_previous(qgetenv("ZORVEL_KEYRING_HELPER"))
    {
        qputenv("ZORVEL_KEYRING_HELPER", path.toLocal8Bit());
    }
    ~HelperAt() { qputenv("ZORVEL_KEYRING_HELPER", m_previous); }
    HelperAt(const HelperAt&) = delete;
    HelperAt& operator=(const HelperAt&) = delete;

private:
    QByteArray m_previous;
};

// A stand-in helper: a shell script with `body`, in `folder`.
QString scriptHelper(const QTemporaryDir& folder, const QString& name, const QString& body)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Keeps one value (whatever the key): a write's line is answered back, its
// value as JSON exactly as the store sent it, by the next read; a delete
// forgets it. Each start and end is one line in `log`.
QString oneValueHelper(const QTemporaryDir& folder, const QString& log)
{
    return scriptHelper(folder, QStringLiteral("one-value"), QStringLiteral(R"(log='%1'
echo start >> "$log"
saved=
while IFS= read -r line; do
  case "$line" in
    *'"op":"write"'*) saved=$line; echo '{"ok":true}' ;;
    *'"op":"read"'*)
      if [ -n "$saved" ]; then printf '%s\n' "$saved" | sed 's/^.*"value":/{"ok":true,"value":/'
      else echo '{"notFound":true}'; fi ;;
    *) saved=; echo '{"ok":true}' ;;
  esac
done
echo end >> "$log"
)").arg(log));
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs `task` to its end; the failure it ended with, or "" when it succeeded.
template <typename T>
QCoro::Task<void> recordFailure(QCoro::Task<T> task, QString& failure)
{
    try {
        co_await std::move(task);
    } catch (const SecureStorageError& error) {
        failure = QString::fromUtf8(error.what());
    }
}

} // namespace

class KeychainSecureStorageTest : public QObject {
    Q_OBJECT

private:
    QString m_service = QStringLiteral("zorvel-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool m_keyring = false;

private Q_SLOTS:
    void initTestCase()
    {
        static int warnings = 0;
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.startsWith(QLatin1String("No usable keyring")))
                ++warnings;
            else
                previous(type, context, text);
        });
        KeychainSecureStorage first(m_service);
        m_keyring = await(first.usesKeyring());
        KeychainSecureStorage second(m_service);
        QCOMPARE(await(second.usesKeyring()), m_keyring);
        qInstallMessageHandler(previous);
        // Without a keyring the user is told once per run.
        QCOMPARE(warnings, m_keyring ? 0 : 1);
        if (qEnvironmentVariableIsSet("ZORVEL_EXPECT_NO_KEYRING"))
            QVERIFY(!m_keyring);
        if (qEnvironmentVariableIsSet("ZORVEL_EXPECT_KEYRING") && !m_keyring)
            QSKIP("no unlocked keyring in this session");
    }

    // Values with line breaks, quotes, backslashes and Persian text come back
    // as they were written: through the real helper (and the keyring, when
    // there is one), and through a stand-in that answers a read with the
    // written request's own JSON, which shows what the store sends and reads.
    void awkwardValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("line breaks") << QStringLiteral("first\nsecond\r\nthird\n");
        QTest::newRow("quotes and backslashes") << QStringLiteral(R"({"op":"delete"} \" \\n ')");
        QTest::newRow("persian") << QStringLiteral("توکن‌ نشست ۱۲۳ ‏");
        QTest::newRow("long token") << QString(8000, u'x') + QStringLiteral(".sig");
    }
    void awkwardValuesRoundTrip()
    {
        QFETCH(QString, value);
        {
            KeychainSecureStorage storage(m_service);
            await(storage.write(QStringLiteral("awkward"), value));
            QCOMPARE(await(storage.read(QStringLiteral("awkward"))), std::optional<QString>(value));
            await(storage.remove(QStringLiteral("awkward")));
        }
        QTemporaryDir folder;
        HelperAt helper(oneValueHelper(folder, folder.filePath(QStringLiteral("log"))));
        KeychainSecureStorage storage(m_service);
        QVERIFY(await(storage.usesKeyring()));
        await(storage.write(QStringLiteral("awkward"), value));
        QCOMPARE(await(storage.read(QStringLiteral("awkward"))), std::optional<QString>(value));
    }

    // Without the helper program the store keeps the session in memory at
    // once, with the one warning of a missing keyring. The warning is once
    // per run, so a run of this test program of its own checks it (its
    // initTestCase counts the warnings).
    void missingHelperMeansMemoryWithOneWarning()
    {
        if (qEnvironmentVariableIsSet("ZORVEL_EXPECT_NO_KEYRING"))
            QSKIP("already the run without a helper");
        QTemporaryDir folder;
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZORVEL_KEYRING_HELPER"), folder.filePath(QStringLiteral("absent/zorvel-keyring")));
        environment.insert(QStringLiteral("ZORVEL_EXPECT_NO_KEYRING"), QStringLiteral("1"));
        environment.remove(QStringLiteral("ZORVEL_EXPECT_KEYRING"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("roundTrip")});
        QVERIFY(run.waitForFinished(200000));
        const QString output = QString::fromUtf8(run.readAll());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("PASS   : KeychainSecureStorageTest::roundTrip")), qPrintable(output));
    }

    // A helper that ends before answering fails what waited for it (without
    // the value in the error), and the next request starts a new one.
    void helperEndingMidRequestFailsTheRequest()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("log"));
        // Answers the check (a write and a delete), then ends on the next request.
        HelperAt helper(scriptHelper(folder, QStringLiteral("ending"), QStringLiteral(R"(echo start >> '%1'
read -r line; echo '{"ok":true}'
read -r line; echo '{"ok":true}'
read -r line; exit 3
)").arg(log)));
        KeychainSecureStorage storage(m_service);
        QVERIFY(await(storage.usesKeyring()));
        QString failure;
        const QString secret = QStringLiteral("secret-رمز-value");
        await(recordFailure(storage.write(QStringLiteral("access_token"), secret), failure));
        QVERIFY(failure.startsWith(QLatin1String("keyring write failed: ")));
        QVERIFY(!failure.contains(secret));
        await(storage.remove(QStringLiteral("access_token")));
        QCOMPARE(readAll(log), QStringLiteral("start\nstart\n"));
    }

    // The helper is closed once no request came for a while and is started
    // again by the next one; a store that goes ends its helper.
    void helperClosesWhenIdleAndStartsAgain()
    {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("log"));
        HelperAt helper(oneValueHelper(folder, log));
        {
            KeychainSecureStorage storage(m_service);
            QVERIFY(await(storage.usesKeyring()));
            QCOMPARE(readAll(log), QStringLiteral("start\n"));
            QTRY_COMPARE_WITH_TIMEOUT(readAll(log), QStringLiteral("start\nend\n"), 60000);
            await(storage.write(QStringLiteral("k"), QStringLiteral("v")));
            QCOMPARE(await(storage.read(QStringLiteral("k"))), std::optional<QString>("v"));
            QCOMPARE(readAll(log), QStringLiteral("start\nend\nstart\n"));
        }
        QCOMPARE(readAll(log), QStringLiteral("start\nend\nstart\nend\n"));
    }

    // The keyring client's libraries load into the helper, never into this
    // process, even after values went through the keyring.
    void keyringLibrariesStayOutOfThisProcess()
    {
#ifndef Q_OS_LINUX
        QSKIP("reads the Linux process map");
#endif
        KeychainSecureStorage storage(m_service);
        await(storage.write(QStringLiteral("mapped"), QStringLiteral("v")));
        QCOMPARE(await(storage.read(QStringLiteral("mapped"))), std::optional<QString>("v"));
        await(storage.remove(QStringLiteral("mapped")));
        const QString maps = readAll(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.contains(QLatin1String("libQt6Core")));
        for (const char* library : {"libqt6keychain", "libsecret", "libgio-2.0", "libgobject-2.0"})
            QVERIFY2(!maps.contains(QLatin1String(library)), library);
    }

    // A store that goes while its helper has not answered ends what waits
    // (the check and an operation behind it) with an error instead of
    // leaving it suspended for good, and says nothing of a missing keyring.
    void destroyedStoreEndsWaitingRequests()
    {
        QTemporaryDir folder;
        HelperAt helper(scriptHelper(folder, QStringLiteral("silent"), QStringLiteral("while read -r line; do :; done\n")));
        auto storage = std::make_unique<KeychainSecureStorage>(m_service);
        QString checkFailure;
        QString readFailure;
        auto checking = recordFailure(storage->usesKeyring(), checkFailure);
        auto reading = recordFailure(storage->read(QStringLiteral("access_token")), readFailure);
        QTest::qWait(50);
        QVERIFY(checkFailure.isEmpty());
        QVERIFY(readFailure.isEmpty());
        storage.reset();
        QCOMPARE(checkFailure, QStringLiteral("the keyring store was closed"));
        QCOMPARE(readFailure, QStringLiteral("the keyring store was closed"));
        await(std::move(checking));
        await(std::move(reading));
    }

    void roundTrip()
    {
        KeychainSecureStorage storage(m_service);
        QCOMPARE(await(storage.read(QStringLiteral("access_token"))), std::nullopt);
        const QString value = QStringLiteral("eyJ.۱۲۳.sig");
        await(storage.write(QStringLiteral("access_token"), value));
        QCOMPARE(await(storage.read(QStringLiteral("access_token"))), std::optional<QString>(value));
        await(storage.write(QStringLiteral("access_token"), QStringLiteral("second")));
        QCOMPARE(await(storage.read(QStringLiteral("access_token"))), std::optional<QString>("second"));
        await(storage.remove(QStringLiteral("access_token")));
        QCOMPARE(await(storage.read(QStringLiteral("access_token"))), std::nullopt);
        await(storage.remove(QStringLiteral("never_written")));
    }

    void concurrentFirstUsesShareOneCheck()
    {
        KeychainSecureStorage storage(m_service);
        auto a = storage.write(QStringLiteral("k1"), QStringLiteral("v1"));
        auto b = storage.write(QStringLiteral("k2"), QStringLiteral("v2"));
        await(std::move(a));
        await(std::move(b));
        QCOMPARE(await(storage.read(QStringLiteral("k1"))), std::optional<QString>("v1"));
        QCOMPARE(await(storage.read(QStringLiteral("k2"))), std::optional<QString>("v2"));
        await(storage.remove(QStringLiteral("k1")));
        await(storage.remove(QStringLiteral("k2")));
    }

    void valuesOutliveTheProcessOnlyInAKeyring()
    {
        {
            KeychainSecureStorage first(m_service);
            await(first.write(QStringLiteral("refresh_token"), QStringLiteral("r-1")));
        }
        KeychainSecureStorage second(m_service);
        const auto seen = await(second.read(QStringLiteral("refresh_token")));
        if (m_keyring) {
            QCOMPARE(seen, std::optional<QString>("r-1"));
            await(second.remove(QStringLiteral("refresh_token")));
        } else {
            QCOMPARE(seen, std::nullopt);
        }
    }

    // Operations asked for while the store is held reach the keyring once it
    // is resumed, in order.
    void heldOperationsWaitForResume()
    {
        KeychainSecureStorage storage(m_service);
        storage.hold();
        bool written = false;
        auto writing = [](KeychainSecureStorage& s, bool& done) -> QCoro::Task<void> {
            co_await s.write(QStringLiteral("held"), QStringLiteral("v"));
            done = true;
        }(storage, written);
        QTest::qWait(100);
        QVERIFY(!written);
        storage.resume();
        await(std::move(writing));
        QVERIFY(written);
        QVERIFY(!storage.isHeld());
        QCOMPARE(await(storage.read(QStringLiteral("held"))), std::optional<QString>("v"));
        await(storage.remove(QStringLiteral("held")));
    }

    // Two processes of one user: a renewal stored by one is what the other's
    // token store reads next, and a deletion by one is seen by the other.
    void twoTokenStoresOnOneKeyring()
    {
        if (!m_keyring)
            QSKIP("values are shared between processes only through a keyring");
        KeychainSecureStorage firstKeyring(m_service);
        KeychainSecureStorage secondKeyring(m_service);
        TokenStore first(&firstKeyring);
        TokenStore second(&secondKeyring);
        await(first.writeRefreshToken(QStringLiteral("r1")));
        QCOMPARE(await(second.readRefreshToken()), std::optional<QString>("r1"));
        await(first.writeRefreshToken(QStringLiteral("r2")));
        QCOMPARE(await(second.readRefreshToken()), std::optional<QString>("r2"));
        // The second was refused with the spent r1: the first's renewal stays.
        await(first.writeAccessToken(QStringLiteral("a2")));
        QCOMPARE(await(second.clearUnlessRenewed(QStringLiteral("r1"))), std::optional<QString>("a2"));
        QCOMPARE(await(first.readRefreshToken()), std::optional<QString>("r2"));
        await(second.clear());
        QCOMPARE(await(first.readAccessToken()), std::nullopt);
        QCOMPARE(await(first.readRefreshToken()), std::nullopt);
    }
};

ZORVEL_TEST_MAIN(KeychainSecureStorageTest)
#include "tst_keychain_secure_storage.moc"
