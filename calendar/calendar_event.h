#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The person an event is about.
struct CalendarPerson {
    QString id;                    // text form of "_id"
    std::optional<QString> name;   // "name" when it is a text
    bool operator==(const CalendarPerson&) const = default;
};

// One thing that falls due on a day: a cheque, goods to receive or to send,
// an appointment, the settlement of an invoice.
struct CalendarEvent {
    QString id;
    QString type;                      // the kind key ("cheque", "appointment", ...; others as they come)
    QString refId;                     // the record behind the event, as text
    QDateTime date;                    // local time
    std::optional<QDateTime> endDate;  // local time
    QString title;
    std::optional<double> amount;
    std::optional<QString> status;
    bool done = false;
    std::optional<CalendarPerson> person;
    QJsonObject meta;

    // Reads one event object. Throws JsonFormatError when "id" or "type" is
    // missing or not a text, "date" is missing or does not read as ISO-8601,
    // or "amount" is present, not null and not a number.
    static CalendarEvent fromJson(const QJsonObject& object);
};

// A fetched range of events.
struct CalendarEventsPage {
    QList<CalendarEvent> events;   // in the server's order
    QStringList truncated;         // kinds the server cut short (empty: nothing left out)
    bool fromCache = false;        // read from the offline copy, not from the server

    // Reads the "data" object of a calendar answer ("events" and "truncated",
    // each absent or null for none). Throws JsonFormatError on a bad shape.
    static CalendarEventsPage fromJson(const QJsonObject& data);
};

// An ISO-8601 text of the server read as a local date-time: a text with "Z"
// or an offset is that instant, one without is local time. Invalid when the
// text does not read.
QDateTime readCalendarDate(const QString& text);
