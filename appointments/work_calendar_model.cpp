#include "appointments/work_calendar_model.h"

#include "appointments/appointment_record.h"
#include "appointments/work_calendar_texts.h"
#include "calendar/reminder_kinds.h"
#include "core/util/date_format.h"
#include "core/util/number_format.h"
#include "core/util/digits.h"

#include <algorithm>

namespace {

// Saturday 0 .. Friday 6.
int weekdayFromSaturday(const QDate& date)
{
    return (date.dayOfWeek() + 1) % 7;
}

const QHash<QString, QHash<QString, QString>>& statusLabels()
{
    static const QHash<QString, QHash<QString, QString>> table = [] {
        const QHash<QString, QString> settlement{
            {QStringLiteral("pending"), QStringLiteral("تسویه نشده")},
            {QStringLiteral("partial"), QStringLiteral("بخشی پرداخت شده")},
            {QStringLiteral("paid"), QStringLiteral("تسویه شده")},
            {QStringLiteral("overpaid"), QStringLiteral("تسویه شده")}};
        return QHash<QString, QHash<QString, QString>>{
            {QStringLiteral("cheque"),
             {{QStringLiteral("pending"), QStringLiteral("در انتظار")},
              {QStringLiteral("cleared"), QStringLiteral("پاس شده")},
              {QStringLiteral("bounced"), QStringLiteral("برگشتی")}}},
            {QStringLiteral("purchase_receipt"),
             {{QStringLiteral("pending"), QStringLiteral("در انتظار بار")},
              {QStringLiteral("received"), QStringLiteral("بار رسید")}}},
            {QStringLiteral("purchase_settlement"), settlement},
            {QStringLiteral("sale_settlement"), settlement},
            {QStringLiteral("delivery"),
             {{QString(), QStringLiteral("شروع نشده")},
              {QStringLiteral("registered"), QStringLiteral("ثبت‌شده")},
              {QStringLiteral("confirmed"), QStringLiteral("تأییدشده")},
              {QStringLiteral("preparing"), QStringLiteral("در حال آماده‌سازی")},
              {QStringLiteral("shipped"), QStringLiteral("ارسال‌شده")},
              {QStringLiteral("delivered"), QStringLiteral("تحویل‌شده")}}},
            {QStringLiteral("appointment"),
             {{QStringLiteral("pending"), QStringLiteral("در انتظار")},
              {QStringLiteral("approved"), QStringLiteral("تأییدشده")},
              {QStringLiteral("completed"), QStringLiteral("انجام‌شده")}}},
        };
    }();
    return table;
}

QString metaText(const QJsonObject& meta, const char* key)
{
    const QJsonValue value = meta.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

QList<MonthCell> monthCells(int jalaliYear, int jalaliMonth, const QDate& selectedDay, const QDate& today)
{
    QList<MonthCell> cells;
    const QDate first = jalaliToGregorian(JalaliDate{jalaliYear, jalaliMonth, 1});
    if (!first.isValid())
        return QList<MonthCell>(42);
    const int blanks = weekdayFromSaturday(first);
    for (int i = 0; i < blanks; ++i)
        cells.append(MonthCell{});
    const int length = jalaliDaysInMonth(jalaliYear, jalaliMonth);
    for (int d = 1; d <= length; ++d) {
        MonthCell cell;
        cell.day = d;
        cell.date = first.addDays(d - 1);
        cell.friday = (blanks + d - 1) % 7 == 6;
        cell.selected = cell.date == selectedDay;
        cell.today = cell.date == today;
        cells.append(cell);
    }
    while (cells.size() < 42)
        cells.append(MonthCell{});
    return cells;
}

JalaliDate shiftJalaliMonth(const JalaliDate& month, int step)
{
    int m = month.month + step;
    int y = month.year;
    while (m < 1) {
        m += 12;
        --y;
    }
    while (m > 12) {
        m -= 12;
        ++y;
    }
    return JalaliDate{y, m, 1};
}

QDate dayToSelect(const JalaliDate& month, const QDate& today)
{
    const JalaliDate now = gregorianToJalali(today);
    if (now.year == month.year && now.month == month.month)
        return today;
    return jalaliToGregorian(JalaliDate{month.year, month.month, 1});
}

QHash<QDate, QList<CalendarEvent>> eventsByDay(const QList<CalendarEvent>& events, const QSet<QString>& hiddenKinds)
{
    QHash<QDate, QList<CalendarEvent>> byDay;
    for (const CalendarEvent& event : events) {
        if (!hiddenKinds.contains(event.type))
            byDay[event.date.toLocalTime().date()].append(event);
    }
    return byDay;
}

QStringList dotKinds(const QList<CalendarEvent>& events)
{
    QStringList kinds;
    for (const ReminderKind& kind : reminderKinds()) {
        const bool present = std::any_of(events.begin(), events.end(),
                                         [&](const CalendarEvent& e) { return e.type == kind.key; });
        if (present && kinds.size() < 4)
            kinds.append(kind.key);
    }
    return kinds;
}

int openCount(const QList<CalendarEvent>& events)
{
    return int(std::count_if(events.begin(), events.end(), [](const CalendarEvent& e) { return !e.done; }));
}

QList<CalendarEvent> sortDayEvents(QList<CalendarEvent> events)
{
    std::stable_sort(events.begin(), events.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        const bool aAppointment = isAppointmentEvent(a);
        const bool bAppointment = isAppointmentEvent(b);
        if (aAppointment != bAppointment)
            return !aAppointment;
        if (a.done != b.done)
            return !a.done;
        return a.date < b.date;
    });
    return events;
}

QString calendarStatusLabel(const CalendarEvent& event)
{
    const auto kind = statusLabels().constFind(event.type);
    const QString status = event.status.value_or(QString());
    if (kind != statusLabels().constEnd()) {
        const auto label = kind->constFind(status);
        if (label != kind->constEnd())
            return *label;
    }
    return status;
}

QString calendarAmount(double amount)
{
    return groupedNumberFormat().format(amount) + WorkCalendarTexts::toman;
}

QString eventSubtitle(const CalendarEvent& event, bool withDate)
{
    QStringList parts;
    if (withDate)
        parts.append(jalaliShortDate(event.date));
    if (isAppointmentEvent(event)) {
        parts.append(event.endDate ? formatClock(event.date) + WorkCalendarTexts::until + formatClock(*event.endDate)
                                   : formatClock(event.date));
    }
    if (event.person && event.person->name && !event.person->name->isEmpty())
        parts.append(*event.person->name);
    if (event.amount && *event.amount > 0)
        parts.append(calendarAmount(*event.amount));
    return parts.join(WorkCalendarTexts::separator);
}

QList<QPair<QString, QString>> eventDetailRows(const CalendarEvent& event)
{
    using namespace WorkCalendarTexts;
    QList<QPair<QString, QString>> rows;
    QString date = jalaliShortDate(event.date);
    if (isAppointmentEvent(event))
        date += QStringLiteral("  ") + formatClock(event.date);
    rows.append({dateRow, date});
    if (const QString status = calendarStatusLabel(event); !status.isEmpty())
        rows.append({statusRow, status});
    if (event.person && event.person->name && !event.person->name->isEmpty()) {
        const bool supplier = event.type == QLatin1String("purchase_receipt")
                              || event.type == QLatin1String("purchase_settlement");
        rows.append({supplier ? supplierRow : partyRow, *event.person->name});
    }
    const bool settlement = event.type.endsWith(QLatin1String("settlement"));
    if (event.amount)
        rows.append({settlement ? remainingRow : amountRow, calendarAmount(*event.amount)});
    if (settlement) {
        const QJsonValue total = event.meta.value(QLatin1String("total"));
        if (total.isDouble())
            rows.append({totalRow, calendarAmount(total.toDouble())});
    }
    const QList<QPair<const char*, QString>> metaRows{{"carrier", carrierRow}, {"tracking_code", trackingRow},
                                                     {"city", cityRow},        {"description", noteRow},
                                                     {"note", noteRow}};
    for (const auto& [key, label] : metaRows) {
        if (const QString text = metaText(event.meta, key); !text.isEmpty())
            rows.append({label, text});
    }
    return rows;
}

bool eventOpensInvoice(const CalendarEvent& event)
{
    return event.type == QLatin1String("sale_settlement") || event.type == QLatin1String("delivery");
}

QString dayTitle(const QDate& day)
{
    const JalaliDate j = gregorianToJalali(day);
    if (j.month < 1 || j.month > 12)
        return {};
    return WorkCalendarTexts::weekdayNames.value(weekdayFromSaturday(day)) + u' ' + persianDigits(QString::number(j.day)) + u' '
           + WorkCalendarTexts::monthNames.value(j.month - 1);
}

QString monthTitle(int jalaliYear, int jalaliMonth)
{
    return WorkCalendarTexts::monthNames.value(jalaliMonth - 1) + u' ' + persianDigits(QString::number(jalaliYear));
}
