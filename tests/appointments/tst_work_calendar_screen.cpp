// The work calendar against the stand-in: Dey 1405 with a cheque, an
// appointment and the seeded invoices' dues on their days; the kind filter;
// the stored month with the offline notice when no answer comes; a first
// visit without any answer; a month that fails after another month was
// shown; the events opening their details and the invoice; the rendering.
#include "core/util/digits.h"
#include "appointments/work_calendar_screen.h"
#include "appointments/work_calendar_texts.h"
#include "appointments/work_calendar_widgets.h"
#include "core/async/detached.h"
#include "calendar/reminder_scheduler.h"
#include "core/state/app_container.h"
#include "tests/support/net_harness.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace T = WorkCalendarTexts;

namespace {

// Dey 1405: 22 December 2026 to 20 January 2027.
const QDate kDey5(2026, 12, 26);
const QDate kDey10(2026, 12, 31);

class CalendarHarness : public ProxiedScreenHarness {
public:
    CalendarHarness() : ProxiedScreenHarness(QSize(1024, 700), std::chrono::milliseconds(8000))
    {
        auto& resources = standin().resources();
        resources.collection(QStringLiteral("/checkbank"))
            .seed({QJsonObject{{QStringLiteral("number_check"), QStringLiteral("7781")},
                               {QStringLiteral("price"), 3200000},
                               {QStringLiteral("due_date"), QDateTime(kDey5, QTime(0, 0)).toString(Qt::ISODateWithMs)},
                               {QStringLiteral("status"), QStringLiteral("pending")},
                               {QStringLiteral("type"), QStringLiteral("incoming")}}});
        resources.collection(QStringLiteral("/appointment"))
            .seed({QJsonObject{{QStringLiteral("service_title"), QStringLiteral("رنگ مو")},
                               {QStringLiteral("service_price"), 900000},
                               {QStringLiteral("start_at"), QDateTime(kDey10, QTime(15, 0)).toUTC().toString(Qt::ISODateWithMs)},
                               {QStringLiteral("end_at"), QDateTime(kDey10, QTime(16, 0)).toUTC().toString(Qt::ISODateWithMs)},
                               {QStringLiteral("status"), QStringLiteral("approved")}}});
        appointmentId = resources.collection(QStringLiteral("/appointment")).records().last().value(QLatin1String("_id")).toString();
    }

    WorkCalendarScreen* openScreen()
    {
        auto* screen = new WorkCalendarScreen(container());
        navigator()->push(screen);
        QCoreApplication::processEvents();
        return screen;
    }

    // A seeded invoice that falls due in Dey 1405 with money left, and its day.
    std::optional<std::pair<QJsonObject, QDate>> invoiceDueInDey()
    {
        for (const QJsonObject& invoice : standin().resources().collection(QStringLiteral("/invoice")).records()) {
            const QDateTime due = QDateTime::fromString(invoice.value(QLatin1String("due_date")).toString(), Qt::ISODateWithMs);
            if (due.isValid() && due.toLocalTime().date() >= QDate(2026, 12, 22)
                && due.toLocalTime().date() <= QDate(2027, 1, 20))
                return std::pair{invoice, due.toLocalTime().date()};
        }
        return std::nullopt;
    }

    QString appointmentId;
};

CalendarEventDetailsSheet* openSheet()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<CalendarEventDetailsSheet*>(w); sheet && sheet->isVisible())
            return sheet;
        if (auto* sheet = w->findChild<CalendarEventDetailsSheet*>(); sheet && sheet->isVisible())
            return sheet;
    }
    return nullptr;
}

bool loaded(WorkCalendarScreen* screen)
{
    return !screen->progress()->isVisible();
}

// Lets every request of the screen end (the month, the overdue list and the
// reminders' rebuild) before the harness goes.
void settle(CalendarHarness& h, WorkCalendarScreen* screen)
{
    QTRY_VERIFY(loaded(screen));
    QTRY_VERIFY(!h.container().read(reminderSchedulerProvider).isRefreshing());
    QTRY_VERIFY(!h.container().read(overdueEventsProvider).state().isLoading());
    QTest::qWait(20);
}

QStringList tileTitles(WorkCalendarScreen* screen)
{
    QStringList titles;
    for (CalendarEventTile* tile : screen->dayPanel()->tiles())
        titles.append(tile->event().title);
    return titles;
}

} // namespace

class WorkCalendarScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Nothing received and no copy (first, before any month is kept): the
    // failure in place of the calendar, and a retry that works.
    void firstVisitWithoutAnswer()
    {
        CalendarHarness h;
        // The month and the reminders' rebuild, in whichever order they go,
        // each sent again once when its connection closes.
        h.faults().failNext(QStringLiteral("/calendar/events"), 4, FaultProxy::Fault::dropAnswer);
        WorkCalendarScreen* screen = h.openScreen();   // the current month
        QTRY_VERIFY_WITH_TIMEOUT(screen->showsError(), 20000);   // the retries, on a loaded machine
        QCOMPARE(screen->errorText()->text(), T::noConnection);
        QVERIFY(screen->retryButton()->isVisible());
        clickOn(screen->retryButton());
        QTRY_VERIFY(!screen->showsError());
        settle(h, screen);
    }

    void deyShowsTheEventsOnTheirDays()
    {
        CalendarHarness h;
        const auto due = h.invoiceDueInDey();
        QVERIFY2(due, "a seeded invoice falls due in Dey 1405");
        WorkCalendarScreen* screen = h.openScreen();
        screen->showMonth(1405, 10);
        QTRY_VERIFY(loaded(screen));
        QCOMPARE(screen->monthGrid()->title()->text(), persianDigits(QStringLiteral("دی 1405")));
        QVERIFY(!screen->showsError());
        QCOMPARE(screen->selectedDay(), QDate(2026, 12, 22));

        QVERIFY(screen->monthGrid()->cellOf(kDey5)->dots().contains(QStringLiteral("cheque")));
        QVERIFY(screen->monthGrid()->cellOf(kDey10)->dots().contains(QStringLiteral("appointment")));
        QVERIFY(screen->monthGrid()->cellOf(due->second)->dots().contains(QStringLiteral("sale_settlement")));

        clickOn(screen->monthGrid()->cellOf(kDey5));
        QCOMPARE(screen->selectedDay(), kDey5);
        QVERIFY(tileTitles(screen).contains(QStringLiteral("چک 7781")));
        clickOn(screen->monthGrid()->cellOf(kDey10));
        QCOMPARE(tileTitles(screen), QStringList{QStringLiteral("رنگ مو")});
        QCOMPARE(screen->dayPanel()->title()->text(), persianDigits(QStringLiteral("پنج شنبه 10 دی")));
        screen->selectDay(due->second);
        QVERIFY(tileTitles(screen).contains(QStringLiteral("فاکتور ")
                                            + due->first.value(QLatin1String("invoice_number")).toString()));

        // Hiding appointments empties their day and drops the dot.
        clickOn(screen->kindFilter()->chip(QStringLiteral("appointment")));
        QVERIFY(screen->monthGrid()->cellOf(kDey10)->dots().isEmpty());
        screen->selectDay(kDey10);
        QVERIFY(screen->dayPanel()->tiles().isEmpty());
        QVERIFY(screen->dayPanel()->emptyLabel()->isVisible());
        clickOn(screen->kindFilter()->chip(QStringLiteral("appointment")));
        QCOMPARE(tileTitles(screen), QStringList{QStringLiteral("رنگ مو")});

        QVERIFY(h.saveShot(QStringLiteral("work_calendar_dey"), screen));
        settle(h, screen);
    }

    // No answer: the month read earlier comes from the stored copy with the notice.
    void storedMonthShowsOffline()
    {
        CalendarHarness h;
        WorkCalendarScreen* screen = h.openScreen();
        screen->showMonth(1405, 10);
        QTRY_VERIFY(loaded(screen));
        QVERIFY(!screen->offlineNotice()->isVisible());

        h.faults().failNext(QStringLiteral("/calendar/events"), 10, FaultProxy::Fault::dropAnswer);
        h.faults().failNext(QStringLiteral("/calendar/overdue"), 10, FaultProxy::Fault::dropAnswer);
        auto* second = h.openScreen();
        second->showMonth(1405, 10);
        h.container().invalidate(calendarMonthEventsProvider);
        QTRY_VERIFY(second->offlineNotice()->isVisible());
        QTRY_VERIFY(loaded(second));
        QVERIFY(!second->showsError());
        QVERIFY(second->monthGrid()->cellOf(kDey5)->dots().contains(QStringLiteral("cheque")));
        QVERIFY(h.saveShot(QStringLiteral("work_calendar_offline"), second));
        settle(h, second);
    }

    // A month that fails after another month was shown says so, with a retry,
    // instead of looking empty; the server's message is shown as it came.
    void monthFailingAfterAnotherIsTold()
    {
        CalendarHarness h;
        WorkCalendarScreen* screen = h.openScreen();
        screen->showMonth(1405, 9);
        settle(h, screen);
        QVERIFY(!screen->monthErrorNotice()->isVisible());

        h.standin().failNext(QStringLiteral("/calendar/events"), 1, 500,
                             QJsonObject{{QStringLiteral("message"), QStringLiteral("سرویس تقویم در دسترس نیست")}});
        screen->moveMonth(1);
        QTRY_VERIFY(screen->monthErrorNotice()->isVisible());
        QCOMPARE(screen->monthErrorText()->text(), QStringLiteral("سرویس تقویم در دسترس نیست"));
        QVERIFY(!screen->showsError());
        QVERIFY(screen->monthGrid()->cellOf(kDey5)->dots().isEmpty());
        QVERIFY(h.saveShot(QStringLiteral("work_calendar_month_failed"), screen));

        auto* retry = screen->monthErrorNotice()->findChild<QPushButton*>();
        QCOMPARE(retry->text(), T::retry);
        clickOn(retry);
        QTRY_VERIFY(!screen->monthErrorNotice()->isVisible());
        QTRY_VERIFY(screen->monthGrid()->cellOf(kDey5)->dots().contains(QStringLiteral("cheque")));
        settle(h, screen);
    }

    // A failure of the month on screen keeps its page without a notice.
    void refreshFailureKeepsTheMonth()
    {
        CalendarHarness h;
        WorkCalendarScreen* screen = h.openScreen();
        screen->showMonth(1405, 10);
        settle(h, screen);
        h.standin().failNext(QStringLiteral("/calendar/events"), 3, 500);
        runDetached(screen->refreshWorkCalendar(), "test");
        QTRY_VERIFY(loaded(screen));
        QVERIFY(!screen->monthErrorNotice()->isVisible());
        QVERIFY(!screen->showsError());
        QVERIFY(screen->monthGrid()->cellOf(kDey5)->dots().contains(QStringLiteral("cheque")));
        settle(h, screen);
    }

    // An appointment opens its own details; a settlement opens the calendar's
    // details, which lead to the invoice; the done filter asks again.
    void eventsOpenTheirDetails()
    {
        CalendarHarness h;
        const auto due = h.invoiceDueInDey();
        QVERIFY(due);
        WorkCalendarScreen* screen = h.openScreen();
        screen->showMonth(1405, 10);
        QTRY_VERIFY(loaded(screen));
        QSignalSpy opened(screen, &WorkCalendarScreen::detailsOpened);

        screen->selectDay(kDey10);
        clickOn(screen->dayPanel()->tiles().first());
        QCOMPARE(opened.size(), 1);
        const auto appointment = opened.takeFirst().first().value<CalendarEvent>();
        QCOMPARE(appointment.type, QStringLiteral("appointment"));
        QCOMPARE(appointment.refId, h.appointmentId);
        QVERIFY(!openSheet());

        screen->selectDay(due->second);
        CalendarEventTile* settlement = nullptr;
        for (CalendarEventTile* tile : screen->dayPanel()->tiles())
            if (tile->event().type == QLatin1String("sale_settlement"))
                settlement = tile;
        QVERIFY(settlement);
        clickOn(settlement);
        CalendarEventDetailsSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = openSheet()));
        QVERIFY(sheet->invoiceButton());
        QCOMPARE(sheet->invoiceButton()->text(), T::openInvoice);
        QVERIFY(h.saveShot(QStringLiteral("work_calendar_details"), sheet));
        QPointer<CalendarEventDetailsSheet> guard(sheet);
        clickOn(sheet->invoiceButton());
        QTRY_VERIFY(!guard);
        // The invoice's page (or its dialog) is what now stands over the calendar.
        QTRY_VERIFY(QApplication::activeModalWidget() || h.navigator()->top() != screen);
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();

        const auto askedForDone = [&h] {
            for (const StandinRecord& r : h.standin().requests(QStringLiteral("/calendar/events")))
                if (r.target.contains("include_done=true"))
                    return true;
            return false;
        };
        QVERIFY(!askedForDone());
        screen->showDoneAction()->trigger();
        QTRY_VERIFY(askedForDone());
        QTRY_VERIFY(loaded(screen));
        settle(h, screen);
    }
};

ZORVEL_TEST_MAIN(WorkCalendarScreenTest)
#include "tst_work_calendar_screen.moc"
