// The appointments week screen against the stand-in: the week strip across a
// Jalali month end and a year end with the week each day asks for, booking
// by keyboard in a free slot and with the add button (the week fetched again
// after a save), the cancelled ones hidden and shown, the creator menu, and
// a failed week told both with nothing at hand and with an older week at
// hand (never a silently empty day).
#include "core/util/digits.h"
#include "appointments/appointment_providers.h"
#include "appointments/appointments_screen.h"
#include "appointments/appointments_texts.h"
#include "appointments/day_timeline.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace T = AppointmentTexts;

namespace {

const QString kAppointments = QStringLiteral("/appointment");

// A fixed "now" for the screen: Friday 27 Azar 1405, 10:00.
QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 12, 18), QTime(10, 0));
}

struct Booking {
    std::optional<QDateTime> start;
    std::function<void()> onSaved;
};

class WeekHarness : public StandinScreenHarness {
public:
    WeekHarness(const QString& phone = StandinAuth::ownerPhone) : StandinScreenHarness(QSize(1024, 700), phone) {}

    StandinCollection& appointments() { return server->resources().collection(kAppointments); }

    void add(const QDateTime& start, int minutes, const QString& status, const QString& title)
    {
        appointments().insert(QJsonObject{
            {u"service_id"_qs, u"s1"_qs},
            {u"service_title"_qs, title},
            {u"start_at"_qs, start.toUTC().toString(Qt::ISODateWithMs)},
            {u"end_at"_qs, start.addSecs(minutes * 60).toUTC().toString(Qt::ISODateWithMs)},
            {u"status"_qs, status},
        });
    }

    // The weeks asked for: the "from" of each GET "/appointment".
    QStringList weeksAsked()
    {
        QStringList from;
        for (const StandinRecord& r : server->requests(kAppointments))
            if (r.method == "GET" && r.target.contains('?'))
                from << QUrlQuery(QString::fromUtf8(r.target.mid(r.target.indexOf('?') + 1)))
                            .queryItemValue(u"from"_qs, QUrl::FullyDecoded);
        return from;
    }

    AppointmentsScreen* openScreen(QList<Booking>* bookings = nullptr)
    {
        auto* screen = new AppointmentsScreen(container(), nullptr, fixedNow);
        if (bookings)
            screen->setBookingOpener([bookings](QWidget*, std::optional<QDateTime> start, std::function<void()> saved) {
                bookings->append({std::move(start), std::move(saved)});
            });
        navigator()->push(screen);
        QCoreApplication::processEvents();
        return screen;
    }
};

QString utc(const QDate& day)
{
    return QDateTime(day, QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs);
}

bool settled(AppointmentsScreen* screen)
{
    return !screen->progress()->isVisible();
}

QStringList dayNumbers(WeekStrip* strip)
{
    QStringList days;
    for (WeekDayCell* cell : strip->cells())
        days << normalizeDigits(cell->text());   // shown in Persian digits
    return days;
}

} // namespace

class AppointmentsWeekTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void weekStripAcrossMonthAndYearEnds()
    {
        WeekHarness h;
        AppointmentsScreen* screen = h.openScreen();
        WeekStrip* strip = screen->weekStrip();
        QCOMPARE(strip->title()->text(), persianDigits(u"آذر 1405"_qs));
        QVERIFY(strip->todayButton()->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(settled(screen), 10000);
        // Friday 18 Dec: the week from Saturday 12 Dec.
        QCOMPARE(h.weeksAsked().last(), utc(QDate(2026, 12, 12)));

        // Monday 30 Azar: its week runs into Dey.
        screen->selectDay(QDate(2026, 12, 21));
        QCOMPARE(strip->title()->text(), persianDigits(u"آذر 1405"_qs));
        QCOMPARE(dayNumbers(strip), (QStringList{"28", "29", "30", "1", "2", "3", "4"}));
        QVERIFY(strip->cells()[3]->accessibleName().contains(u"دی"_qs));
        QVERIFY(!strip->todayButton()->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(h.weeksAsked().last(), utc(QDate(2026, 12, 19)), 10000);
        strip->nextButton()->click();
        QCOMPARE(screen->selectedDay(), QDate(2026, 12, 28));
        QCOMPARE(strip->title()->text(), persianDigits(u"دی 1405"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(h.weeksAsked().last(), utc(QDate(2026, 12, 26)), 10000);

        // 27 Esfand 1405 (a common year: Esfand has 29 days), then into 1406.
        screen->selectDay(QDate(2027, 3, 18));
        QCOMPARE(strip->title()->text(), persianDigits(u"اسفند 1405"_qs));
        QCOMPARE(dayNumbers(strip), (QStringList{"22", "23", "24", "25", "26", "27", "28"}));
        strip->nextButton()->click();
        QCOMPARE(screen->selectedDay(), QDate(2027, 3, 25));
        QCOMPARE(strip->title()->text(), persianDigits(u"فروردین 1406"_qs));
        QCOMPARE(dayNumbers(strip), (QStringList{"29", "1", "2", "3", "4", "5", "6"}));
        QTRY_COMPARE_WITH_TIMEOUT(h.weeksAsked().last(), utc(QDate(2027, 3, 20)), 10000);
        strip->previousButton()->click();
        QCOMPARE(screen->selectedDay(), QDate(2027, 3, 18));

        // The arrows walk the days, into the next week.
        WeekDayCell* friday = strip->cells()[6];
        friday->setFocus();
        QTRY_VERIFY(friday->hasFocus());
        QTest::keyClick(friday, strip->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(screen->selectedDay(), QDate(2027, 3, 20));
        QCOMPARE(strip->title()->text(), persianDigits(u"اسفند 1405"_qs));
        QVERIFY(strip->cells()[0]->hasFocus());
        QTest::keyClick(strip->cells()[0], strip->layoutDirection() == Qt::RightToLeft ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(screen->selectedDay(), QDate(2027, 3, 19));
        QVERIFY(strip->cells()[6]->hasFocus());

        // A tap on a cell chooses that day; "امروز" comes back to today.
        strip->cells()[0]->click();
        QCOMPARE(screen->selectedDay(), QDate(2027, 3, 13));
        QCOMPARE(strip->layoutDirection(), Qt::RightToLeft);
        strip->todayButton()->click();
        QCOMPARE(screen->selectedDay(), fixedNow().date());
        QVERIFY(strip->todayButton()->isHidden());
        h.saveShot(u"appointments-week"_qs);
    }

    // A free slot is chosen with the keys and booked; after the save the
    // week is fetched again and the new appointment drawn.
    void keyboardBookingInAFreeSlot()
    {
        WeekHarness h;
        h.appointments().clear();
        const QDate day(2026, 12, 20);
        h.add(QDateTime(day, QTime(9, 0)), 60, u"approved"_qs, u"رنگ مو"_qs);
        QList<Booking> bookings;
        AppointmentsScreen* screen = h.openScreen(&bookings);
        screen->selectDay(day);
        QTRY_VERIFY_WITH_TIMEOUT(settled(screen) && screen->timeline()->canvas()->blocks().size() == 1, 10000);
        TimelineCanvas* canvas = screen->timeline()->canvas();
        canvas->setFocus();
        QTRY_VERIFY(canvas->hasFocus());
        // Home is 07:00; Page Down moves an hour, Down a quarter.
        QTest::keyClick(canvas, Qt::Key_Home);
        QTest::keyClick(canvas, Qt::Key_PageDown);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(canvas, Qt::Key_Down);
        QTest::keyClick(canvas, Qt::Key_Return);
        QCOMPARE(bookings.size(), 1);
        QCOMPARE(bookings[0].start, std::optional(QDateTime(day, QTime(8, 45))));

        const int asked = h.weeksAsked().size();
        h.add(QDateTime(day, QTime(8, 45)), 30, u"pending"_qs, u"اصلاح"_qs);
        bookings[0].onSaved();
        QTRY_VERIFY_WITH_TIMEOUT(h.weeksAsked().size() > asked, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->timeline()->canvas()->blocks().size(), 2, 10000);
        // The two overlap (08:45-09:15 and 09:00-10:00): side by side.
        const auto& blocks = screen->timeline()->canvas()->blocks();
        QCOMPARE(blocks[0].columns, 2);
        QCOMPARE(blocks[1].columns, 2);
        h.saveShot(u"appointments-week-overlap"_qs);

        // The add button: 09:00 on another day, no start on today.
        screen->addButton()->click();
        QCOMPARE(bookings.last().start, std::optional(QDateTime(day, QTime(9, 0))));
        screen->weekStrip()->todayButton()->click();
        screen->addButton()->click();
        QCOMPARE(bookings.last().start, std::nullopt);
        // Today carries the present-time line.
        QVERIFY(screen->timeline()->canvas()->nowLine().has_value());
    }

    void inactiveHiddenUntilShown()
    {
        WeekHarness h;
        h.appointments().clear();
        const QDate day(2026, 12, 22);
        h.add(QDateTime(day, QTime(11, 0)), 30, u"cancelled"_qs, u"اصلاح"_qs);
        AppointmentsScreen* screen = h.openScreen();
        screen->selectDay(day);
        QTRY_VERIFY_WITH_TIMEOUT(settled(screen), 10000);
        WeekDayCell* cell = screen->weekStrip()->cells()[3];
        QCOMPARE(cell->date(), day);
        QVERIFY(!cell->hasAppointments());
        QVERIFY(screen->dayList().isEmpty());
        QCOMPARE(screen->timeline()->hint()->text(), T::emptyDayHint);
        QVERIFY(screen->timeline()->hint()->isVisible());

        screen->chooseOption(u"inactive"_qs);
        QVERIFY(screen->showsInactive());
        QVERIFY(cell->hasAppointments());
        QCOMPARE(screen->timeline()->canvas()->blocks().size(), 1);
        QVERIFY(screen->timeline()->hint()->isHidden());
    }

    void creatorMenu()
    {
        {
            WeekHarness h;
            AppointmentsScreen* screen = h.openScreen();
            QTRY_VERIFY_WITH_TIMEOUT(settled(screen), 10000);
            // The owner with a staff list: all, only me, and each member.
            QStringList labels;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    std::unique_ptr<QMenu> menu(screen->buildOptionsMenu());
                    labels.clear();
                    for (QAction* action : menu->actions())
                        if (!action->isSeparator())
                            labels << action->text();
                    return labels.size() > 3;
                }(),
                10000);
            QCOMPARE(labels.mid(0, 3), (QStringList{T::showInactive, T::allCreators, T::onlyMe}));
            QVERIFY(!screen->optionsButton()->property("filterSet").toBool());
            QVERIFY(screen->servicesButton()->isVisibleTo(screen));

            std::unique_ptr<QMenu> menu(screen->buildOptionsMenu());
            const QString onlyMe = menu->actions()[3]->data().toString();
            QVERIFY(onlyMe.startsWith(u"issuer:"_qs) && onlyMe.size() > 7);
            screen->chooseOption(onlyMe);
            QVERIFY(screen->optionsButton()->property("filterSet").toBool());
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const auto& [key, value] : h.lastListQuery(kAppointments))
                        if (key == u"created_by"_qs)
                            return value == onlyMe.mid(7);
                    return false;
                }(),
                10000);
            screen->chooseOption(u"issuer:"_qs);
            QVERIFY(!screen->optionsButton()->property("filterSet").toBool());
            QVERIFY(!h.container().read(appointmentCreatorFilterProvider).state());
        }
        {
            // A staff member: only the inactive toggle, and no services button without "service.add".
            WeekHarness h(StandinAuth::staffPhone);
            AppointmentsScreen* screen = h.openScreen();
            QTRY_VERIFY_WITH_TIMEOUT(settled(screen), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(h.container().read(currentPermissionsProvider).state().id.has_value(), 10000);
            std::unique_ptr<QMenu> menu(screen->buildOptionsMenu());
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions()[0]->text(), T::showInactive);
        }
    }

    // A failed week with nothing at hand shows the error view with the
    // server's message; a failed week while an earlier one is at hand shows
    // the error strip with retry, and no empty-day hint.
    void failedWeeks()
    {
        WeekHarness h;
        h.standin().failNext(kAppointments, 1, 500, QJsonObject{{u"message"_qs, u"سرور در دسترس نیست"_qs}});
        AppointmentsScreen* screen = h.openScreen();
        QTRY_VERIFY_WITH_TIMEOUT(screen->errorView()->isVisible(), 10000);
        QCOMPARE(screen->errorMessage()->text(), u"سرور در دسترس نیست"_qs);
        screen->errorRetry()->click();
        QTRY_VERIFY_WITH_TIMEOUT(screen->timeline()->isVisible() && settled(screen), 10000);
        QVERIFY(!screen->errorView()->isVisible());
        QVERIFY(screen->staleNotice()->isHidden());

        h.standin().failNext(kAppointments, 1, 500);
        screen->weekStrip()->nextButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(screen->staleNotice()->isVisible(), 10000);
        QVERIFY(!screen->errorView()->isVisible());
        QVERIFY(screen->timeline()->hint()->isHidden());
        h.saveShot(u"appointments-week-stale"_qs);
        screen->staleRetry()->click();
        QTRY_VERIFY_WITH_TIMEOUT(screen->staleNotice()->isHidden() && settled(screen), 10000);
    }
};

ZORVEL_TEST_MAIN(AppointmentsWeekTest)
#include "tst_appointments_week.moc"
