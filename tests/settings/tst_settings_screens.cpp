// The settings screens, driven by keyboard and clicks over the stand-in
// (whose profile says owner or staff): the hub's sections and pages, the
// receipt printer reached from it, the store information form (fields,
// numbers, images), the module switches, the shortcuts page with its
// recorder, and the page "/settings".
#include "core/prefs/module_settings.h"
#include "core/prefs/shortcut_table.h"
#include "core/session/current_user.h"
#include "platform/fakes/fake_image_picker.h"
#include "platform/fakes/fake_printing.h"
#include "platform/fakes/fake_settings_store.h"
#include "platform/plugin_registry.h"
#include "printing/receipt_printer_settings_screen.h"
#include "printing/store_info.h"
#include "settings/module_settings_panel.h"
#include "settings/settings_entry_card.h"
#include "settings/settings_hub_screen.h"
#include "settings/settings_texts.h"
#include "settings/shortcuts_settings_page.h"
#include "settings/store_info_screen.h"
#include "money/money_form_kit.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The screen harness with an image picker and a printing plugin that tests can steer. A test
// builds one on its stack, scripts picker, printing or store() as needed, pushes a page with
// show() and then compares widgets, notifier state and stored values. Where the role matters,
// waitForProfile() comes before the checks that depend on it.
class SettingsHarness : public StandinScreenHarness {
public:
    // The phone number chooses the role: the default signs in as the owner, and the staff tests
    // pass StandinAuth::staffPhone.
    explicit SettingsHarness(const QString& phone = StandinAuth::ownerPhone)
        : StandinScreenHarness(QSize(1024, 700), phone)
    {
        // The registry gets the same object that the member points to, so answer, hold and fail
        // can still be changed after registration and take effect on the next pick.
        picker = new FakeImagePicker;
        net().app.registry.registerPlugin(QString::fromLatin1(PluginName::imagePicker), picker);
        printing = new FakePrinting;
        // One printer is listed before any screen asks, so the receipt printer section has
        // something to load.
        printing->printers = {{QStringLiteral("Receipt-80mm"), true}};
        net().app.registry.registerPlugin(QString::fromLatin1(PluginName::printing), printing);
    }

    // Returns the page with its own type, so a test can build it in the call and still reach its
    // accessors. Events are processed once before returning, so pending show and layout work is
    // handled before the first check.
    template <typename W>
    W* show(W* page)
    {
        navigator()->push(page);
        QCoreApplication::processEvents();
        return page;
    }

    // Waits for the profile (the role) to arrive.
    void waitForProfile()
    {
        QTRY_VERIFY(!container().read(currentUserProvider).state().isLoading());
    }

    // A live reference, not a snapshot: tests fill values before building a screen and read the
    // same object afterwards to see what was written.
    FakeSettingsStore& store() { return *net().app.fakes.settings; }
    StoreInfoNotifier& storeInfo() { return container().read(storeInfoProvider); }

    FakeImagePicker* picker = nullptr;
    FakePrinting* printing = nullptr;
};

// Keeps the order of the entries, so one comparison with a list of titles checks their number,
// their order and their text together.
QStringList entryTitles(const QList<SettingsEntryCard*>& entries)
{
    QStringList titles;
    for (SettingsEntryCard* entry : entries)
        titles << entry->title();
    return titles;
}

