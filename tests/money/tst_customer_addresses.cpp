// Customer delivery addresses: the record with its line and title texts, the
// list answer (with the legacy address), the address sheet's states and
// marks, choosing and adding an address, the form's checks and digits, and
// the default rule of a new address (forced only when the loaded list holds
// no address of its own, never while it is loading or has failed).
#include "money/customer_address.h"
#include "money/customer_address_form.h"
#include "money/customer_address_panel.h"
#include "resources/toggle_switch.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_pickers.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_server.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

// Qt Test stores table cells as QVariant, so types used in addColumn and QFETCH are declared here.
// The macro specialises a Qt template and therefore stays outside the anonymous namespace.
Q_DECLARE_METATYPE(CustomerAddress)
Q_DECLARE_METATYPE(AsyncValue<QList<CustomerAddress>>)

namespace {

using Addresses = AsyncValue<QList<CustomerAddress>>;

// Goes through fromJson, so the tests get records read the way a JSON answer is, and a key left
// out takes whatever fromJson gives for a missing field.
CustomerAddress address(std::initializer_list<std::pair<const char*, QJsonValue>> fields)
{
    QJsonObject json;
    for (const auto& [key, value] : fields)
        json.insert(QLatin1String(key), value);
    return CustomerAddress::fromJson(json);
}

QString customerId(StandinServer& server, int index)
{
    return server.resources().collection(u"/customer"_qs).records().at(index).value(u"_id").toString();
}

// Looks for a visible T up to 300 times with 10 ms between, about 3 seconds, and returns nullptr
// if none appears. qWait keeps the event loop running, without which a sheet opened by a coroutine
// could not make progress. With several visible matches the first one found wins.
template <typename T>
T* waitForWidget()
{
    for (int i = 0; i < 300; ++i) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (T* found : top->findChildren<T*>()) {
                if (found->isVisible())
                    return found;
            }
        }
        QTest::qWait(10);
    }
    return nullptr;
}

// The address sheet opened over the harness window, and what it closed with.
struct SheetRun {
    // Starts the coroutine, then waits for the panel it opens. The panel stays null if none shows
    // up in time, so a test that uses it straight away checks it first.
    SheetRun(StandinScreenHarness& h, const QString& customer, std::optional<QString> selected = std::nullopt)
    {
        task.emplace(run(h.window(), customer, std::move(selected)));
        panel = waitForWidget<CustomerAddressesPanel>();
    }
    // The strings are taken by value because the coroutine outlives the call that started it;
    // references to the caller's strings could dangle once it is suspended.
    QCoro::Task<void> run(QWidget* window, QString customer, std::optional<QString> selected)
    {
        // Suspends here until the sheet closes, so finished turns true only afterwards.
        result = co_await showCustomerAddressesPanel(window, customer, selected);
        finished = true;
    }

    // Filled in the constructor's body, not in an initialiser: run writes to result and finished,
    // which are declared below and would not be initialised yet.
    std::optional<QCoro::Task<void>> task;
    // Not owned here. The tests read it only while the sheet is open.
    CustomerAddressesPanel* panel = nullptr;
    std::optional<CustomerAddress> result;
    // Kept apart from result, because a sheet dismissed with Escape also ends with an empty
    // result.
    bool finished = false;
};

// The body of the newest POST to a path. Reading the list uses the same path, so other methods are
// skipped while walking back from the latest request. With no POST the object is empty, and a
// looked-up key is then undefined, which equals neither true nor false, so a comparison fails
// instead of passing by accident.
QJsonObject lastBody(StandinServer& server, const QString& path)
{
    const auto requests = server.requests(path);
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->method == "POST")
            return QJsonDocument::fromJson(it->body).object();
    }
    return {};
}

} // namespace

