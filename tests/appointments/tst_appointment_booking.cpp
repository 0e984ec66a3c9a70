// Quick booking, the appointment details and issuing an appointment's
// invoice against the stand-in: the owner's whole day with one appointment
// (booked, moved, completed, invoiced into a cash box, its invoice opened),
// the staff kept when only the time changes, the checks of the invoice form,
// the walk-in appointment without an account to pay into, an answer without
// "data" after the server made the invoice, and double presses.
#include "core/util/digits.h"
#include "appointments/appointment_booking.h"
#include "appointments/appointment_details.h"
#include "appointments/appointment_entry.h"
#include "appointments/appointment_invoice.h"
#include "appointments/appointment_list_screen.h"
#include "appointments/appointments_panel.h"
#include "appointments/appointments_resource.h"
#include "appointments/appointments_texts.h"
#include "appointments/services_pages.h"
#include "appointments/booking_texts.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "money/money_form_kit.h"
#include "staff/staff_record.h"
#include "tests/appointments/appointments_harness.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_staff.h"
#include "widgets/common/busy_button.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace bt = BookingTexts;

namespace {

// Id of the staff member listed as "سارا احمدی". The tests use it as the assignee, as the creator
// of a booking and as the id of the signed-in user in staffWith().
const QString kSara = QStringLiteral("665f1c2a9b1e4a0012ab0002");
const QString kAppointments = QStringLiteral("/appointment");

class BookingHarness : public AppointmentsStandinHarness {
public:
    // A stored appointment in `status`, with or without a customer, whose
    // end has passed or not.
    AppointmentRecord appointmentWith(const QString& status, bool withCustomer, bool ended = true)
    {
        // Takes the first match in stored order. A customer counts only when embedded as an
        // object, and an end equal to the current moment counts as passed. The record must carry
        // "invoice_id" as an explicit null: for an absent key QJsonObject::value() gives
        // Undefined, whose isNull() is false, so such a record is passed over.
        for (const QJsonObject& r : collection(kAppointments).records()) {
            const QDateTime end = QDateTime::fromString(r.value("end_at").toString(), Qt::ISODateWithMs);
            if (r.value("status").toString() == status && r.value("customer_id").isObject() == withCustomer
                && (end <= QDateTime::currentDateTimeUtc()) == ended && r.value("invoice_id").isNull())
                return AppointmentRecord::fromJson(r);
        }
        qFatal("no such appointment in the seed");
    }

    AppointmentRecord stored(const QString& id)
    {
        // Reads the collection again on each call, which lets the QTRY_ checks poll it. The result
        // of find() is dereferenced directly, so `id` must exist in the collection.
        return AppointmentRecord::fromJson(*collection(kAppointments).find(id));
    }

    double balanceOf(const QString& path, const QString& id)
    {
        // The id must exist here too. A record without "final_balance" reads as 0.
        return collection(path).find(id)->value("final_balance").toDouble();
    }
};

// The sheets and dialogs open after the services have come from the stand-in,
// which a loaded machine may take seconds for; the wait ends as soon as one shows.
template <typename T>
T* waitForWindow(int milliseconds = 20000)
{
    // The windows are looked at before the deadline is tested, so there is at least one look
    // however short the limit. Hidden windows are skipped, which keeps a closed but not yet
    // deleted dialog from being taken for a new one. With several visible windows of type T the
    // first one listed wins; on timeout the result is null, and callers check for it.
    QDeadlineTimer limit(milliseconds);
    for (;;) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* widget = qobject_cast<T*>(top); widget && widget->isVisible())
                return widget;
        if (limit.hasExpired())
            return nullptr;
        QTest::qWait(10);
    }
}

void replaceText(QLineEdit* edit, const QString& text)
{
    // Replaces the text with key presses instead of setText(), so the field sees the same editing
    // as from a user, including textEdited, which setText() does not emit. An empty `text` is how
    // a test clears a field.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    TestInput::typeText(edit, text);
}

QStringList snackTexts(ScreenHarness& h)
{
    QStringList texts;
    for (const ScreenHarness::Snack& snack : h.takeSnacks())
        texts << snack.text;
    return texts;
}

// Waits until a snack bar with `text` was shown.
bool waitForSnack(ScreenHarness& h, const QString& text)
{
    QDeadlineTimer limit(10000);
    QStringList seen;
    while (!limit.hasExpired()) {
        // Texts are gathered over all polls of this call, so a match does not depend on
        // takeSnacks() handing out the same snack bar twice.
        seen += snackTexts(h);
        if (seen.contains(text))
            return true;
        QTest::qWait(20);
    }
    // The QVERIFY around this call can only report false; the log tells which messages came
    // instead.
    qWarning() << "snacks seen:" << seen;
    return false;
}

// Answers the state action's confirmation with `button` ("confirmYes" or "confirmNo").
void answerConfirm(const QString& button)
{
    QDialog* confirm = nullptr;
    // The confirmation is found by its object name among the visible top-level windows, polled
    // because it need not be open yet when the action's click returns. On timeout the macro
    // returns from this helper, so the click below is not reached with a null dialog.
    QTRY_VERIFY([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == u"resourceConfirmDialog"_qs)
                confirm = qobject_cast<QDialog*>(top);
        return confirm != nullptr;
    }());
    EngineTest::click(confirm->findChild<QPushButton*>(button));
}

void confirmYes()
{
    answerConfirm(u"confirmYes"_qs);
}

// Waits until the signed-in user's profile has loaded.
bool waitForProfile(ScreenHarness& h, bool staff = false)
{
    auto& permissions = h.container().read(currentPermissionsProvider);
    QDeadlineTimer limit(10000);
    while (!limit.hasExpired()) {
        // Both parts are needed. The id is unset until a profile has arrived, and `isStaff` tells
        // the profiles apart after a change of user: noServiceLeadsToTheServices() goes from the
        // owner to a staff member, and with the id alone the owner's old state could end the wait
        // too early.
        if (permissions.state().id && permissions.state().isStaff == staff)
            return true;
        QTest::qWait(10);
    }
    return false;
}

