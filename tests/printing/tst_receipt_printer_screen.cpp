// The receipt printer settings screen, driven by keyboard and clicks: the
// printer list (default and missing printers), the silent switch, the copies,
// the roll width, the text size, the round trip through the settings store
// and the test print with its failure message.
#include "platform/fakes/fake_printing.h"
#include "platform/fakes/fake_settings_store.h"
#include "platform/plugin_registry.h"
#include "printing/receipt_printer_settings_screen.h"
#include "printing/receipt_settings.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Gives each test its own app and a recording FakePrinting that the test can still reach through
// `printing`. Two printers are listed and the second is the default, so a test sees a plain entry
// as well as one with the default suffix. Tests may change the fake after show(); the screen sees
// a changed list at its next listing.
class PrinterHarness : public StandinScreenHarness {
public:
    PrinterHarness() : StandinScreenHarness(QSize(1024, 700))
    {
        printing = new FakePrinting;
        printing->printers = {{QStringLiteral("Office"), false}, {QStringLiteral("Receipt-80mm"), true}};
        // Registered before show(), so that the screen's listing and jobs reach the same object
        // the tests inspect.
        net().app.registry.registerPlugin(QString::fromLatin1(PluginName::printing), printing);
    }

    // Pushes the screen and handles the pending events once. Settings the screen should open with
    // must be made before this call. Tests that need the finished printer list also wait on
    // printersLoading().
    ReceiptPrinterSettingsScreen* show()
    {
        auto* screen = new ReceiptPrinterSettingsScreen(container());
        navigator()->push(screen);
        QCoreApplication::processEvents();
        return screen;
    }

    ReceiptPrinterSettingsNotifier& settings() { return container().read(receiptPrinterSettingsProvider); }
    FakeSettingsStore& store() { return *net().app.fakes.settings; }

    FakePrinting* printing = nullptr;
};

// Reads the shown texts in box order, so a comparison covers the suffixes and the position as well
// as the names.
QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

} // namespace