// Each test that needs a window builds its own harness, and sets its delays, failures or addresses
// before the sheet or form sends the request they are meant for.
class CustomerAddressesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading()
    {
        // Loosely typed input on purpose: a numeric id and plate become text, the title loses its
        // outer blanks, null becomes an empty string. Flags are strict: the string "true" does not
        // make the address a default, while the real boolean sets legacy.
        const CustomerAddress a = address({{"_id", 42},
                                           {"title", u"  خانه "_qs},
                                           {"plate", 12},
                                           {"unit", QJsonValue::Null},
                                           {"is_default", u"true"_qs},
                                           {"legacy", true}});
        QCOMPARE(a.id, std::optional<QString>(u"42"_qs));
        QCOMPARE(a.title, u"خانه"_qs);
        QCOMPARE(a.plate, u"12"_qs);
        QCOMPARE(a.unit, QString());
        QCOMPARE(a.city, QString());
        QVERIFY(!a.isDefault);
        QVERIFY(a.legacy);
        QCOMPARE(address({}).id, std::nullopt);
        const QJsonObject body = a.toJson();
        // All ten fields are sent even when empty, and unit goes out as an empty string, not as
        // null. The id and the legacy mark belong to reading only and stay out of the body.
        QCOMPARE(body.keys().size(), 10);
        QVERIFY(!body.contains(u"_id"_qs) && !body.contains(u"legacy"_qs));
        QCOMPARE(body.value(u"unit"), QJsonValue(QString()));
        QCOMPARE(body.value(u"is_default"), QJsonValue(false));
    }

    void addressLine_data()
    {
        QTest::addColumn<CustomerAddress>("a");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("title");
        // A city with the same name as its province is written once, and with no title of its own
        // the address is headed by that name. Plate and unit get their words in front.
        QTest::newRow("city equal to province")
            << address({{"province", u"تهران"_qs}, {"city", u"تهران"_qs}, {"address", u"خیابان آزادی"_qs},
                        {"plate", 12}, {"unit", 3}})
            << u"تهران، خیابان آزادی، پلاک 12، واحد 3"_qs << u"تهران"_qs;
        // The address's own title comes before the city, and the postal code is not part of the
        // line.
        QTest::newRow("every part") << address({{"province", u"فارس"_qs}, {"city", u"شیراز"_qs}, {"address", u"زند"_qs},
                                                {"title", u"مغازه"_qs}, {"postal_code", u"1234567890"_qs}})
                                    << u"فارس، شیراز، زند"_qs << u"مغازه"_qs;
        QTest::newRow("nothing") << address({}) << QString() << u"آدرس"_qs;
        // The legacy text comes before the city, which is set here and would otherwise have been
        // the title.
        QTest::newRow("legacy without title") << address({{"city", u"کرج"_qs}, {"legacy", true}})
                                              << u"کرج"_qs << u"آدرس ثبت‌شده در پروفایل مشتری"_qs;
    }
    void addressLine()
    {
        QFETCH(CustomerAddress, a);
        QFETCH(QString, line);
        QFETCH(QString, title);
        QCOMPARE(formatAddressLine(a), line);
        QCOMPARE(addressTitle(a), title);
    }

    // Only the parts that are present are joined, so a phone alone carries no leading separator.
    void receiverLine()
    {
        QCOMPARE(addressReceiverLine(address({{"receiver_name", u"علی"_qs}, {"receiver_phone", u"0912"_qs}})),
                 u"علی · 0912"_qs);
        QCOMPARE(addressReceiverLine(address({{"receiver_phone", u"0912"_qs}})), u"0912"_qs);
        QCOMPARE(addressReceiverLine(address({})), QString());
    }

    void listAnswer()
    {
        const QJsonObject legacy{{u"address"_qs, u"کرج، عظیمیه"_qs}, {u"legacy"_qs, true}};
        const auto fromLegacy = CustomerAddressRepository::readList(
            QJsonObject{{u"data"_qs, QJsonObject{{u"addresses"_qs, QJsonArray{}}, {u"legacy"_qs, legacy}}}});
        // An empty address array lets the legacy record in as the only entry.
        QCOMPARE(fromLegacy.size(), 1);
        QVERIFY(fromLegacy[0].legacy);
        // Neither addresses nor a legacy record is a valid answer, meaning an empty list and not
        // an error.
        QVERIFY(CustomerAddressRepository::readList(QJsonObject{{u"data"_qs, QJsonObject{}}}).isEmpty());
        const auto own = CustomerAddressRepository::readList(QJsonObject{
            {u"data"_qs, QJsonObject{{u"addresses"_qs, QJsonArray{QJsonObject{{u"title"_qs, u"خانه"_qs}}}},
                                     {u"legacy"_qs, legacy}}}});
        // Once the customer has an address of its own, the legacy record in the same answer is
        // dropped, not appended.
        QCOMPARE(own.size(), 1);
        QCOMPARE(own[0].title, u"خانه"_qs);
        // A wrong shape must throw at every level: the answer itself, its data, and an entry in
        // the array. Read as an empty list, it would look like a customer without addresses, for
        // whom newAddressForcedDefault returns true.
        QVERIFY_THROWS_EXCEPTION(std::exception, CustomerAddressRepository::readList(QJsonArray{}));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 CustomerAddressRepository::readList(QJsonObject{{u"data"_qs, QJsonArray{}}}));
        QVERIFY_THROWS_EXCEPTION(std::exception, CustomerAddressRepository::readList(QJsonObject{
                                                     {u"data"_qs, QJsonObject{{u"addresses"_qs, QJsonArray{1}}}}}));
    }

    // The default rule of a new address, the mended case included.
    void forcedDefault_data()
    {
        QTest::addColumn<Addresses>("addresses");
        QTest::addColumn<bool>("forced");
        QTest::newRow("loading") << Addresses::loading() << false;
        QTest::newRow("failed") << Addresses::error(u"x"_qs) << false;
        QTest::newRow("no address") << Addresses::data({}) << true;
        // The legacy record is in the list but does not count as an address of the customer's own.
        QTest::newRow("only the legacy one") << Addresses::data({address({{"legacy", true}})}) << true;
        QTest::newRow("an address of its own")
            << Addresses::data({address({{"legacy", true}}), address({{"is_default", true}})}) << false;
    }
    void forcedDefault()
    {
        QFETCH(Addresses, addresses);
        QFETCH(bool, forced);
        // The rule depends on nothing but the list's state, so it is tested without a window; the
        // sheet tests below pass it the panel's real state.
        QCOMPARE(newAddressForcedDefault(addresses), forced);
    }

    // An address added while the list is still loading does not replace the customer's default.
    void addingWhileLoadingKeepsTheDefault()
    {
        StandinScreenHarness h(QSize(1024, 700));
        const QString customer = customerId(h.standin(), 0);
        const QString path = CustomerAddressRepository::pathFor(customer);
        // Set before the sheet opens, because opening it sends the list request. The 1500 ms leave
        // time to see the loading state and press the add button while it lasts.
        h.standin().delayNext(path, 1, std::chrono::milliseconds(1500));
        SheetRun sheet(h, customer);
        QVERIFY(sheet.panel);
        QVERIFY(sheet.panel->state().isLoading());
        QTest::mouseClick(sheet.panel->addButton(), Qt::LeftButton);
        CustomerAddressForm* form = waitForWidget<CustomerAddressForm>();
        QVERIFY(form);
        QVERIFY(!form->defaultSwitch()->isChecked());
        // Off but still enabled: while the list is unknown the choice is left to the user, unlike
        // the locked switch of a first address.
        QVERIFY(form->defaultSwitch()->isEnabled());
        TestInput::typeText(form->addressInput(), u"خیابان انقلاب، کوچه سرو"_qs);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // No row was chosen; saving the new address is enough to close the sheet with it.
        QTRY_VERIFY(sheet.finished);
        QVERIFY(sheet.result);
        QCOMPARE(lastBody(h.standin(), path).value(u"is_default"), QJsonValue(false));
        const auto stored = h.standin().module<StandinPickers>()->addresses(customer);
        // Two addresses to begin with plus the new one make three, the new one last at index 2.
        // The first must still be the default.
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0].value(u"is_default"), QJsonValue(true));
        QCOMPARE(stored[2].value(u"is_default"), QJsonValue(false));
    }

    // A failed list: the error with a retry; the add button stays, and a new address is not forced.
    void failedListAndRetry()
    {
        StandinScreenHarness h(QSize(1024, 700));
        const QString customer = customerId(h.standin(), 0);
        const QString path = CustomerAddressRepository::pathFor(customer);
        // Only one failure is set up, so the retry gets the real list.
        h.standin().failNext(path, 1, 500, QJsonObject{{u"message"_qs, u"سرور در دسترس نیست"_qs}});
        SheetRun sheet(h, customer);
        QTRY_VERIFY(sheet.panel->state().hasError());
        // The panel puts its own words before the message taken from the server's answer.
        QCOMPARE(sheet.panel->errorLabel()->text(), u"خطا در دریافت آدرس‌ها: سرور در دسترس نیست"_qs);
        QVERIFY(sheet.panel->retryButton()->isVisible());
        QVERIFY(sheet.panel->addButton()->isEnabled());
        QVERIFY(!newAddressForcedDefault(sheet.panel->state()));
        h.saveShot(u"address_sheet_failed"_qs, sheet.panel->window());
        QTest::keyClick(sheet.panel->retryButton(), Qt::Key_Space);
        QTRY_VERIFY(sheet.panel->state().hasData());
        QCOMPARE(sheet.panel->list()->count(), 2);
        // The failed request and the retry; a third would mean the panel also reloads by itself.
        QCOMPARE(h.standin().requestCount(path), 2);
    }

    // Marks: the selected id, or with none every default address; Return on a row chooses it.
    void marksAndChoosing()
    {
        StandinScreenHarness h(QSize(1024, 700));
        const QString customer = customerId(h.standin(), 2);
        auto* module = h.standin().module<StandinPickers>();
        module->setAddresses(customer, {QJsonObject{{u"title"_qs, u"خانه"_qs}, {u"address"_qs, u"خیابان یک"_qs}, {u"is_default"_qs, true}},
                                        QJsonObject{{u"title"_qs, u"انبار"_qs}, {u"address"_qs, u"خیابان دو"_qs}},
                                        QJsonObject{{u"title"_qs, u"دفتر"_qs}, {u"address"_qs, u"خیابان سه"_qs}, {u"is_default"_qs, true}}});
        {
            SheetRun sheet(h, customer);
            QTRY_VERIFY(sheet.panel->state().hasData());
            QCOMPARE(sheet.panel->selectionMarks(), (QList<bool>{true, false, true}));
            h.saveShot(u"address_sheet"_qs, sheet.panel->window());
            // One Down and Return must give the second row, so the list has to open with its first
            // row current.
            QTest::keyClick(sheet.panel->list(), Qt::Key_Down);
            QTest::keyClick(sheet.panel->list(), Qt::Key_Return);
            // This sheet has to be closed before the next one opens: waitForWidget returns the
            // first visible panel it meets and could hand back the old one.
            QTRY_VERIFY(sheet.finished);
            QVERIFY(sheet.result);
            QCOMPARE(sheet.result->title, u"انبار"_qs);
        }
        const QString second = module->addresses(customer).at(1).value(u"_id").toString();
        SheetRun sheet(h, customer, second);
        QTRY_VERIFY(sheet.panel->state().hasData());
        // A given id replaces the default marks altogether: both defaults lose theirs and only the
        // second row is marked.
        QCOMPARE(sheet.panel->selectionMarks(), (QList<bool>{false, true, false}));
        QTest::keyClick(sheet.panel->window(), Qt::Key_Escape);
        QTRY_VERIFY(sheet.finished);
        // Escape ends the wait without a choice, which the caller sees as an empty result.
        QVERIFY(!sheet.result);
    }

    // The first address of a customer: the switch is on and locked; the sheet closes with the new address.
    void firstAddressIsForcedDefault()
    {
        StandinScreenHarness h(QSize(1024, 700));
        const QString customer = customerId(h.standin(), 2);
        const QString path = CustomerAddressRepository::pathFor(customer);
        SheetRun sheet(h, customer);
        QTRY_VERIFY(sheet.panel->state().hasData());
        QVERIFY(sheet.panel->emptyLabel()->isVisible());
        QCOMPARE(sheet.panel->emptyLabel()->text(), AddressPanelTexts::empty);
        // Focus and Space instead of a click, so the button is shown to work from the keyboard.
        sheet.panel->addButton()->setFocus();
        QTest::keyClick(sheet.panel->addButton(), Qt::Key_Space);
        CustomerAddressForm* form = waitForWidget<CustomerAddressForm>();
        QVERIFY(form);
        QVERIFY(form->defaultSwitch()->isChecked());
        QVERIFY(!form->defaultSwitch()->isEnabled());
        // Typed by keyboard, with Persian digits.
        TestInput::typeText(form->titleInput(), u"خانه"_qs);
        TestInput::typeText(form->provinceInput(), u"اصفهان"_qs);
        TestInput::typeText(form->cityInput(), u"کاشان"_qs);
        TestInput::typeText(form->addressInput(), u"خیابان امیرکبیر"_qs);
        TestInput::typeText(form->plateInput(), u"۱۲"_qs);
        TestInput::typeText(form->unitInput(), u"۳"_qs);
        TestInput::typeText(form->postalCodeInput(), u"۸۷۱۵۹۴۳۲۱۰"_qs);
        TestInput::typeText(form->receiverPhoneInput(), u"۰۹۱۲۳۴۵۶۷۸۹"_qs);
        h.saveShot(u"address_form"_qs, form->window());
        form->saveButton()->setFocus();
        QTest::keyClick(form->saveButton(), Qt::Key_Space);
        QTRY_VERIFY(sheet.finished);
        QVERIFY(sheet.result);
        // The field was typed in Persian digits, and the address handed back holds ASCII ones.
        QCOMPARE(sheet.result->postalCode, u"8715943210"_qs);
        const QJsonObject body = lastBody(h.standin(), path);
        QCOMPARE(body.value(u"is_default"), QJsonValue(true));
        // What was sent is checked apart from what came back: postal code, plate and phone must
        // all leave the form in ASCII digits, the phone with its leading zero.
        QCOMPARE(body.value(u"postal_code"), QJsonValue(u"8715943210"_qs));
        QCOMPARE(body.value(u"plate"), QJsonValue(u"12"_qs));
        QCOMPARE(body.value(u"receiver_phone"), QJsonValue(u"09123456789"_qs));
        // A field left blank is still sent, as an empty string.
        QCOMPARE(body.value(u"receiver_name"), QJsonValue(QString()));
    }

    // The checks run on save: too short an address, a postal code of nine digits.
    void formChecks_data()
    {
        QTest::addColumn<QString>("addressText");
        QTest::addColumn<QString>("postal");
        // An empty text in either error column means that this error must stay hidden.
        QTest::addColumn<QString>("addressError");
        QTest::addColumn<QString>("postalError");
        // Eight characters with the blanks but four without them, so the length has to be taken
        // after trimming. The empty postal code gives no error, which makes that field optional.
        QTest::newRow("four letters and blanks") << u"  ابcد  "_qs << QString() << AddressFormTexts::addressTooShort << QString();
        QTest::newRow("nine digits") << u"خیابان پنجم"_qs << u"۱۲۳۴۵۶۷۸۹"_qs << QString() << AddressFormTexts::postalCodeLength;
        // Ten characters but only five digits, so counting characters alone would wrongly accept
        // it.
        QTest::newRow("letters in the postal code") << u"خیابان پنجم"_qs << u"12345abcde"_qs << QString() << AddressFormTexts::postalCodeLength;
    }
    void formChecks()
    {
        QFETCH(QString, addressText);
        QFETCH(QString, postal);
        QFETCH(QString, addressError);
        QFETCH(QString, postalError);
        StandinScreenHarness h(QSize(1024, 700));
        const QString customer = customerId(h.standin(), 2);
        CustomerAddressForm form(customer, false, h.window());
        form.show();
        form.addressInput()->setPlainText(addressText);
        // Typed key by key, so the field's own handling of digits and letters takes part, while
        // the address is simply set.
        TestInput::typeText(form.postalCodeInput(), postal);
        form.save();
        // isVisibleTo asks whether the label would show along with the form, so the answer does
        // not depend on the window being on screen.
        QCOMPARE(form.addressError()->isVisibleTo(&form), !addressError.isEmpty());
        QCOMPARE(form.addressError()->text(), addressError);
        QCOMPARE(form.postalCodeError()->isVisibleTo(&form), !postalError.isEmpty());
        QCOMPARE(form.postalCodeError()->text(), postalError);
        QVERIFY(!form.isSaving());
        // Gives the event loop time to send a request by mistake; without the pause a count of 0
        // could just mean it had not gone out yet.
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(CustomerAddressRepository::pathFor(customer)), 0);
    }

    // A refused save: a red snack bar with the server's message, the form stays with what was typed.
    void refusedSave()
    {
        StandinScreenHarness h(QSize(1024, 700));
        const QString customer = customerId(h.standin(), 2);
        const QString path = CustomerAddressRepository::pathFor(customer);
        // One refusal only: a second request would succeed, raise createdCount and be counted, so
        // the checks below would notice it.
        h.standin().failNext(path, 1, 422, QJsonObject{{u"message"_qs, u"آدرس تکراری است"_qs}});
        CustomerAddressForm form(customer, false, h.window());
        int createdCount = 0;
        connect(&form, &CustomerAddressForm::created, this, [&] { ++createdCount; });
        form.show();
        form.addressInput()->setPlainText(u"خیابان ششم، پلاک ۸"_qs);
        form.save();
        // The saving state is set before save returns, so there is no gap in which a second press
        // could get through.
        QVERIFY(form.isSaving());
        QVERIFY(!form.saveButton()->isEnabled());
        // A repeated save while the first is under way must do nothing; the single request counted
        // at the end proves it.
        form.save();
        QTRY_VERIFY(!form.isSaving());
        QCOMPARE(createdCount, 0);
        // The Persian digit stays as entered: the address text is free text and is not converted
        // like the number fields.
        QCOMPARE(form.addressInput()->toPlainText(), u"خیابان ششم، پلاک ۸"_qs);
        const auto snacks = h.takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, u"خطا در ثبت آدرس: آدرس تکراری است"_qs);
        QCOMPARE(snacks[0].color, QColor(0xF4, 0x43, 0x36));
        QCOMPARE(h.standin().requestCount(path), 1);
    }

    // The legacy address of the profile is listed when the customer has no list of its own.
    void legacyAddressListed()
    {
        StandinScreenHarness h(QSize(1024, 700));
        const QString customer = customerId(h.standin(), 1);
        SheetRun sheet(h, customer);
        QTRY_VERIFY(sheet.panel->state().hasData());
        QCOMPARE(sheet.panel->list()->count(), 1);
        QVERIFY(sheet.panel->state().value()->first().legacy);
        // The list shows one row, yet the next address is still forced to be the default, since
        // that row is only the legacy one.
        QVERIFY(newAddressForcedDefault(sheet.panel->state()));
        QTest::keyClick(sheet.panel->window(), Qt::Key_Escape);
        // The coroutine writes into the members of sheet, so it is brought to its end before sheet
        // goes out of scope.
        QTRY_VERIFY(sheet.finished);
    }
};

ZORVEL_TEST_MAIN(CustomerAddressesTest)
#include "tst_customer_addresses.moc"