// The invoice page (pushed) or window (over the panel) is shown.
bool invoiceShown(ScreenHarness& h, QWidget* panel)
{
    // Either form counts: a page above `panel` in the navigator, or a visible dialog. The second
    // test accepts any QDialog, whatever it shows, so a caller has to wait until its own dialog
    // has gone before asking.
    if (h.navigator()->top() != panel)
        return true;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
            return true;
    return false;
}

void closeInvoiceViews(ScreenHarness& h, QWidget* panel)
{
    // Windows are rejected first, then pages are popped until `panel` is on top again. The panel
    // must therefore still be in the navigator, as the loop has no other end. The short wait
    // afterwards lets the event loop finish the closing before the test opens its next window.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
            dialog->reject();
    while (h.navigator()->top() != panel)
        h.navigator()->pop();
    QTest::qWait(50);
}

CurrentUser owner()
{
    // An owner needs no permission list: the rule tests expect the full set of actions with
    // `permissions` left empty. The id differs from kSara, so bookings created under kSara count
    // as somebody else's.
    CurrentUser user;
    user.isStaff = false;
    user.id = u"owner"_qs;
    return user;
}

CurrentUser staffWith(const QStringList& permissions)
{
    // A staff member has only the rights given here, so an empty list makes a viewer who is
    // offered nothing.
    CurrentUser user;
    user.isStaff = true;
    user.id = kSara;
    user.permissions = QSet<QString>(permissions.begin(), permissions.end());
    return user;
}

// Keeps the order of the actions, so comparing two lists checks the order of the buttons as well
// as which ones there are.
QStringList labels(const QList<RowAction<AppointmentRecord>>& actions)
{
    QStringList list;
    for (const auto& action : actions)
        list << action.label;
    return list;
}

} // namespace

