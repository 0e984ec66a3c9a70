// The token store over the fake protected storage.

#include "core/net/token_store.h"
#include "tests/support/net_harness.h"
#include "tests/support/test_main.h"

#include <QRegularExpression>

// Each test works from both ends: it calls the store the container hands out, and looks into the
// fake storage behind it through its map of values, its write counter and its failure switches. A
// value that only looked right through the store's own getters would therefore still be caught.
class TokenStoreTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestApp> m_app;
    FakeSecureStorage& storage() { return *m_app->fakes.secureStorage; }
    TokenStore& tokens() { return m_app->container->read(tokenStoreProvider); }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so each row starts with a
    // new container and store, and nothing a former row stored can reach it.
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void emptyStorageGivesNone()
    {
        // A missing key reads as no value, which differs from an empty string: std::nullopt does
        // not equal an optional that holds "".
        QCOMPARE(await(tokens().readAccessToken()), std::nullopt);
        QCOMPARE(await(tokens().readRefreshToken()), std::nullopt);
        QCOMPARE(await(tokens().readDeviceType()), std::nullopt);
    }

    void tokensAreStoredUnderTheirKeys()
    {
        await(tokens().writeAccessToken(QStringLiteral("a.b.c")));
        await(tokens().writeRefreshToken(QStringLiteral("r1")));
        // The key names are checked in the storage itself, since the round trip at the end would
        // pass with any name.
        QCOMPARE(storage().values.value("access_token"), QStringLiteral("a.b.c"));
        QCOMPARE(storage().values.value("refresh_token"), QStringLiteral("r1"));
        QCOMPARE(await(tokens().readAccessToken()), std::optional<QString>("a.b.c"));
    }

    void clearKeepsTheDeviceId()
    {
        // The id is created first, so that clear() has something to spare; both tokens are written
        // for the same reason, so that their absence below is clear()'s doing.
        const QString id = await(tokens().readOrCreateDeviceId());
        await(tokens().writeAccessToken(QStringLiteral("a")));
        await(tokens().writeRefreshToken(QStringLiteral("r")));
        await(tokens().clear());
        QVERIFY(!storage().values.contains("access_token"));
        QVERIFY(!storage().values.contains("refresh_token"));
        QCOMPARE(storage().values.value("device_id"), id);
        QCOMPARE(await(tokens().readAccessToken()), std::nullopt);
    }

    void deviceIdIsAVersion4Uuid()
    {
        // The third group must begin with 4, the version, and the fourth with 8, 9, a or b, the
        // variant. In 8f0c1f7e-5d2a-4c1b-9a77-0d6c2b1e4f10 these are 4c1b and 9a77. Upper-case
        // digits do not match.
        static const QRegularExpression form(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString id = TokenStore::newDeviceId();
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        // A set drops duplicates, so it reaches 200 only if no two ids were equal.
        QCOMPARE(seen.size(), 200);
    }

    void deviceIdIsCreatedOnceAndKept_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("created");
        QTest::newRow("absent") << std::optional<QString>() << true;
        // An empty stored id counts as none: a new one replaces it, at the cost of one write.
        QTest::newRow("empty") << std::optional<QString>(QString()) << true;
        QTest::newRow("stored") << std::optional<QString>("8f0c1f7e-5d2a-4c1b-9a77-0d6c2b1e4f10") << false;
    }

    void deviceIdIsCreatedOnceAndKept()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, created);
        // The preset value goes straight into the map instead of through the store, and the
        // "stored" row expects a write count of 0 after it.
        if (stored)
            storage().values.insert("device_id", *stored);
        storage().deferred = true;
        // Two first callers at once share one identity.
        auto first = tokens().readOrCreateDeviceId();
        // Called before the first result is awaited, so both requests are under way together;
        // awaiting the first one here would only test two calls in a row.
        auto second = tokens().readOrCreateDeviceId();
        const QString id = await(std::move(first));
        QCOMPARE(await(std::move(second)), id);
        QCOMPARE(await(tokens().readOrCreateDeviceId()), id);
        QCOMPARE(storage().values.value("device_id"), id);
        // Three calls may cost one write at most. A second write would mean that a caller made an
        // id of its own although one was already there or on its way.
        QCOMPARE(storage().writeCount, created ? 1 : 0);
        if (!created)
            QCOMPARE(id, *stored);
    }

    // Another process of the same user: a second store over the same keyring.
    void changesByAnotherStoreAreSeen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<QString>>("changedTo");
        QTest::newRow("access renewed") << "access_token" << std::optional<QString>("a2");
        QTest::newRow("refresh renewed") << "refresh_token" << std::optional<QString>("r2");
        QTest::newRow("access deleted") << "access_token" << std::optional<QString>();
        QTest::newRow("refresh deleted") << "refresh_token" << std::optional<QString>();
    }
    void changesByAnotherStoreAreSeen()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<QString>, changedTo);
        // Reads the token the row is about, from whichever store it is given.
        const auto read = [key](TokenStore& store) {
            return await(key == "access_token" ? store.readAccessToken() : store.readRefreshToken());
        };
        await(tokens().writeAccessToken(QStringLiteral("a1")));
        await(tokens().writeRefreshToken(QStringLiteral("r1")));
        // This read comes before the change on purpose: a store that kept the first answer in
        // memory would then return "a1" or "r1" again at the end and fail.
        QCOMPARE(read(tokens()), std::optional<QString>(key == "access_token" ? "a1" : "r1"));

        // The second store gets a fake of its own, backed by the first one, so the two stores
        // share the stored values and no TokenStore object. The fake is declared before the store
        // that is given its address, and so is destroyed after it.
        FakeSecureStorage otherKeyring;
        otherKeyring.backing = &storage();
        TokenStore other(&otherKeyring);
        // A renewal writes just the row's key. A deletion goes through clear(), which removes both
        // tokens, though the row checks only its own.
        if (changedTo)
            await(key == "access_token" ? other.writeAccessToken(*changedTo) : other.writeRefreshToken(*changedTo));
        else
            await(other.clear());
        QCOMPARE(read(tokens()), changedTo);
    }

    // After the server refused a refresh token, the store is cleared unless
    // another process has renewed it meanwhile.
    void clearUnlessRenewed_data()
    {
        QTest::addColumn<std::optional<QString>>("storedRefresh");
        QTest::addColumn<std::optional<QString>>("storedAccess");
        QTest::addColumn<std::optional<QString>>("kept");
        // The refused token is "r1" in each row. Here the storage still holds it, so nobody has
        // renewed it and both tokens go.
        QTest::newRow("still the spent one") << std::optional<QString>("r1") << std::optional<QString>("a1")
                                             << std::optional<QString>();
        // "r2" is not the refused "r1", so the pair stays and the call gives back the access token
        // "a2", not the refresh token.
        QTest::newRow("renewed elsewhere") << std::optional<QString>("r2") << std::optional<QString>("a2")
                                           << std::optional<QString>("a2");
        // A renewed refresh token without an access token does not count as a session: the result
        // is none, and "r2" is removed as well.
        QTest::newRow("renewed, no access token") << std::optional<QString>("r2") << std::optional<QString>()
                                                  << std::optional<QString>();
        QTest::newRow("signed out elsewhere") << std::optional<QString>() << std::optional<QString>()
                                              << std::optional<QString>();
    }
    void clearUnlessRenewed()
    {
        QFETCH(std::optional<QString>, storedRefresh);
        QFETCH(std::optional<QString>, storedAccess);
        QFETCH(std::optional<QString>, kept);
        if (storedRefresh)
            storage().values.insert("refresh_token", *storedRefresh);
        if (storedAccess)
            storage().values.insert("access_token", *storedAccess);
        QCOMPARE(await(tokens().clearUnlessRenewed(QStringLiteral("r1"))), kept);
        // The pair is kept or removed as a whole; one token left without the other fails in either
        // branch.
        if (kept) {
            QCOMPARE(storage().values.value("access_token"), *storedAccess);
            QCOMPARE(storage().values.value("refresh_token"), *storedRefresh);
        } else {
            QVERIFY(!storage().values.contains("access_token"));
            QVERIFY(!storage().values.contains("refresh_token"));
        }
    }

    void storageFailuresReachTheCaller()
    {
        // The write switch covers removal too, so clear() throws just as a write does.
        storage().failWrites = true;
        QVERIFY_THROWS_EXCEPTION(SecureStorageError, await(tokens().writeAccessToken(QStringLiteral("a"))));
        QVERIFY_THROWS_EXCEPTION(SecureStorageError, await(tokens().clear()));
        // A failed write leaves what was known.
        storage().failWrites = false;
        // The storage was empty from the start, so "a" showing up here would mean that the store
        // remembered a token it had failed to save.
        QCOMPARE(await(tokens().readAccessToken()), std::nullopt);
        storage().failReads = true;
        QVERIFY_THROWS_EXCEPTION(SecureStorageError, await(tokens().readRefreshToken()));
    }
};

ZORVEL_TEST_MAIN(TokenStoreTest)
#include "tst_token_store.moc"
