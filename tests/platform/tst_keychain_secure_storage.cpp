// The desktop keyring store. Without a usable keyring it keeps values in
// memory and says so once; inside a D-Bus session with an unlocked keyring
// (see with_keyring.sh) the values really reach the keyring.

#include "core/net/token_store.h"
#include "platform/desktop/keychain_secure_storage.h"
#include "tests/support/net_harness.h"
#include "tests/support/test_main.h"

#include <QUuid>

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
        if (qEnvironmentVariableIsSet("ZORVEL_EXPECT_KEYRING") && !m_keyring)
            QSKIP("no unlocked keyring in this session");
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
