// The keyboard shortcut table and its keys: the defaults, storing, restoring
// and refusing a combination another shortcut has; the module switches; what
// a key press records; the stored texts as key sequences; a bound shortcut
// following a rebinding; and the save and close shortcuts of every dialog.
#include "core/prefs/module_settings.h"
#include "core/prefs/shortcut_table.h"
#include "platform/fakes/fake_settings_store.h"
#include "tests/support/test_app.h"
#include "tests/support/test_main.h"
#include "widgets/common/shortcut_keys.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Most tests take a fresh TestApp, whose container hands out the shortcut table and whose fake
// settings store shows what was written. Changes go through the table; the tests then look at its
// state, at the stored values, and at what real key presses do in a window or dialog.
class ShortcutKeysTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultsAndStoredKeys()
    {
        TestApp app;
        FakeSettingsStore& store = *app.fakes.settings;
        // Stored before the table is read from the container, so the state below already holds it.
        store.values.insert(QStringLiteral("shortcut_refresh"), QStringLiteral("Ctrl+R"));
        ShortcutsNotifier& table = app.container->read(shortcutsProvider);
        const QList<ShortcutBinding>& state = table.state();
        QCOMPARE(state.size(), 8);
        QStringList ids;
        QStringList keys;
        for (const ShortcutBinding& b : state) {
            ids << b.id;
            keys << b.keys;
        }
        // The order matters to callers that use an index: 1 is search and 4 is refresh, as used in
        // these tests.
        QCOMPARE(ids, (QStringList{"new_record", "search", "save_form", "close_dialog", "refresh", "close_tab",
                                   "next_tab", "open_settings"}));
        QCOMPARE(keys, (QStringList{"Ctrl+N", "Ctrl+F", "Ctrl+S", "Esc", "Ctrl+R", "Ctrl+W", "Ctrl+Tab", "Ctrl+,"}));
        // A binding carries its current keys beside its default: here Ctrl+R in use and F5 to go
        // back to.
        QVERIFY(!state[4].isDefault());
        QCOMPARE(state[4].defaultKeys, QStringLiteral("F5"));
    }

    void setResetAndClashes()
    {
        TestApp app;
        FakeSettingsStore& store = *app.fakes.settings;
        ShortcutsNotifier& table = app.container->read(shortcutsProvider);
        QSignalSpy changed(&table, &Notifier::changed);

        // A new combination is stored under shortcut_<id>, then takes effect.
        QVERIFY(table.setShortcut(ShortcutId::newRecord, QStringLiteral("Ctrl+Shift+A")));
        QCOMPARE(store.values.value(QStringLiteral("shortcut_new_record")).toString(), QStringLiteral("Ctrl+Shift+A"));
        QCOMPARE(table.keysOf(ShortcutId::newRecord), QStringLiteral("Ctrl+Shift+A"));
        // One accepted change sends one signal.
        QCOMPARE(changed.size(), 1);

        // Another shortcut's combination is refused; nothing is stored.
        QVERIFY(!table.setShortcut(ShortcutId::refresh, QStringLiteral("Ctrl+Shift+A")));
        // The comparison ignores case: "ctrl+w" clashes with the Ctrl+W that close_tab has by
        // default.
        QVERIFY(!table.setShortcut(ShortcutId::refresh, QStringLiteral("ctrl+w")));
        QVERIFY(!store.values.contains(QStringLiteral("shortcut_refresh")));
        // The holder is what a caller can name when a combination is refused.
        QCOMPARE(table.holderOf(QStringLiteral("Ctrl+W"), ShortcutId::refresh)->id, ShortcutId::closeTab);
        QCOMPARE(table.keysOf(ShortcutId::refresh), QStringLiteral("F5"));
        // Its own combination again is fine, an unknown id is not.
        QVERIFY(table.setShortcut(ShortcutId::newRecord, QStringLiteral("Ctrl+Shift+A")));
        // Ctrl+J is free, so the refusal comes from the id alone.
        QVERIFY(!table.setShortcut(QStringLiteral("nothing"), QStringLiteral("Ctrl+J")));

        // The freed default may go to another shortcut; restoring the first is then refused.
        QVERIFY(table.setShortcut(ShortcutId::refresh, QStringLiteral("Ctrl+N")));
        // The default Ctrl+N now belongs to refresh, so a reset can fail. Resetting refresh to F5
        // first frees it, and then the same call succeeds.
        QVERIFY(!table.resetShortcut(ShortcutId::newRecord));
        QVERIFY(table.resetShortcut(ShortcutId::refresh));
        // A reset removes the stored entry and does not write the default into it.
        QVERIFY(!store.values.contains(QStringLiteral("shortcut_refresh")));
        QVERIFY(table.resetShortcut(ShortcutId::newRecord));
        QVERIFY(!store.values.contains(QStringLiteral("shortcut_new_record")));
        QCOMPARE(table.state(), defaultShortcuts());

        // The default keys stored explicitly count as the default.
        QVERIFY(table.setShortcut(ShortcutId::search, QStringLiteral("Ctrl+F")));
        // The entry is written although it equals the default, so isDefault goes by the keys and
        // not by whether something is stored.
        QVERIFY(store.values.contains(QStringLiteral("shortcut_search")));
        QVERIFY(table.state()[1].isDefault());

        // A failed write changes nothing.
        store.failWrites = true;
        // The id is known and Ctrl+J is free, so the failing write is the one reason for the
        // refusal. The state must not run ahead of the store.
        QVERIFY(!table.setShortcut(ShortcutId::search, QStringLiteral("Ctrl+J")));
        QCOMPARE(table.keysOf(ShortcutId::search), QStringLiteral("Ctrl+F"));
    }

    void moduleSwitches()
    {
        TestApp app;
        FakeSettingsStore& store = *app.fakes.settings;
        {
            // The block ends the life of the first notifier, so the second one can learn the
            // switches only from the store.
            ModuleSettingsNotifier modules(&store);
            QCOMPARE(modules.state(), ModuleSettings{});
            QVERIFY(modules.setShowBrands(true));
            QCOMPARE(store.values.value(QStringLiteral("module_brand")).toBool(), true);
            QVERIFY(modules.state().showBrands);
            store.failWrites = true;
            // The setter reports the failed write, and the switch stays off in memory as well.
            QVERIFY(!modules.setShowCategories(true));
            QVERIFY(!modules.state().showCategories);
            store.failWrites = false;
        }
        // After a restart.
        ModuleSettingsNotifier again(&store);
        // Brands were stored and come back on. The categories write failed, so that switch has its
        // default, off.
        QCOMPARE(again.state(), (ModuleSettings{.showBrands = true, .showCategories = false}));
    }

    // Each row is a key, its modifiers and the text to record. The text names modifiers in the
    // fixed order Ctrl, Alt, Shift, however the flags were combined.
    void recordedCombinations_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");   // "" = nothing recorded
        const int ctrl = Qt::ControlModifier;
        const int alt = Qt::AltModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Ctrl and Alt with 1") << int(Qt::Key_1) << (alt | ctrl) << "Ctrl+Alt+1";
        QTest::newRow("Shift and k") << int(Qt::Key_K) << shift << "Shift+K";
        QTest::newRow("all three") << int(Qt::Key_A) << (shift | alt | ctrl) << "Ctrl+Alt+Shift+A";
        // A modifier pressed by itself arrives with its own flag set, yet it is no combination
        // until another key joins it.
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << shift << "";
        QTest::newRow("Control alone") << int(Qt::Key_Control) << ctrl << "";
        // Meta is dropped without refusing the press: Meta+Ctrl+B is recorded as Ctrl+B.
        QTest::newRow("Meta adds nothing") << int(Qt::Key_B) << int(Qt::MetaModifier | Qt::ControlModifier) << "Ctrl+B";
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "F5";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "Esc";
        QTest::newRow("Ctrl comma") << int(Qt::Key_Comma) << ctrl << "Ctrl+,";
        QTest::newRow("Ctrl Tab") << int(Qt::Key_Tab) << ctrl << "Ctrl+Tab";
        // Qt reports Tab with Shift held as Key_Backtab, so it has to be turned back into the name
        // Tab.
        QTest::newRow("Shift Tab") << int(Qt::Key_Backtab) << shift << "Shift+Tab";
        // A key without a name is shown as a question mark. The check that recorded texts can be
        // bound leaves such texts out.
        QTest::newRow("unknown key") << int(Qt::Key_unknown) << ctrl << "Ctrl+?";
    }

    void recordedCombinations()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        // No value and an empty text count as the same here, which is how the rows with "" match.
        const std::optional<QString> got = describeKeyCombo(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(got.value_or(QString()), expected);
        // What is recorded can be bound.
        if (!expected.isEmpty() && !expected.contains(u'?'))
            QVERIFY2(!shortcutKeySequence(expected).isEmpty(), qPrintable(expected));
    }

    // The way back from describeKeyCombo: the texts it records, and the defaults of the table,
    // have to give the key sequences Qt matches presses against.
    void storedTextsAsKeys()
    {
        QCOMPARE(shortcutKeySequence(QStringLiteral("Ctrl+N")), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(shortcutKeySequence(QStringLiteral("Esc")), QKeySequence(Qt::Key_Escape));
        QCOMPARE(shortcutKeySequence(QStringLiteral("F5")), QKeySequence(Qt::Key_F5));
        QCOMPARE(shortcutKeySequence(QStringLiteral("Ctrl+,")), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QCOMPARE(shortcutKeySequence(QStringLiteral("Ctrl+Tab")), QKeySequence(Qt::CTRL | Qt::Key_Tab));
        QCOMPARE(shortcutKeySequence(QStringLiteral("Ctrl+Alt+Shift+A")),
                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_A));
        QVERIFY(shortcutKeySequence(QString()).isEmpty());
        // One unknown name empties the whole sequence; the Ctrl part is not kept by itself.
        QVERIFY(shortcutKeySequence(QStringLiteral("Ctrl+NoSuchKey")).isEmpty());
    }

    // A bound shortcut acts on its keys and follows a rebinding at once.
    void boundShortcutFollowsTheTable()
    {
        TestApp app;
        // Declared after app, so the window and the shortcut it owns are destroyed before the
        // container the shortcut was given.
        QWidget window;
        auto* edit = new QLineEdit(&window);
        window.resize(300, 100);
        window.show();
        // Qt fires a widget's shortcut only while its window is active, so the key presses have to
        // wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        auto* shortcut = new BoundShortcut(*app.container, ShortcutId::refresh, &window);
        QSignalSpy fired(shortcut, &QShortcut::activated);
        // Sent to the field, not the window: the shortcut has to work while the user is typing.
        QTest::keyClick(edit, Qt::Key_F5);
        QCOMPARE(fired.size(), 1);
        QVERIFY(app.container->read(shortcutsProvider).setShortcut(ShortcutId::refresh, QStringLiteral("Ctrl+R")));
        // The count stays at 1, so the old key was given up, and Ctrl+R then brings it to 2. The
        // shortcut object is the same one throughout.
        QTest::keyClick(edit, Qt::Key_F5);
        QCOMPARE(fired.size(), 1);
        QTest::keyClick(edit, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(fired.size(), 2);
    }

    // Every dialog saves on the save keys and closes on the close keys.
    void dialogsSaveAndClose()
    {
        TestApp app;
        // Installed once, before any dialog exists. The dialogs below are never passed to it, so
        // it has to find them by itself.
        installDialogShortcuts(*app.container);
        QWidget window;
        window.resize(400, 300);
        window.show();

        // Opens a dialog with a field and two buttons, and returns the save button through the
        // pointer. The unmarked button comes first, so pressing simply the first button would not
        // pass.
        auto openDialog = [&window](QPushButton** saved) {
            auto* dialog = new QDialog(&window);
            auto* layout = new QVBoxLayout(dialog);
            auto* edit = new QLineEdit(dialog);
            layout->addWidget(edit);
            auto* other = new QPushButton(QStringLiteral("other"), dialog);
            auto* save = new QPushButton(QStringLiteral("save"), dialog);
            // This property is what marks the button the save keys press.
            save->setProperty(saveActionProperty, true);
            layout->addWidget(other);
            layout->addWidget(save);
            *saved = save;
            dialog->open();
            return dialog;
        };

        QPushButton* save = nullptr;
        QDialog* dialog = openDialog(&save);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QSignalSpy pressed(save, &QPushButton::clicked);
        QWidget* edit = dialog->findChild<QLineEdit*>();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pressed.size(), 1);
        // A disabled save button is not pressed.
        save->setEnabled(false);
        // The count stays at 1: the shortcut respects the disabled state as a mouse click would.
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pressed.size(), 1);
        save->setEnabled(true);
        // Rebound: the new keys close; Esc still closes as in every dialog.
        QVERIFY(app.container->read(shortcutsProvider).setShortcut(ShortcutId::closeDialog, QStringLiteral("Ctrl+Q")));
        // Both rebindings happen while the dialog is open, so they must reach dialogs already on
        // screen.
        QVERIFY(app.container->read(shortcutsProvider).setShortcut(ShortcutId::saveForm, QStringLiteral("Alt+S")));
        // The old save keys no longer press anything; only Alt+S raises the count to 2.
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(pressed.size(), 1);
        QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(pressed.size(), 2);
        QSignalSpy rejected(dialog, &QDialog::rejected);
        QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
        // Closing by keys goes through reject, so code listening for a cancelled dialog hears it
        // once.
        QCOMPARE(rejected.size(), 1);
        QVERIFY(!dialog->isVisible());
        // The closed dialog is deleted before the next one opens, so nothing of it can answer the
        // keys below.
        delete dialog;

        // Without a marked button: the button box's accepting button.
        auto* plain = new QDialog(&window);
        auto* layout = new QVBoxLayout(plain);
        auto* field = new QLineEdit(plain);
        layout->addWidget(field);
        // The standard Save button has the accept role, so pressing it makes the box emit
        // accepted. It does not carry the save property.
        auto* box = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, plain);
        layout->addWidget(box);
        // The box only emits its signal; this connection is what closes the dialog as accepted.
        QObject::connect(box, &QDialogButtonBox::accepted, plain, &QDialog::accept);
        plain->open();
        QVERIFY(QTest::qWaitForWindowActive(plain));
        field->setFocus();
        QSignalSpy accepted(plain, &QDialog::accepted);
        // Alt+S, because the rebinding made above still holds in this table.
        QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(accepted.size(), 1);
        delete plain;
    }
};

ZORVEL_TEST_MAIN(ShortcutKeysTest)
#include "tst_shortcut_keys.moc"