// Every test builds its own PrinterHarness, so no stored setting, job or message carries over and
// the tests can run alone or in any order.
class ReceiptPrinterScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printerList()
    {
        PrinterHarness h;
        // Neither fake printer has this name, which makes the screen add a fourth entry for the
        // saved but missing printer.
        h.settings().setPrinter(QStringLiteral("Removed"));
        auto* screen = h.show();
        QTRY_VERIFY(!screen->printersLoading());
        QCOMPARE(items(screen->printerBox()),
                 (QStringList{QStringLiteral("هنگام چاپ از من بپرس (پنجرهٔ ویندوز)"), QStringLiteral("Office"),
                              QStringLiteral("Receipt-80mm (پیش‌فرض)"), QStringLiteral("Removed (در دسترس نیست)")}));
        // Index 0 is "ask each time", 1 and 2 are the listed printers, and 3 is the missing one,
        // which stays selected instead of falling back to 0.
        QCOMPARE(screen->printerBox()->currentIndex(), 3);
        // Choosing a listed printer by keyboard.
        screen->printerBox()->setFocus();
        // Up moves from 3 to 2. The name saved is the bare printer name, without the default
        // suffix shown in the box.
        QTest::keyClick(screen->printerBox(), Qt::Key_Up);
        QCOMPARE(h.settings().state().printerName, QStringLiteral("Receipt-80mm"));
        // The missing printer's entry exists only while it is the choice, so four entries become
        // three.
        QCOMPARE(items(screen->printerBox()).size(), 3);
        // A new listing shows a printer added since.
        h.printing->printers.append({QStringLiteral("Kitchen"), false});
        screen->refreshButton()->setFocus();
        QTest::keyClick(screen->refreshButton(), Qt::Key_Space);
        QTRY_COMPARE(items(screen->printerBox()).size(), 4);
        // One listing on opening and one for the refresh button. Choosing another printer must not
        // ask for the list again.
        QCOMPARE(h.printing->listCalls, 2);
    }

    void silentSwitchFollowsThePrinter()
    {
        PrinterHarness h;
        auto* screen = h.show();
        QVERIFY(!screen->silentSwitch()->isEnabled());
        QCOMPARE(screen->silentSubtitle()->text(), QStringLiteral("اول یک چاپگر انتخاب کنید"));
        QVERIFY(!screen->copiesNote()->isHidden());
        screen->printerBox()->setFocus();
        // Down moves from index 0 to 1.
        QTest::keyClick(screen->printerBox(), Qt::Key_Down);   // Office
        QCOMPARE(h.settings().state().printerName, QStringLiteral("Office"));
        QVERIFY(screen->silentSwitch()->isEnabled());
        QCOMPARE(screen->silentSubtitle()->text(), QStringLiteral("رسید بلافاصله روی چاپگر انتخاب‌شده چاپ می‌شود"));
        // The copies note goes as soon as a printer is chosen, while silent is still off.
        QVERIFY(screen->copiesNote()->isHidden());
        screen->silentSwitch()->setFocus();
        QTest::keyClick(screen->silentSwitch(), Qt::Key_Space);
        QVERIFY(h.settings().state().silent);
        // Back to "ask each time": silent goes off and the switch is disabled.
        screen->printerBox()->setFocus();
        // Home selects index 0, which is saved as an empty name and not as the entry's text.
        QTest::keyClick(screen->printerBox(), Qt::Key_Home);
        QCOMPARE(h.settings().state().printerName, QString());
        QVERIFY(!h.settings().state().silent);
        QVERIFY(!screen->silentSwitch()->isChecked());
        QVERIFY(!screen->silentSwitch()->isEnabled());
        QVERIFY(!screen->copiesNote()->isHidden());
    }

    void copiesStayBetweenOneAndFive()
    {
        PrinterHarness h;
        auto* screen = h.show();
        QVERIFY(!screen->minusButton()->isEnabled());
        // Copies start at 1, so four clicks give 5, the upper limit, where the plus button is
        // disabled.
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(screen->plusButton(), Qt::LeftButton);
        QCOMPARE(screen->copiesLabel()->text(), QStringLiteral("5"));
        QCOMPARE(h.settings().state().copies, 5);
        QVERIFY(!screen->plusButton()->isEnabled());
        QVERIFY(screen->minusButton()->isEnabled());
        QTest::mouseClick(screen->minusButton(), Qt::LeftButton);
        // Read from the store and not from the state, to show that a click is written through: 5 -
        // 1 = 4.
        QCOMPARE(h.store().values.value(QStringLiteral("receipt_copies")).toInt(), 4);
    }

    void paperAndTextSize()
    {
        PrinterHarness h;
        auto* screen = h.show();
        // isVisibleTo(screen) tells whether the field would show along with the screen, so the
        // check doesn't depend on the window itself being visible.
        QVERIFY(!screen->customWidthField()->isVisibleTo(screen));
        QVERIFY(screen->paperChips()->chip(int(ReceiptPaper::mm80))->isChecked());
        screen->paperChips()->chip(int(ReceiptPaper::custom))->setFocus();
        QTest::keyClick(screen->paperChips()->chip(int(ReceiptPaper::custom)), Qt::Key_Space);
        QCOMPARE(h.settings().state().paper, ReceiptPaper::custom);
        QVERIFY(screen->customWidthField()->isVisibleTo(screen));
        QCOMPARE(screen->customWidthField()->text(), QStringLiteral("72"));
        QLineEdit* field = screen->customWidthField();
        field->setFocus();
        field->selectAll();
        // Typed in Persian digits. 35 lies below the 40 mm minimum, so the state takes 40 while
        // the field keeps what was typed; rewriting the text would disturb someone halfway through
        // a number.
        TestInput::typeText(field, QStringLiteral("۳۵"));
        QCOMPARE(field->text(), QStringLiteral("۳۵"));
        QCOMPARE(h.settings().state().customWidthMm, 40.0);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString());
        // An empty field is no width, so the last valid one stays.
        QCOMPARE(h.settings().state().customWidthMm, 40.0);
        // Letters never get into the field.
        TestInput::typeText(field, QStringLiteral("ab"));
        QCOMPARE(field->text(), QString());
        QTest::mouseClick(screen->paperChips()->chip(int(ReceiptPaper::mm58)), Qt::LeftButton);
        QVERIFY(!screen->customWidthField()->isVisibleTo(screen));
        // Changing to a fixed width hides the custom width but doesn't reset it.
        QCOMPARE(h.settings().state().customWidthMm, 40.0);
        QTest::mouseClick(screen->fontChips()->chip(int(ReceiptFontSize::large)), Qt::LeftButton);
        QVERIFY(screen->fontChips()->chip(int(ReceiptFontSize::large))->isChecked());
        QVERIFY(!screen->fontChips()->chip(int(ReceiptFontSize::medium))->isChecked());
        // What the screen stored is what a new start reads.
        QCOMPARE(loadReceiptSettings(h.store()), h.settings().state());
        // Choices are stored as the enum's number: large is 2, and 58 mm paper is 1.
        QCOMPARE(h.store().values.value(QStringLiteral("receipt_font")).toInt(), 2);
        QCOMPARE(h.store().values.value(QStringLiteral("receipt_paper")).toInt(), 1);
    }

    void storedWidthFillsTheField()
    {
        PrinterHarness h;
        // Written straight to the store before the settings are first read, as if left by an
        // earlier run. Paper 2 is custom, and 64.0 must show without decimals.
        h.store().values.insert(QStringLiteral("receipt_paper"), 2);
        h.store().values.insert(QStringLiteral("receipt_custom_width"), 64.0);
        auto* screen = h.show();
        QCOMPARE(screen->customWidthField()->text(), QStringLiteral("64"));
        QVERIFY(screen->paperChips()->chip(int(ReceiptPaper::custom))->isChecked());
    }

    void testPrint()
    {
        PrinterHarness h;
        h.settings().setPrinter(QStringLiteral("Receipt-80mm"));
        // Silent printing to a listed printer sends direct jobs, which makes the two copies
        // countable below. The printer is set first because silent depends on having one.
        h.settings().setSilent(true);
        h.settings().setCopies(2);
        auto* screen = h.show();
        QTest::mouseClick(screen->testButton(), Qt::LeftButton);
        // The button being enabled again is taken as the end of the print run.
        QTRY_VERIFY(screen->testButton()->isEnabled());
        QCOMPARE(h.takeSnackTexts(), QStringList());
        QCOMPARE(h.printing->jobs.size(), 2);
        QCOMPARE(h.printing->jobs.first().title, QStringLiteral("receipt-test"));
        QVERIFY(h.takeSnacks().isEmpty());

        // The fake counts jobs from the start of the test. Two are already recorded, so number 3
        // is the first copy of the next run.
        h.printing->refuseJob = 3;
        screen->testButton()->setFocus();
        QTest::keyClick(screen->testButton(), Qt::Key_Space);
        QTRY_VERIFY(screen->testButton()->isEnabled());
        const QList<ScreenHarness::Snack> snacks = h.takeSnacks();
        // One message for the run, although two copies were asked for.
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().text, QStringLiteral("خطا در چاپ آزمایشی: ارسال به چاپگر ناموفق بود"));
        QCOMPARE(snacks.first().color, QColor(0xF4, 0x43, 0x36));
    }

    void looksRight()
    {
        PrinterHarness h;
        h.settings().setPrinter(QStringLiteral("Receipt-80mm"));
        // Custom paper brings the width field into the picture, and the wait below keeps the
        // loading state out of it.
        h.settings().setPaper(ReceiptPaper::custom);
        auto* screen = h.show();
        QTRY_VERIFY(!screen->printersLoading());
        QVERIFY(h.saveShot(QStringLiteral("receipt_printer_settings")));
    }
};

ZORVEL_TEST_MAIN(ReceiptPrinterScreenTest)
#include "tst_receipt_printer_screen.moc"
