// Reminder settings: defaults, an empty stored list (no kind, not the
// default), unknown kinds kept, the notifier's changes and their storage,
// also through the INI store of the desktop.
#include "platform/desktop/ini_settings_store.h"
#include "platform/fakes/fake_settings_store.h"
#include "calendar/reminder_settings.h"
#include "tests/support/test_app.h"
#include "tests/support/test_main.h"

#include <QTemporaryDir>

// Covers the two layers separately: loading and saving as plain functions on a store, and the
// notifier that holds the current state and writes each change through to its store.
class ReminderSettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An invalid QVariant stands for a key that is not stored, which load() leaves out of the
    // store. That keeps "nothing stored" apart from a stored empty list.
    void load_data()
    {
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<QVariant>("kinds");
        QTest::addColumn<bool>("expectedEnabled");
        QTest::addColumn<QStringList>("expectedKinds");
        const QStringList cheque{QStringLiteral("cheque")};
        QTest::newRow("nothing stored") << QVariant() << QVariant() << true << cheque;
        // An empty list is a choice and must not be replaced by the default kind, or a user could
        // not switch off the last one.
        QTest::newRow("empty list means none") << QVariant() << QVariant(QStringList{}) << true << QStringList{};
        QTest::newRow("off keeps the kinds") << QVariant(false)
                                             << QVariant(QStringList{QStringLiteral("delivery")}) << false
                                             << QStringList{QStringLiteral("delivery")};
        // The first occurrence decides the position, so service_due stays ahead of cheque. A kind
        // this program does not know is kept.
        QTest::newRow("duplicates merged, unknown kept")
            << QVariant(true)
            << QVariant(QStringList{QStringLiteral("service_due"), QStringLiteral("cheque"), QStringLiteral("service_due")})
            << true << QStringList{QStringLiteral("service_due"), QStringLiteral("cheque")};
    }
    void load()
    {
        QFETCH(QVariant, enabled);
        QFETCH(QVariant, kinds);
        QFETCH(bool, expectedEnabled);
        QFETCH(QStringList, expectedKinds);
        FakeSettingsStore store;
        if (enabled.isValid())
            store.values.insert(ReminderSettingsKeys::enabled, enabled);
        if (kinds.isValid())
            store.values.insert(ReminderSettingsKeys::kinds, kinds);
        const ReminderSettings settings = loadReminderSettings(store);
        QCOMPARE(settings.enabled, expectedEnabled);
        QCOMPARE(settings.kinds, expectedKinds);
    }

    void unreadableStoreFails()
    {
        FakeSettingsStore store;
        store.failReads = true;
        // The loader passes the failure on as an exception, while the notifier below catches it
        // and holds it as an error state, so that it can still be constructed.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, loadReminderSettings(store));
        ReminderSettingsNotifier notifier(&store);
        QVERIFY(notifier.state().hasError());
        // Changes start from the default then.
        store.failReads = false;
        notifier.toggleReminderKind(QStringLiteral("delivery"), true);
        // With no loaded value the toggle works on the default, so delivery is added to cheque
        // instead of standing alone.
        QCOMPARE(notifier.state().value()->kinds,
                 (QStringList{QStringLiteral("cheque"), QStringLiteral("delivery")}));
    }

    void notifierChangesStateThenStore()
    {
        FakeSettingsStore store;
        ReminderSettingsNotifier notifier(&store);
        QCOMPARE(*notifier.state().value(), ReminderSettings{});
        notifier.toggleReminderKind(QStringLiteral("delivery"), true);
        notifier.toggleReminderKind(QStringLiteral("cheque"), false);
        QCOMPARE(store.values.value(ReminderSettingsKeys::kinds).toStringList(),
                 QStringList{QStringLiteral("delivery")});
        notifier.toggleReminderKind(QStringLiteral("delivery"), false);
        // Removing the last kind writes an empty list. Removing the key instead would bring the
        // default back at the next load.
        QCOMPARE(store.values.value(ReminderSettingsKeys::kinds).toStringList(), QStringList{});
        QVERIFY(loadReminderSettings(store).kinds.isEmpty());   // the default does not come back
        notifier.setRemindersEnabled(false);
        QCOMPARE(store.values.value(ReminderSettingsKeys::enabled).toBool(), false);
        // A failed write keeps the new state.
        store.failWrites = true;
        notifier.setRemindersEnabled(true);
        QVERIFY(notifier.state().value()->enabled);
        // The store still holds the false written before the failure, so state and store differ:
        // the user's choice holds for now but would not survive a restart.
        QCOMPARE(store.values.value(ReminderSettingsKeys::enabled).toBool(), false);
    }

    // The desktop store keeps an empty list as an empty list.
    void iniStoreKeepsAnEmptyList()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        {
            IniSettingsStore store(path);
            QVERIFY(saveReminderSettings(store, ReminderSettings{true, {}}));
        }
        IniSettingsStore again(path);
        QVERIFY(loadReminderSettings(again).kinds.isEmpty());
        QVERIFY(saveReminderSettings(again, ReminderSettings{false, {QStringLiteral("delivery"), QStringLiteral("cheque")}}));
        // Opened while the previous store still exists, so the saved values must be visible to
        // others without waiting for its destruction. The kinds must come back in the order they
        // were given.
        IniSettingsStore third(path);
        const ReminderSettings settings = loadReminderSettings(third);
        QVERIFY(!settings.enabled);
        QCOMPARE(settings.kinds, (QStringList{QStringLiteral("delivery"), QStringLiteral("cheque")}));
    }
};

ZORVEL_TEST_MAIN(ReminderSettingsTest)
#include "tst_reminder_settings.moc"