// Tests that need the server build a BookingHarness of their own, so the exact request counts and
// "first request" look-ups refer to that test alone. The rule tests at the top build records by
// hand and need no harness. In the others a click usually only starts the work, so results are
// awaited with QTRY_ macros or the wait helpers above.
class AppointmentBookingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ------------------------------------------------------------ rules without a server

    void proposedStart_data()
    {
        // The rows pin down the order of two steps: seconds are dropped first, then the minute
        // goes up to the next multiple of five. 10:00:30 becomes 10:00 and stays there, while
        // 10:04:59 becomes 10:04 and then 10:05. 23:58 goes up to 24:00, which has to carry into
        // the next date.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2026, 12, 18);
        QTest::newRow("on the mark, seconds dropped") << QDateTime(day, QTime(10, 0, 30)) << QDateTime(day, QTime(10, 0));
        QTest::newRow("a minute past") << QDateTime(day, QTime(10, 1)) << QDateTime(day, QTime(10, 5));
        QTest::newRow("four past") << QDateTime(day, QTime(10, 4, 59)) << QDateTime(day, QTime(10, 5));
        QTest::newRow("into the next day") << QDateTime(day, QTime(23, 58)) << QDateTime(day.addDays(1), QTime(0, 0));
    }
    void proposedStart()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, expected);
        QCOMPARE(defaultBookingStart(now), expected);
    }

    // What the details offer, by state, invoice and permission.
    void detailsOfferByStateAndPermission_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QString>("invoiceState"); // "-": no invoice; "": an invoice without a state
        QTest::addColumn<bool>("ownerUser");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("canIssue");
        QTest::addColumn<QString>("invoiceRow");
        const QString E = bt::invoiceRow;
        // Compared with the next row, this shows that "انجام شد" is offered only once the end has
        // passed. A pending appointment cannot be invoiced in either case.
        QTest::newRow("pending ahead") << "pending" << false << "-" << true
                                       << QStringList{"ویرایش", "تأیید", "رد", "لغو"} << false << "";
        QTest::newRow("pending ended") << "pending" << true << "-" << true
                                       << QStringList{"ویرایش", "تأیید", "رد", "انجام شد", "لغو"} << false << "";
        QTest::newRow("approved ahead") << "approved" << false << "-" << true
                                        << QStringList{"ویرایش", "عدم حضور", "لغو"} << true << "";
        // A cancelled invoice does not stand in the way of a new one: the actions and `canIssue`
        // are the same as without an invoice, and only the invoice row is added.
        QTest::newRow("approved, invoice cancelled") << "approved" << false << "canceled" << true
                                                     << QStringList{"ویرایش", "عدم حضور", "لغو"} << true
                                                     << E + bt::payCanceled;
        QTest::newRow("completed, invoice paid") << "completed" << true << "paid" << true << QStringList{} << false
                                                 << E + bt::payPaid;
        // An invoice whose payment state is unknown still blocks a second one and is shown with
        // the general "issued" text.
        QTest::newRow("completed, invoice without state") << "completed" << true << "" << true << QStringList{}
                                                          << false << E + bt::invoiceIssued;
        // This record has a paid invoice, yet the expected row is empty: a viewer without rights
        // is not shown that there is one. `canIssue` is false because of the record alone, since
        // canIssueInvoice() does not take the viewer.
        QTest::newRow("staff without rights") << "pending" << false << "paid" << false << QStringList{} << false << "";
    }
    void detailsOfferByStateAndPermission()
    {
        QFETCH(QString, status);
        QFETCH(bool, ended);
        QFETCH(QString, invoiceState);
        QFETCH(bool, ownerUser);
        QFETCH(QStringList, actions);
        QFETCH(bool, canIssue);
        QFETCH(QString, invoiceRow);
        AppointmentRecord record;
        record.id = u"a1"_qs;
        record.status = status;
        const QDateTime now = QDateTime::currentDateTime();
        // An ended appointment began two hours ago and lasted 30 minutes, so it has been over for
        // 90 minutes; the other one begins in two hours. With these distances a slow run cannot
        // move a row across the limit.
        record.startAt = ended ? now.addSecs(-7200) : now.addSecs(7200);
        record.endAt = record.startAt.addSecs(1800);
        if (invoiceState != u"-"_qs) {
            // The id alone says that there is an invoice. For the row without a state the payment
            // status stays unset instead of being set to an empty text.
            record.invoiceId = u"inv1"_qs;
            if (!invoiceState.isEmpty())
                record.invoicePaymentStatus = invoiceState;
        }
        const CurrentUser viewer = ownerUser ? owner() : staffWith({});
        QCOMPARE(labels(appointmentOfferedActions(record, viewer)), actions);
        QCOMPARE(canIssueInvoice(record), canIssue);
        const auto rows = appointmentDetailRows(record, viewer, {}, BookingPresentation::dialog);
        // The invoice row is recognised by its icon. Without such a row `shown` stays empty and
        // matches the "" in the table.
        QString shown;
        for (const auto& [icon, text] : rows)
            if (icon == u"invoice"_qs)
                shown = text;
        QCOMPARE(shown, invoiceRow);
    }

    // Rows: the commission percent by presentation, the customer given only
    // by id, the creator shown only to an owner looking at another's booking.
    void detailRows()
    {
        // The customer is known only by id and has a no-show count of 2, but no name. No customer
        // row is expected in either presentation, so the count does not produce one by itself.
        AppointmentRecord record;
        record.startAt = QDateTime(QDate(2026, 12, 18), QTime(9, 5));
        record.endAt = record.startAt.addSecs(45 * 60);
        record.assignedStaffName = u"سارا احمدی"_qs;
        record.commissionPercent = 12.5;
        record.customerId = u"c1"_qs;
        record.customerNoShowCount = 2;
        record.createdBy = kSara;
        const auto texts = [](const QList<std::pair<QString, QString>>& rows) {
            QStringList list;
            for (const auto& row : rows)
                list << row.second;
            return list;
        };
        StaffRecord sara;
        sara.id = kSara;
        sara.name = u"سارا"_qs;
        sara.lastname = u"احمدی"_qs;
        const QStringList dialog = texts(appointmentDetailRows(record, owner(), {sara}, BookingPresentation::dialog));
        // Only the time and the staff member: the dialog leaves out the creator, which the sheet
        // shows as its third row. The 45 minutes from 09:05 give the 09:50 checked next, in
        // Persian digits.
        QCOMPARE(dialog.size(), 2);
        QVERIFY(dialog.first().endsWith(persianDigits(u"09:05 تا 09:50"_qs)));
        // The dialog rounds the commission to a whole percent, 12.5 to 13, while the sheet below
        // keeps 12.5.
        QCOMPARE(dialog.at(1), bt::staffRow + u"سارا احمدی (13٪)"_qs);
        const QStringList sheet = texts(appointmentDetailRows(record, owner(), {sara}, BookingPresentation::sheet));
        QCOMPARE(sheet.mid(1), (QStringList{bt::staffRow + u"سارا احمدی (12.5٪)"_qs, bt::creatorRow + u"سارا احمدی"_qs}));

        // A whole number is written without a decimal part even in the sheet, and 0 is written out
        // instead of giving an empty text.
        QCOMPARE(commissionText(40, BookingPresentation::sheet), u"40"_qs);
        QCOMPARE(commissionText(0, BookingPresentation::dialog), u"0"_qs);
        // With an empty staff list the creator's id cannot be resolved. The name stored in the
        // record is then used if there is one, as the next check shows, and the general staff text
        // otherwise.
        QCOMPARE(appointmentCreatorName(record, owner(), {}), std::optional<QString>(bt::staffFallback));
        record.createdByName = u"نگار"_qs;
        QCOMPARE(appointmentCreatorName(record, owner(), {}), std::optional<QString>(u"نگار"_qs));
        // No value means no creator row. Here the viewer is not an owner; in the last case the
        // viewer is an owner, but made the booking personally.
        QCOMPARE(appointmentCreatorName(record, staffWith({}), {sara}), std::nullopt);
        CurrentUser self = owner();
        self.id = kSara;
        QCOMPARE(appointmentCreatorName(record, self, {sara}), std::nullopt);
    }

    // ------------------------------------------------------------ the owner's day

    // The owner books for a customer with a service and a staff member,
    // moves it an hour later (the staff kept), completes it from the
    // details, issues its invoice paid into a cash box with a discount (the
    // box rises by the price less the discount), opens it from the details
    // and finds it in the invoice list.
    void ownerBooksMovesCompletesAndInvoices()
    {
        BookingHarness h;
        auto* panel = new AppointmentsPanel(h.container());
        h.navigator()->push(panel);
        const QJsonObject customer = h.collection(u"/customer"_qs).records().first();
        const QString customerName = customer.value("name").toString();

        // Book: three hours ago, so that it can be completed after the move.
        EngineTest::click(panel->addButton());
        // A QPointer becomes null when its window is deleted, so checks of the form `!quick ||
        // !quick->isVisible()` hold whether a closed dialog is only hidden or already gone.
        QPointer<QuickAppointmentDialog> quick = waitForWindow<QuickAppointmentDialog>();
        QVERIFY(quick);
        QuickBookingForm* form = quick->form();
        QVERIFY(!form->submitButton()->isEnabled()); // four services: none chosen yet
        // Both lists come from the server after the form has opened. The staff choice and the
        // match of the typed customer name below depend on them.
        QTRY_VERIFY(form->staffLoaded() && form->customersLoaded());
        EngineTest::click(form->serviceChips().first()); // "اصلاح مو", Sara only
        QVERIFY(!form->submitButton()->isEnabled());     // restricted staff not picked yet
        QCOMPARE(form->staffBox()->count(), 1);          // no "بدون تخصیص"
        QVERIFY(EngineTest::chooseOption(form->staffBox(), u"سارا احمدی"_qs));
        QVERIFY(form->submitButton()->isEnabled());
        TestInput::typeText(form->customerField(), customerName);
        // Typing the full name is enough to settle the customer; no entry has to be picked from a
        // list.
        QCOMPARE(form->customerId(), std::optional(customer.value("_id").toString()));
        // defaultBookingStart() lies on a five-minute mark without seconds, so the hour and minute
        // fields can express it exactly. The service lasts 30 minutes: the booking ended about two
        // and a half hours ago, and still about an hour and a half ago after the move, which
        // "انجام شد" requires.
        const QDateTime start = defaultBookingStart().addSecs(-3 * 3600);
        form->setDate(start.date());
        // The time typed into its two fields, hour then minute.
        replaceText(form->hourBox()->findChild<QLineEdit*>(), QString::number(start.time().hour()));
        replaceText(form->minuteBox()->findChild<QLineEdit*>(), QString::number(start.time().minute()));
        QCOMPARE(form->start(), start);
        QCOMPARE(form->rangeLine()->text(), persianDigits(bt::from + formatClock(start) + bt::until + formatClock(start.addSecs(1800))));
        h.saveShot(u"quick_booking_dialog"_qs, quick);
        EngineTest::click(form->submitButton());
        QTRY_VERIFY(!quick || !quick->isVisible());
        QVERIFY(waitForSnack(h, bt::booked));
        const QList<StandinRecord> posts = h.requestsOf("POST", kAppointments);
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().json();
        QCOMPARE(body.value("assigned_staff_id").toString(), kSara);
        QCOMPARE(body.value("customer_id").toString(), customer.value("_id").toString());
        QCOMPARE(body.value("status").toString(), u"approved"_qs);
        // The form works in local time, but the request carries UTC with milliseconds, so the
        // expected text is converted first.
        QCOMPARE(body.value("start_at").toString(), start.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss.000Z"_qs));
        QString id;
        // The server gives the id, so the new record is found by its start and customer. The
        // request sent the customer as a plain id, whereas the stored record holds an embedded
        // object with "_id".
        for (const QJsonObject& r : h.collection(kAppointments).records())
            if (r.value("start_at").toString() == start.toUTC().toString(Qt::ISODateWithMs)
                && r.value("customer_id").toObject().value("_id") == customer.value("_id"))
                id = r.value("_id").toString();
        QVERIFY(!id.isEmpty());

        // Move it an hour later through the details' "ویرایش".
        showAppointmentDetails(panel, h.container(), h.stored(id), BookingPresentation::dialog);
        QPointer<AppointmentDetailsDialog> details = waitForWindow<AppointmentDetailsDialog>();
        QVERIFY(details);
        h.saveShot(u"appointment_details_dialog"_qs, details);
        EngineTest::click(details->view()->buttonLabelled(AppointmentTexts::edit));
        // `quick` is assigned anew inside the polled condition, and isEdit() makes sure that the
        // window found is the one for changing this appointment and not a leftover from the
        // booking.
        QTRY_VERIFY((quick = waitForWindow<QuickAppointmentDialog>()) && quick->form()->isEdit());
        form = quick->form();
        QTRY_VERIFY(form->staffLoaded());
        QCOMPARE(form->staffBox()->currentText(), u"سارا احمدی"_qs);
        form->setTime(start.addSecs(3600).time());
        EngineTest::click(form->submitButton());
        QTRY_VERIFY(!quick || !quick->isVisible());
        QVERIFY(waitForSnack(h, bt::edited));
        const QList<StandinRecord> puts = h.requestsOf("PUT", kAppointments + u'/' + id);
        QCOMPARE(puts.size(), 1);
        // An unchanged staff member is left out of the request, and the server keeps the stored
        // one, as the check of `moved` confirms. onlyTheTimeChangedKeepsTheStaff() covers the
        // harder cases of this rule.
        QVERIFY(!puts.first().json().contains("assigned_staff_id"));
        AppointmentRecord moved = h.stored(id);
        QCOMPARE(moved.startAt, start.addSecs(3600));
        QCOMPARE(moved.assignedStaffId, std::optional(kSara));

        // Complete it from the details (with its confirmation).
        showAppointmentDetails(panel, h.container(), moved, BookingPresentation::dialog);
        QVERIFY((details = waitForWindow<AppointmentDetailsDialog>()));
        EngineTest::click(details->view()->buttonLabelled(AppointmentTexts::complete));
        confirmYes();
        QVERIFY(waitForSnack(h, AppointmentTexts::complete + bt::done));
        QTRY_COMPARE(h.stored(id).status, AppointmentStatus::completed);

        // Issue its invoice from the sheet, paid into the second cash box.
        const QList<QJsonObject> boxes = h.collection(u"/cashregister"_qs).records();
        QVERIFY(boxes.size() >= 1);
        const QJsonObject box = boxes.last();
        // Taken before the payment, because the check after it compares the rise and not a fixed
        // balance.
        const double before = box.value("final_balance").toDouble();
        showAppointmentDetails(panel, h.container(), h.stored(id), BookingPresentation::sheet);
        QPointer<AppointmentDetailsSheet> sheet = waitForWindow<AppointmentDetailsSheet>();
        QVERIFY(sheet);
        EngineTest::click(sheet->view()->buttonLabelled(bt::issueInvoice));
        QPointer<AppointmentCheckoutSheet> checkout = waitForWindow<AppointmentCheckoutSheet>();
        QVERIFY(checkout);
        AppointmentCheckoutForm* pay = checkout->form();
        QCOMPARE(pay->priceField()->text(), u"250,000"_qs);
        // No payment method is set until the account lists have arrived. Waiting for that first
        // choice keeps it from coming after the click on cash.
        QTRY_VERIFY(pay->method().has_value()); // the lists arrived: bank first
        EngineTest::click(pay->cashCard());
        QCOMPARE(pay->method(), std::optional(u"cash"_qs));
        // Cash is chosen but no cash box yet, so the form must stop here with a message. The
        // single POST counted further down also proves that this press sent nothing.
        EngineTest::click(pay->submitButton());
        QCOMPARE(pay->errorText(), bt::chooseAccount);
        QVERIFY(EngineTest::chooseOption(pay->accountChoice()->box(), box.value("name").toString()));
        TestInput::typeText(pay->discountField()->edit(), u"20000"_qs);
        // 250,000 less 20,000. The same 230,000 has to turn up in the cash box's balance and in
        // the invoice's total.
        QCOMPARE(pay->totalLabel()->text(), u"230,000"_qs + bt::toman);
        h.saveShot(u"appointment_checkout_sheet"_qs, checkout);
        EngineTest::click(pay->submitButton());
        QVERIFY(waitForSnack(h, bt::invoiced));
        const QList<StandinRecord> issued = h.requestsOf("POST", kAppointments + u'/' + id + u"/invoice"_qs);
        QCOMPARE(issued.size(), 1);
        // The key lets the server recognise a repeated request for the same invoice;
        // doublePressesSendOnce() sends one again to show it.
        QVERIFY(issued.first().hasHeader("Idempotency-Key"));
        const QJsonObject sent = issued.first().json();
        // The field shows "250,000", but the body must hold plain numbers: comparing with a
        // QJsonValue made from an integer would fail for a text.
        QCOMPARE(sent.value("price"), QJsonValue(250000));
        QCOMPARE(sent.value("discount"), QJsonValue(20000));
        QCOMPARE(sent.value("pay_now"), QJsonValue(true));
        QCOMPARE(sent.value("payment_method").toString(), u"cash"_qs);
        QCOMPARE(sent.value("method_details").toObject().value("cashregister_id"), box.value("_id"));
        QCOMPARE(h.balanceOf(u"/cashregister"_qs, box.value("_id").toString()), before + 230000);

        const AppointmentRecord invoiced = h.stored(id);
        QVERIFY(invoiced.invoiceId);
        QCOMPARE(invoiced.invoicePaymentStatus, std::optional(u"paid"_qs));
        const std::optional<QJsonObject> invoice = h.collection(u"/invoice"_qs).find(*invoiced.invoiceId);
        QVERIFY(invoice);
        QCOMPARE(invoice->value("total"), QJsonValue(230000));
        QCOMPARE(invoice->value("customer_id").toObject().value("_id"), customer.value("_id"));
        QCOMPARE(invoice->value("items").toArray().first().toObject().value("name").toString(), u"اصلاح مو"_qs);

        // The new invoice was opened (a page or a window over the panel).
        QTRY_VERIFY(invoiceShown(h, panel));
        closeInvoiceViews(h, panel);

        // It opens again from the details; the invoice list holds it.
        showAppointmentDetails(panel, h.container(), invoiced, BookingPresentation::dialog);
        QVERIFY((details = waitForWindow<AppointmentDetailsDialog>()));
        QVERIFY(details->view()->rowTexts().contains(bt::invoiceRow + bt::payPaid));
        // A look-up that finds no button gives null. The paid invoice has taken the issue button
        // away and brought the view button instead.
        QVERIFY(!details->view()->buttonLabelled(bt::issueInvoice));
        EngineTest::click(details->view()->buttonLabelled(bt::viewInvoice));
        // The details must be gone first, because invoiceShown() accepts any visible dialog and
        // could otherwise mistake them for the invoice.
        QTRY_VERIFY(!details || !details->isVisible());
        QTRY_VERIFY(invoiceShown(h, panel));
        closeInvoiceViews(h, panel);
        // Asked through the app's HTTP client and not read from the collection, so the listing
        // itself is tested and not just the stored record.
        const ApiResponse list = TestAsync::await(h.net().client().get(u"/invoice"_qs));
        bool listed = false;
        for (const QJsonValue& row : list.object().value("data").toArray())
            listed = listed || row.toObject().value("_id").toString() == *invoiced.invoiceId;
        QVERIFY(listed);
    }

    // Declining "لغو" sends nothing; a refusal shows the server's message and
    // leaves the details open; pressing again sends a new request.
    void refusedActionKeepsTheDetails()
    {
        BookingHarness h;
        QWidget* opener = h.navigator()->push(ScreenHarness::standInPage(u"/opener"_qs));
        const AppointmentRecord record = h.appointmentWith(AppointmentStatus::pending, true, false);
        const QString path = kAppointments + u'/' + record.id + u"/status"_qs;
        // The buttons offered depend on the signed-in user, so the profile has to be there before
        // the details are built.
        QVERIFY(waitForProfile(h));
        showAppointmentDetails(opener, h.container(), record, BookingPresentation::sheet);
        QPointer<AppointmentDetailsSheet> details = waitForWindow<AppointmentDetailsSheet>();
        QVERIFY(details);
        h.saveShot(u"appointment_details_sheet"_qs, details);
        QPushButton* cancel = details->view()->buttonLabelled(AppointmentTexts::cancel);
        QVERIFY(cancel);
        EngineTest::click(cancel);
        answerConfirm(u"confirmNo"_qs);
        // A request sent by mistake would arrive only a little later; without this pause a count
        // of 0 would prove nothing.
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(path), 0);
        QVERIFY(details && details->isVisible());

        // Only the next request to this path is refused. The press after it gets the normal
        // answer, which gives the count of 2 below: one refused and one accepted, with none from
        // the declined confirmation.
        h.standin().failNext(path, 1, 422, QJsonObject{{"message", "این نوبت قفل است"}});
        EngineTest::click(cancel);
        confirmYes();
        QVERIFY(waitForSnack(h, u"این نوبت قفل است"_qs));
        QVERIFY(details && details->isVisible());
        // The refusal must leave the stored state alone, and the same button must still work for
        // the second attempt.
        QCOMPARE(h.stored(record.id).status, AppointmentStatus::pending);
        EngineTest::click(cancel);
        confirmYes();
        QVERIFY(waitForSnack(h, AppointmentTexts::cancel + bt::done));
        QCOMPARE(h.standin().requestCount(path), 2);
        QTRY_VERIFY(!details || !details->isVisible());
        QCOMPARE(h.stored(record.id).status, AppointmentStatus::cancelled);
    }

    // ------------------------------------------------------------ the staff kept

    // Changing only the time of an appointment never unassigns its staff:
    // not when the staff list fails, not when the member has become
    // inactive. Picking "بدون تخصیص" does unassign.
    void onlyTheTimeChangedKeepsTheStaff_data()
    {
        QTest::addColumn<QString>("situation");
        // In the first two rows the form cannot offer the assigned member as an ordinary active
        // choice, and must still not report a change. The third row is the counterpart, where the
        // user really removes the member.
        QTest::newRow("staff list fails") << "fails";
        QTest::newRow("member became inactive") << "inactive";
        QTest::newRow("user unassigns") << "unassign";
    }
    void onlyTheTimeChangedKeepsTheStaff()
    {
        QFETCH(QString, situation);
        BookingHarness h;
        h.navigator()->push(ScreenHarness::standInPage(u"/opener"_qs));
        // An open appointment of a service without staff restrictions, given Sara.
        const AppointmentRecord seed = h.appointmentWith(AppointmentStatus::approved, true, false);
        // The service must have no staff restrictions, because "بدون تخصیص" is not offered for a
        // restricted one, as the booking test above shows. The loop does not stop at a match, so
        // the last suitable service is used.
        QString serviceId;
        for (const QJsonObject& s : h.collection(u"/appointment/services"_qs).records())
            if (s.value("staff_commissions").toArray().isEmpty() && s.value("status").toString() == u"active"_qs)
                serviceId = s.value("_id").toString();
        // This preparation is itself a PUT to the appointment's path. The form's own request is
        // therefore the second one, which is why the test waits for a count of 2 and reads the
        // last body.
        TestAsync::await(h.net().client().put(kAppointments + u'/' + seed.id,
                                              QJsonObject{{"service_id", serviceId}, {"assigned_staff_id", kSara}}));
        const AppointmentRecord record = h.stored(seed.id);
        QCOMPARE(record.assignedStaffId, std::optional(kSara));
        // The failure or the change of status has to be in place before the dialog opens, since
        // the form asks for the staff list by itself.
        if (situation == u"fails"_qs)
            h.standin().failNext(u"/staff"_qs, 1, 500);
        if (situation == u"inactive"_qs)
            TestAsync::await(h.net().client().patch(u"/staff/"_qs + kSara + u"/status"_qs, QJsonObject{{"is_active", false}}));
        const QList<ServiceOption> services = TestAsync::await(fetchActiveServices(h.container()));

        QuickAppointmentDialog dialog(h.container(), services, record, h.window());
        dialog.open();
        QuickBookingForm* form = dialog.form();
        // staffLoaded() is not waited for here, because one row makes the staff list fail. The
        // test waits for the request instead and then gives its answer 100 ms to be handled.
        QTRY_VERIFY(h.standin().requestCount(u"/staff"_qs) >= 1 && form->customersLoaded());
        QTest::qWait(100);
        if (situation == u"unassign"_qs) {
            QTRY_VERIFY(form->staffLoaded());
            QVERIFY(EngineTest::chooseOption(form->staffBox(), bt::noStaff));
        }
        form->setTime(record.startAt.time().addSecs(3600));
        EngineTest::click(form->submitButton());
        QTRY_COMPARE(h.requestsOf("PUT", kAppointments + u'/' + record.id).size(), 2);
        const QJsonObject body = h.requestsOf("PUT", kAppointments + u'/' + record.id).last().json();
        if (situation == u"unassign"_qs) {
            // The two ways of saying "no staff" differ: an explicit null removes the member, while
            // an absent field means unchanged. Both the null and the presence of the key are
            // checked.
            QVERIFY(body.value("assigned_staff_id").isNull() && body.contains("assigned_staff_id"));
            QTRY_COMPARE(h.stored(record.id).assignedStaffId, std::nullopt);
        } else {
            QVERIFY(!body.contains("assigned_staff_id"));
            // The new time must be stored before the staff member is compared; otherwise that
            // check could pass on the record as it was before the request.
            QTRY_COMPARE(h.stored(record.id).startAt, record.startAt.addSecs(3600));
            QCOMPARE(h.stored(record.id).assignedStaffId, std::optional(kSara));
        }
    }

    // ------------------------------------------------------------ the invoice form

    // The dialog's checks come first and send nothing; then a price of 0
    // sends {"price": 0, "pay_now": true}; a refusal shows the server's message.
    void checkoutChecksAndBody()
    {
        BookingHarness h;
        h.navigator()->push(ScreenHarness::standInPage(u"/opener"_qs));
        AppointmentRecord record = h.appointmentWith(AppointmentStatus::completed, false);
        // Without a price from the service the amount field starts empty, which the first check
        // needs.
        record.servicePrice.reset();
        AppointmentCheckoutDialog dialog(h.container(), record, h.window());
        dialog.open();
        AppointmentCheckoutForm* form = dialog.form();
        const QString path = kAppointments + u'/' + record.id + u"/invoice"_qs;
        QCOMPARE(form->priceField()->text(), QString());
        QVERIFY(!form->onAccountButton()->isEnabled()); // no customer
        QCOMPARE(form->noteLabel()->text(), bt::cashNote);
        EngineTest::click(form->submitButton());
        QCOMPARE(form->errorText(), bt::enterAmount);
        TestInput::typeText(form->priceField()->edit(), u"1234567"_qs);
        QCOMPARE(form->priceField()->text(), u"1,234,567"_qs);
        TestInput::typeText(form->discountField()->edit(), u"2000000"_qs);
        // 1,234,567 less 2,000,000 would be negative; the total is held at 0 while typing, and the
        // discount is refused only on submit.
        QCOMPARE(form->totalLabel()->text(), u"0"_qs + bt::toman);
        EngineTest::click(form->submitButton());
        QCOMPARE(form->errorText(), bt::discountTooBig);
        QCOMPARE(h.standin().requestCount(path), 0);

        replaceText(form->discountField()->edit(), QString());
        // A typed 0 is a valid price, unlike the empty field refused above.
        replaceText(form->priceField()->edit(), u"0"_qs);
        h.standin().failNext(path, 1, 422, QJsonObject{{"message", "فاکتور قبلاً صادر شده"}});
        EngineTest::click(form->submitButton());
        QTRY_COMPARE(form->errorText(), u"فاکتور قبلاً صادر شده"_qs);
        // Whole objects are compared, so any extra key would fail. The cleared discount is left
        // out, not sent as 0, and with nothing to pay there is no payment method either.
        QCOMPARE(h.standin().requests(path).first().json(), (QJsonObject{{"price", 0}, {"pay_now", true}}));
        QVERIFY(dialog.isVisible());
    }

    // Without a bank account or a cash box the sheet moves to "به حساب
    // مشتری"; for an appointment without a customer nothing can be recorded,
    // so the submit is blocked with a message.
    void walkInWithoutAccountsIsBlocked()
    {
        BookingHarness h;
        h.navigator()->push(ScreenHarness::standInPage(u"/opener"_qs));
        // Both collections are emptied before the sheet opens, because it loads its accounts from
        // them.
        h.collection(u"/bank"_qs).clear();
        h.collection(u"/cashregister"_qs).clear();
        const AppointmentRecord record = h.appointmentWith(AppointmentStatus::completed, false);
        AppointmentCheckoutSheet sheet(h.container(), record, h.window());
        sheet.open();
        AppointmentCheckoutForm* form = sheet.form();
        QTRY_COMPARE(form->noteLabel()->text(), bt::noAccounts);
        // With no account to pay into, the form has left "pay now" by itself and the user cannot
        // go back to it. The remaining way, the customer's account, needs a customer, and this
        // appointment has none.
        QVERIFY(!form->payNow());
        QVERIFY(!form->paidButton()->isEnabled());
        h.saveShot(u"appointment_checkout_no_accounts"_qs, &sheet);
        EngineTest::click(form->submitButton());
        QCOMPARE(form->errorText(), bt::cannotRecord);
        QTest::qWait(100);
        QCOMPARE(h.standin().requestCount(kAppointments + u'/' + record.id + u"/invoice"_qs), 0);
    }

    // An answer without "data": the appointment is fetched again; when the
    // server made the invoice it is shown, else the failure is told.
    void answerWithoutDataLooksAgain()
    {
        BookingHarness h;
        h.navigator()->push(ScreenHarness::standInPage(u"/opener"_qs));
        const AppointmentRecord record = h.appointmentWith(AppointmentStatus::completed, true);
        const QString path = kAppointments + u'/' + record.id + u"/invoice"_qs;

        AppointmentCheckoutDialog first(h.container(), record, h.window());
        first.open();
        // The scripted reply takes the place of the normal handling, so no invoice is made. The
        // appointment fetched again has none either, and the form must report the failure in spite
        // of "success".
        h.standin().scriptNext(path, 1, StandinReply::json(QJsonObject{{"success", true}}));
        EngineTest::click(first.form()->submitButton());
        QTRY_COMPARE(first.form()->errorText(), bt::issueFailed);

        // The server made it this time, and still said nothing readable.
        std::optional<QJsonObject> stored = h.collection(kAppointments).find(record.id);
        // Puts the invoice into the stored appointment by hand, in the embedded form with its
        // payment state. `record` is the older copy without an invoice, so the second dialog still
        // lets the user submit and can learn of the invoice only by looking again.
        stored->insert("invoice_id", QJsonObject{{"_id", "inv-made"}, {"payment_status", "paid"}});
        h.collection(kAppointments).replace(*stored);
        AppointmentCheckoutDialog second(h.container(), record, h.window());
        second.open();
        std::optional<AppointmentInvoiceResult> result;
        // Connected before the press, so the signal cannot be missed.
        connect(second.form(), &AppointmentCheckoutForm::issued, this,
                [&result](const AppointmentInvoiceResult& r) { result = r; });
        // "data" is present this time, but a text instead of an object; it has to be treated like
        // a missing one.
        h.standin().scriptNext(path, 1, StandinReply::json(QJsonObject{{"success", true}, {"data", "ok"}}));
        EngineTest::click(second.form()->submitButton());
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->invoiceId, u"inv-made"_qs);
        // The invoice found is marked as paid, so the result must carry no payment error along
        // with the id.
        QCOMPARE(result->paymentError, std::nullopt);
    }

    // A double press books once and issues one invoice; a retried press
    // (same key) is answered again without a second invoice.
    void doublePressesSendOnce()
    {
        BookingHarness h;
        h.navigator()->push(ScreenHarness::standInPage(u"/opener"_qs));
        const QList<ServiceOption> services = TestAsync::await(fetchActiveServices(h.container()));
        // Without an existing appointment the dialog opens for a new booking.
        QuickAppointmentDialog booking(h.container(), services, std::nullopt, h.window());
        booking.open();
        booking.form()->chooseService(2); // no staff restriction
        // The delay holds the first answer back for 300 ms, so that the second click and the
        // Return key arrive while the request is still under way.
        h.standin().delayNext(kAppointments, 1, std::chrono::milliseconds(300));
        EngineTest::click(booking.form()->submitButton());
        EngineTest::click(booking.form()->submitButton());
        QTest::keyClick(booking.form()->submitButton(), Qt::Key_Return);
        QVERIFY(booking.isVisible()); // Return while busy closes nothing
        QTRY_VERIFY(!booking.isVisible());
        QCOMPARE(h.requestsOf("POST", kAppointments).size(), 1);

        const AppointmentRecord record = h.appointmentWith(AppointmentStatus::completed, true);
        const QString path = kAppointments + u'/' + record.id + u"/invoice"_qs;
        // Counted before the checkout, since the collection may already hold invoices; only the
        // difference of one matters.
        const qsizetype invoices = h.collection(u"/invoice"_qs).size();
        AppointmentCheckoutDialog checkout(h.container(), record, h.window());
        checkout.open();
        h.standin().delayNext(path, 1, std::chrono::milliseconds(300));
        EngineTest::click(checkout.form()->submitButton());
        EngineTest::click(checkout.form()->submitButton());
        QTRY_VERIFY(!checkout.isVisible());
        // Requests and invoices are counted separately: the form must send once, and the server
        // must make one invoice.
        QCOMPARE(h.standin().requestCount(path), 1);
        QCOMPARE(h.collection(u"/invoice"_qs).size(), invoices + 1);

        // Sends the first request's key again with a different body, a price of 1. The server must
        // answer with the invoice it already made, so the key decides and not the content.
        const QByteArray key = h.standin().requests(path).first().header("Idempotency-Key");
        RequestOptions again;
        again.idempotencyKey = key;
        const ApiResponse repeated = TestAsync::await(h.net().client().post(path, QJsonObject{{"price", 1}, {"pay_now", true}}, again));
        QCOMPARE(repeated.object().value("data").toObject().value("invoice_id").toString(), *h.stored(record.id).invoiceId);
        QCOMPARE(h.collection(u"/invoice"_qs).size(), invoices + 1);
    }

    // ------------------------------------------------------------ the create flows

    // Without an active service: the owner is led to the services page, a
    // staff member without "service.add" reads that none is defined yet.
    void noServiceLeadsToTheServices()
    {
        BookingHarness h;
        QWidget* opener = h.navigator()->push(ScreenHarness::standInPage(u"/opener"_qs));
        QVERIFY(waitForProfile(h));
        // `s` is a copy that can be changed and is then written back with replace(). All services
        // become inactive, and a booking needs an active one.
        for (QJsonObject s : h.collection(u"/appointment/services"_qs).records()) {
            s.insert("status", "inactive");
            h.collection(u"/appointment/services"_qs).replace(s);
        }
        startBookingSheet(opener, h.container(), std::nullopt);
        QPointer<NoServicesDialog> ask = waitForWindow<NoServicesDialog>();
        QVERIFY(ask);
        h.saveShot(u"no_services_dialog"_qs, ask);
        EngineTest::click(ask->findChild<QPushButton*>(u"noServicesAdd"_qs));
        QTRY_VERIFY(dynamic_cast<ServicesScreen*>(h.navigator()->top()));

        // Changes the signed-in user while the app is running. The profile is scripted first, then
        // the provider is invalidated so that it loads again, and the wait is for a staff profile.
        // This member may book but lacks "service.add", so a message is expected in place of the
        // dialog.
        scriptStaffProfile(h.standin(), {u"appointment.add"_qs});
        h.container().invalidate(currentUserProvider);
        QVERIFY(waitForProfile(h, true));
        startBookingDialog(h.navigator()->top(), h.container(), {});
        QVERIFY(waitForSnack(h, bt::noServiceYet));
    }

    // The full-screen list: its add button runs the quick booking as a
    // sheet, and "خدمات" shows only to users who may add services.
    void listScreenBooksWithTheSheet()
    {
        BookingHarness h;
        auto* screen = new AppointmentListScreen(h.container(), false);
        h.navigator()->push(screen);
        // The buttons depend on the user's rights, which arrive after the screen is shown, so both
        // their existence and their visibility are polled.
        QTRY_VERIFY(screen->servicesButton() && screen->servicesButton()->isVisible());
        QTRY_VERIFY(screen->addButton() && screen->addButton()->isVisible());
        EngineTest::click(screen->addButton());
        QPointer<QuickAppointmentSheet> sheet = waitForWindow<QuickAppointmentSheet>();
        QVERIFY(sheet);
        QVERIFY(sheet->form()->moreOptionsButton());
        QCOMPARE(sheet->form()->moreOptionsButton()->text(), bt::moreOptionsLong);
        // Waits for both lists so that the saved picture shows the filled form and not a loading
        // state.
        QTRY_VERIFY(sheet->form()->customersLoaded() && sheet->form()->staffLoaded());
        h.saveShot(u"quick_booking_sheet"_qs, sheet);
        // Closes the sheet without booking anything.
        sheet->reject();
    }
};

ZORVEL_TEST_MAIN(AppointmentBookingTest)
#include "tst_appointment_booking.moc"