// Writes a PNG of one colour and returns its path, for use as the picker's answer. The size is the
// part tests compare later. The file lives as long as dir, so the caller must keep dir until the
// pick has been read.
QString writeImage(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels, so it is filled before saving.
    image.fill(QColor(0x33, 0x66, 0x99));
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

// Tests that need a screen build their own SettingsHarness, so stored values, the role and the
// picker's call count do not carry over from one test to the next and the order of the slots does
// not matter.
class SettingsScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The profile is awaited before the hub is built, so the owner's list is there from the start.
    // Its positions are used as indices in other tests too: 0 modules, 1 invoice, 2 receipt
    // printer, 3 shortcuts.
    void ownerSeesFourSections()
    {
        SettingsHarness h;
        h.waitForProfile();
        auto* hub = h.show(new SettingsHubScreen(h.container()));
        QCOMPARE(entryTitles(hub->entries()),
                 (QStringList{SettingsText::modules, SettingsText::invoice, SettingsText::receiptPrinter,
                              SettingsText::shortcuts}));
        QVERIFY(hub->entries().first()->isSelected());
        QCOMPARE(hub->shownSection(), SettingsText::modules);
        QVERIFY(hub->findChild<ModuleSettingsPanel*>());
        // Each entry by keyboard shows its page; coming back builds it anew.
        hub->entries()[1]->setFocus();
        // This entry is opened with Space and the shortcuts entry below with Return, so both
        // activation keys are covered.
        QTest::keyClick(hub->entries()[1], Qt::Key_Space);
        QCOMPARE(hub->shownSection(), SettingsText::invoice);
        QVERIFY(hub->findChild<StoreInfoScreen*>());
        QVERIFY(!hub->entries()[0]->isSelected());
        QVERIFY(hub->entries()[1]->isSelected());
        hub->entries()[3]->setFocus();
        QTest::keyClick(hub->entries()[3], Qt::Key_Return);
        QCOMPARE(hub->shownSection(), SettingsText::shortcuts);
        // The section title changes at once, but the old page may be removed a moment later, so
        // its absence is waited for.
        QTRY_VERIFY(!hub->findChild<StoreInfoScreen*>());
        QVERIFY(hub->findChild<ShortcutsSettingsPage*>());
        h.saveShot(QStringLiteral("settings_hub_shortcuts"));
    }

    // A subtitle longer than four lines is cut with an ellipsis; a short one is whole.
    void longSubtitleIsCut()
    {
        QString words;
        // The phrase has 16 characters with its spaces, so 60 repeats give 960. The card gets the
        // trimmed copy of 959, while words keeps its full length for the comparison below.
        for (int i = 0; i < 60; ++i)
            words += QStringLiteral("تنظیمات فروشگاه ");
        SettingsEntryCard card(SettingsGlyph::Modules, SettingsColor::indigo, SettingsText::modules, words.trimmed(), {});
        // The size is set before showing, because the width decides how the subtitle wraps and so
        // where it is cut. The events processed next let the layout give the label its real width.
        card.resize(300, 200);
        card.show();
        QCoreApplication::processEvents();
        QLabel* shown = card.subtitleLabel();
        QVERIFY(shown->text().endsWith(QChar(0x2026)));
        // Half of 960 is 480, so the visible text must be shorter than that. An ellipsis merely
        // added to the whole text would fail here.
        QVERIFY(shown->text().size() < words.size() / 2);
        // Integer division turns the height into whole lines: with a line spacing of 20, heights
        // from 80 to 99 give 4 and 100 gives 5.
        const int lines = shown->heightForWidth(shown->width()) / shown->fontMetrics().lineSpacing();
        QVERIFY2(lines <= 4, qPrintable(QString::number(lines)));
        SettingsEntryCard plain(SettingsGlyph::Modules, SettingsColor::indigo, SettingsText::modules,
                                SettingsText::modulesSubtitle, {});
        plain.resize(300, 200);
        plain.show();
        QCoreApplication::processEvents();
        // Exact equality shows that a subtitle which fits is neither cut nor given an ellipsis.
        QCOMPARE(plain.subtitleLabel()->text(), SettingsText::modulesSubtitle);
    }

    // The hub is shown before the profile has arrived, unlike in the owner's test, so the same
    // list is checked during loading and after it. The receipt printer, at position 2 for an
    // owner, is at position 0 here and is therefore the section shown first.
    void staffSeesTwoSections()
    {
        SettingsHarness h(StandinAuth::staffPhone);
        auto* hub = h.show(new SettingsHubScreen(h.container()));
        // While the profile loads the user counts as staff.
        QCOMPARE(entryTitles(hub->entries()), (QStringList{SettingsText::receiptPrinter, SettingsText::shortcuts}));
        h.waitForProfile();
        QCOMPARE(entryTitles(hub->entries()), (QStringList{SettingsText::receiptPrinter, SettingsText::shortcuts}));
        QVERIFY(hub->entries().first()->isSelected());
        QCOMPARE(hub->shownSection(), SettingsText::receiptPrinter);
        QVERIFY(!hub->findChild<ModuleSettingsPanel*>());
        QVERIFY(!hub->findChild<StoreInfoScreen*>());
    }

    // The receipt printer section from the hub: its test page goes to the printer.
    void receiptPrinterFromTheHub()
    {
        SettingsHarness h;
        h.waitForProfile();
        auto* hub = h.show(new SettingsHubScreen(h.container()));
        QTest::mouseClick(hub->entries()[2], Qt::LeftButton);
        auto* printer = hub->findChild<ReceiptPrinterSettingsScreen*>();
        QVERIFY(printer);
        // The printers are loaded asynchronously, so the test button is pressed after that has
        // ended.
        QTRY_VERIFY(!printer->printersLoading());
        QTest::mouseClick(printer->testButton(), Qt::LeftButton);
        QTRY_VERIFY(printer->testButton()->isEnabled());
        // The page may be printed through the dialog or directly. Adding both lists accepts either
        // way but still demands exactly one job.
        QTRY_COMPARE(h.printing->dialogJobs.size() + h.printing->jobs.size(), 1);
    }

    // An owner whose selection is past the end of the list once it shrinks.
    void selectionPastTheEnd()
    {
        SettingsHarness h;
        h.waitForProfile();
        auto* hub = h.show(new SettingsHubScreen(h.container()));
        // Position 3 is the last of the owner's four entries and has no counterpart in the staff
        // list of two.
        hub->select(3);
        QCOMPARE(hub->shownSection(), SettingsText::shortcuts);
        // The profile loads again, now as staff.
        const QJsonObject user{{QStringLiteral("_id"), QStringLiteral("staff-1")},
                               {QStringLiteral("phone"), StandinAuth::staffPhone},
                               {QStringLiteral("is_staff"), true},
                               {QStringLiteral("permissions"), QJsonArray()}};
        // The reply is queued before the provider is invalidated, so the reload that follows
        // receives the staff profile. The count of 1 limits it to a single request.
        h.standin().scriptNext(QStringLiteral("/user/profile"), 1,
                               StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                                              {QStringLiteral("user"), user}}));
        h.container().invalidate(currentUserProvider);
        QTRY_COMPARE(hub->entries().size(), 2);
        // The position is kept at 3, not clamped to 1. With no entry there, the hub shows the
        // first section and marks no entry as selected, as the checks below confirm.
        QCOMPARE(hub->selectedPosition(), 3);
        QCOMPARE(hub->shownSection(), SettingsText::receiptPrinter);
        for (SettingsEntryCard* entry : hub->entries())
            QVERIFY(!entry->isSelected());
    }

    void storeInformationForm()
    {
        SettingsHarness h;
        // The values are stored before the screen is built, so the form has to show them as its
        // initial text.
        h.store().values.insert(QStringLiteral("storeName"), QStringLiteral("فروشگاه نمونه"));
        h.store().values.insert(QStringLiteral("footer"), QStringLiteral("با تشکر"));
        auto* screen = h.show(new StoreInfoScreen(h.container()));
        QCOMPARE(screen->field(QStringLiteral("storeName"))->edit()->text(), QStringLiteral("فروشگاه نمونه"));
        QCOMPARE(screen->footerEdit()->toPlainText(), QStringLiteral("با تشکر"));

        // Each keystroke is stored at once.
        QLineEdit* name = screen->field(QStringLiteral("storeName"))->edit();
        name->setFocus();
        // With everything selected, the first typed letter replaces the old name; otherwise the
        // new text would be mixed into it.
        name->selectAll();
        TestInput::typeText(name, QStringLiteral("گلسار"));
        // Notifier and store are both checked without waiting, so one keystroke must have updated
        // the two by the time it returns.
        QCOMPARE(h.storeInfo().state().storeName, QStringLiteral("گلسار"));
        QCOMPARE(h.store().values.value(QStringLiteral("storeName")).toString(), QStringLiteral("گلسار"));
        QLineEdit* insta = screen->field(QStringLiteral("instagram"))->edit();
        insta->setFocus();
        // QTest::keyClicks sends characters as Latin-1, which is enough for this handle; the
        // Persian texts go through TestInput::typeText.
        QTest::keyClicks(insta, QStringLiteral("golsar.shop"));
        QCOMPARE(h.store().values.value(QStringLiteral("instagram")).toString(), QStringLiteral("golsar.shop"));
        screen->footerEdit()->setFocus();
        // End moves the cursor behind the existing text, so that the "!" is appended wherever the
        // cursor stood before.
        QTest::keyClick(screen->footerEdit(), Qt::Key_End);
        TestInput::typeText(screen->footerEdit(), QStringLiteral("!"));
        QCOMPARE(h.store().values.value(QStringLiteral("footer")).toString(), QStringLiteral("با تشکر!"));

        // A change made elsewhere shows in the form.
        h.storeInfo().setStoreField(QStringLiteral("address"), QStringLiteral("رشت"));
        // The new address came through the notifier and not through typing, so this passes only if
        // the form follows the notifier's state.
        QCOMPARE(screen->field(QStringLiteral("address"))->edit()->text(), QStringLiteral("رشت"));
    }

    // The rows describe the rule from both sides: a number passes with exactly eleven digits, the
    // first of them zero, in Latin or Persian script. The error column is true where a message is
    // expected.
    void phoneNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("error");
        QTest::newRow("ten digits") << QStringLiteral("0131234567") << true;
        QTest::newRow("eleven digits from 0") << QStringLiteral("09121234567") << false;
        QTest::newRow("eleven Persian digits") << QStringLiteral("۰۹۱۲۱۲۳۴۵۶۷") << false;
        QTest::newRow("eleven digits from 9") << QStringLiteral("91212345678") << true;
        // Eleven characters but ten digits: a check of the length alone would let this one
        // through.
        QTest::newRow("with a hyphen") << QStringLiteral("0131-234567") << true;
        QTest::newRow("twelve digits") << QStringLiteral("091212345678") << true;
    }

    void phoneNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, error);
        // validateStorePhone returns an empty optional for a valid number. A mismatch ends the
        // test here, so the dereference below is reached only when there is a message to read.
        QCOMPARE(validateStorePhone(typed).has_value(), error);
        if (error)
            QCOMPARE(*validateStorePhone(typed), SettingsText::phoneInvalid);
    }

    // The phone field shows the error under it and stores what was typed.
    void phoneFieldShowsTheError()
    {
        // An empty number is valid, which is why clearing the field at the end of the loop must
        // remove the error.
        QVERIFY(!validateStorePhone(QString()));
        SettingsHarness h;
        auto* screen = h.show(new StoreInfoScreen(h.container()));
        for (const QString& key : {QStringLiteral("phone"), QStringLiteral("mobile")}) {
            MoneyField* phone = screen->field(key);
            phone->edit()->setFocus();
            TestInput::typeText(phone->edit(), QStringLiteral("0131234567"));
            QCOMPARE(phone->error().value_or(QString()), SettingsText::phoneInvalid);
            // Validation does not hold back the write: the ten digits are stored although the
            // field shows an error.
            QCOMPARE(h.store().values.value(key).toString(), QStringLiteral("0131234567"));
            // One more digit completes the number: 0131234567 becomes 01312345678, eleven digits
            // from 0, and the error goes.
            TestInput::typeText(phone->edit(), QStringLiteral("8"));
            QVERIFY(!phone->error());
            QCOMPARE(h.store().values.value(key).toString(), QStringLiteral("01312345678"));
            // Emptied: no error.
            phone->edit()->selectAll();
            QTest::keyClick(phone->edit(), Qt::Key_Backspace);
            QVERIFY(!phone->error());
            // A missing key and a stored empty string both read as an empty string here, so this
            // check accepts either.
            QCOMPARE(h.store().values.value(key).toString(), QString());
        }
    }

    // Takes the logo through a cancelled, a successful and a failing pick and then a deletion,
    // before the stamp gets its turn. The picker is shared and its call count runs on, so the
    // expected counts depend on the order of these steps.
    void logoAndStamp()
    {
        SettingsHarness h;
        QTemporaryDir dir;
        auto* screen = h.show(new StoreInfoScreen(h.container()));
        StoreImageBox* logo = screen->logoBox();
        QVERIFY(!logo->hasImage());
        QVERIFY(logo->pickButton()->isVisible());

        // Cancelled: nothing changes, the box is free again.
        QTest::mouseClick(logo->pickButton(), Qt::LeftButton);
        // No answer has been given to the picker yet, which makes this first pick count as
        // cancelled.
        QTRY_VERIFY(!logo->isBusy());
        QCOMPARE(h.picker->calls, 1);
        QCOMPARE(h.storeInfo().state().logoBase64, QString());

        // Picked: stored and shown; two quick presses open one dialog.
        h.picker->answer = writeImage(dir, QStringLiteral("logo.png"), QSize(80, 40));
        // While held, the picker does not answer until release(), which keeps the box busy long
        // enough for a second press.
        h.picker->hold = true;
        logo->pickButton()->setFocus();
        QTest::keyClick(logo->pickButton(), Qt::Key_Space);
        // Checked without waiting: the box must be busy as soon as the first press returns, or the
        // second one could open another dialog.
        QVERIFY(logo->isBusy());
        QTest::keyClick(logo->pickButton(), Qt::Key_Space);
        // One call from the cancelled pick and one from the two presses together; 3 would mean
        // that the second press got through.
        QCOMPARE(h.picker->calls, 2);
        h.picker->release();
        QTRY_VERIFY(!logo->isBusy());
        QVERIFY(logo->hasImage());
        // The box holds the picture at its original 80 by 40, whatever size it is drawn at.
        QCOMPARE(logo->image().size(), QSize(80, 40));
        QVERIFY(!h.storeInfo().state().logoBase64.isEmpty());
        QCOMPARE(h.store().values.value(QStringLiteral("logoBase64")).toString(), h.storeInfo().state().logoBase64);
        QVERIFY(logo->editButton()->isVisible());
        QVERIFY(!logo->pickButton()->isVisible());

        // A failing picker: a snack bar, the image unchanged.
        h.picker->hold = false;
        // The earlier answer is still set, so the failure has to take precedence over a usable
        // path. The pick now starts from the edit button, which has replaced the pick button.
        h.picker->fail = true;
        const QString before = h.storeInfo().state().logoBase64;
        QTest::mouseClick(logo->editButton(), Qt::LeftButton);
        QTRY_VERIFY(!logo->isBusy());
        QCOMPARE(h.takeSnackTexts(), QStringList{SettingsText::pickFailed});
        QCOMPARE(h.storeInfo().state().logoBase64, before);

        // Deleting empties the box at once and stores "".
        QTest::mouseClick(logo->deleteButton(), Qt::LeftButton);
        QVERIFY(!logo->hasImage());
        QCOMPARE(h.store().values.value(QStringLiteral("logoBase64")).toString(), QString());

        // The stamp is its own.
        h.picker->fail = false;
        h.picker->answer = writeImage(dir, QStringLiteral("stamp.png"), QSize(60, 60));
        QTest::mouseClick(screen->stampBox()->pickButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->stampBox()->hasImage());
        // The logo was deleted above, so a stamp written to the wrong place would make it appear
        // here.
        QVERIFY(!logo->hasImage());
        QVERIFY(!h.storeInfo().state().stampBase64.isEmpty());
        h.saveShot(QStringLiteral("settings_store_info"));
    }

    // The panel is shown without the hub and without waiting for the profile, so the switches are
    // tested apart from the role. A change is looked for in three places: the switch, the stored
    // value and the notifier's state.
    void moduleSwitches()
    {
        SettingsHarness h;
        auto* panel = h.show(new ModuleSettingsPanel(h.container()));
        QVERIFY(!panel->brandsSwitch()->isChecked());
        QVERIFY(!panel->categoriesSwitch()->isChecked());
        panel->brandsSwitch()->setFocus();
        QTest::keyClick(panel->brandsSwitch(), Qt::Key_Space);
        QVERIFY(panel->brandsSwitch()->isChecked());
        QCOMPARE(h.store().values.value(QStringLiteral("module_brand")).toBool(), true);
        QVERIFY(h.container().read(moduleSettingsProvider).state().showBrands);
        // A failed write leaves the switch where it was.
        h.store().failWrites = true;
        QTest::mouseClick(panel->categoriesSwitch(), Qt::LeftButton);
        // The switch has to follow the notifier's state and not the click itself, or it would now
        // show a value that was never stored.
        QVERIFY(!panel->categoriesSwitch()->isChecked());
        QVERIFY(!h.container().read(moduleSettingsProvider).state().showCategories);
    }

    // One harness serves the whole sequence: record, refuse, cancel, restore. The new keys saved
    // in the first part are what the last part restores.
    void shortcutsPage()
    {
        SettingsHarness h;
        auto* page = h.show(new ShortcutsSettingsPage(h.container()));
        ShortcutsNotifier& table = h.container().read(shortcutsProvider);
        for (const ShortcutBinding& binding : defaultShortcuts()) {
            QCOMPARE(page->keyChip(binding.id)->text(), binding.defaultKeys);
            QVERIFY(page->editButton(binding.id));
            // A shortcut that still has its default keys offers no restore button, so a null
            // pointer is expected for every row at first.
            QVERIFY(!page->restoreButton(binding.id));
        }

        // Recorded anew by keyboard: modifiers alone record nothing.
        page->editButton(ShortcutId::newRecord)->setFocus();
        QTest::keyClick(page->editButton(ShortcutId::newRecord), Qt::Key_Space);
        // The dialog opens asynchronously, and recorder() is null until then, so the pointer is
        // tested before it is used.
        QTRY_VERIFY(page->recorder() && page->recorder()->isVisible());
        ShortcutRecorderDialog* recorder = page->recorder();
        QTRY_VERIFY(recorder->box()->hasFocus());
        // A press without a release, as when Shift is held down while the main key is still to
        // come.
        QTest::keyPress(recorder->box(), Qt::Key_Shift, Qt::ShiftModifier);
        QVERIFY(!recorder->saveButton()->isEnabled());
        // Keys of other shortcuts are recorded, not acted on.
        QTest::keyClick(recorder->box(), Qt::Key_S, Qt::ControlModifier);
        // The combination is taken although it may belong to another shortcut; a clash is judged
        // on saving, not while recording.
        QCOMPARE(recorder->combination().value_or(QString()), QStringLiteral("Ctrl+S"));
        QVERIFY(recorder->isVisible());
        // A later combination replaces the earlier one, so a slip can be corrected without
        // reopening the dialog.
        QTest::keyClick(recorder->box(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(recorder->combination().value_or(QString()), QStringLiteral("Ctrl+Shift+A"));
        QVERIFY(recorder->saveButton()->isEnabled());
        h.saveShot(QStringLiteral("settings_shortcut_recorder"), recorder);
        QTest::mouseClick(recorder->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(page->keyChip(ShortcutId::newRecord)->text(), QStringLiteral("Ctrl+Shift+A"));
        QCOMPARE(h.store().values.value(QStringLiteral("shortcut_new_record")).toString(),
                 QStringLiteral("Ctrl+Shift+A"));
        QVERIFY(page->restoreButton(ShortcutId::newRecord));
        QCOMPARE(page->restoreButton(ShortcutId::newRecord)->toolTip(), QStringLiteral("بازگشت به پیش‌فرض (Ctrl+N)"));

        // Another shortcut's keys are refused with a message.
        QTRY_VERIFY(!page->recorder());
        QTest::mouseClick(page->editButton(ShortcutId::refresh), Qt::LeftButton);
        // The wait above for recorder() to become null matters here: with the first dialog still
        // present, this condition could be met by the wrong one.
        QTRY_VERIFY(page->recorder() && page->recorder()->isVisible());
        QTRY_VERIFY(page->recorder()->box()->hasFocus());
        QTest::keyClick(page->recorder()->box(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(page->recorder()->combination().value_or(QString()), QStringLiteral("Ctrl+W"));
        QTest::mouseClick(page->recorder()->saveButton(), Qt::LeftButton);
        // A refused save closes the dialog as well: the next part waits for recorder() to be null
        // without pressing Cancel.
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(),
                 QStringList{shortcutTakenText(QStringLiteral("Ctrl+W"), QStringLiteral("بستن تب فعلی"))});
        QCOMPARE(table.keysOf(ShortcutId::refresh), QStringLiteral("F5"));

        // Cancelled: nothing changes.
        QTRY_VERIFY(!page->recorder());
        QTest::mouseClick(page->editButton(ShortcutId::refresh), Qt::LeftButton);
        QTRY_VERIFY(page->recorder() && page->recorder()->isVisible());
        QTRY_VERIFY(page->recorder()->box()->hasFocus());
        QTest::keyClick(page->recorder()->box(), Qt::Key_F6);
        QTest::mouseClick(page->recorder()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->recorder());
        QCOMPARE(table.keysOf(ShortcutId::refresh), QStringLiteral("F5"));
        // Nothing may be stored under this key, neither by the refused save nor by the cancelled
        // recording.
        QVERIFY(!h.store().values.contains(QStringLiteral("shortcut_refresh")));

        // Restored by keyboard: the entry goes, the button too; the focus
        // stays on the row.
        page->restoreButton(ShortcutId::newRecord)->setFocus();
        QTest::keyClick(page->restoreButton(ShortcutId::newRecord), Qt::Key_Space);
        QTRY_VERIFY(!page->restoreButton(ShortcutId::newRecord));
        QCOMPARE(page->keyChip(ShortcutId::newRecord)->text(), QStringLiteral("Ctrl+N"));
        // Restoring removes the stored entry instead of writing the default keys into it.
        QVERIFY(!h.store().values.contains(QStringLiteral("shortcut_new_record")));
        // The button that had the focus is gone, so the focus must have moved to its neighbour.
        // Asking the window for its focus widget works even when the window is not the active one.
        QCOMPARE(page->window()->focusWidget(), page->editButton(ShortcutId::newRecord));
    }

    // This page differs from the hub in two ways: it has two entries for an owner, and an entry
    // opens as a new page on the navigator instead of beside the list.
    void settingsRoutePage()
    {
        SettingsHarness h;
        // Holding the profile back for half a second leaves time to look at the page in its
        // loading state.
        h.standin().delayNext(QStringLiteral("/user/profile"), 1, std::chrono::milliseconds(500));
        auto* page = h.show(new SettingsPage(h.container()));
        // Until the profile says owner, there is nothing to show.
        QVERIFY(page->emptyText());
        QCOMPARE(page->emptyText()->text(), SettingsText::nothingToShow);
        h.waitForProfile();
        QTRY_COMPARE(page->entries().size(), 2);
        QVERIFY(!page->emptyText());
        h.saveShot(QStringLiteral("settings_route_page"));
        page->entries()[1]->setFocus();
        QTest::keyClick(page->entries()[1], Qt::Key_Return);
        QTRY_VERIFY(h.navigator()->top() != page);
        QVERIFY(h.navigator()->top()->findChild<StoreInfoScreen*>());
        // Going back makes the first page the top one again, so that its other entry can be
        // clicked.
        h.navigator()->pop();
        QTest::mouseClick(page->entries()[0], Qt::LeftButton);
        // The page with the entries contains no module panel itself, so this waits until the new
        // page is on top.
        QTRY_VERIFY(h.navigator()->top()->findChild<ModuleSettingsPanel*>());
    }

    // Staff get no entries here, although the hub gives them two sections. The profile is awaited
    // first, so the empty page is the final result and not the loading state.
    void settingsRoutePageForStaff()
    {
        SettingsHarness h(StandinAuth::staffPhone);
        auto* page = h.show(new SettingsPage(h.container()));
        h.waitForProfile();
        QCOMPARE(page->entries().size(), 0);
        QVERIFY(page->emptyText());
    }
};

// The moc file included below is needed because the Q_OBJECT class is defined in a .cpp file, and
// it has to come after the class.
ZORVEL_TEST_MAIN(SettingsScreensTest)
#include "tst_settings_screens.moc"
