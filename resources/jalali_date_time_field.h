#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FieldBox;
class QLabel;
class QPushButton;

// The look a form gives one of its inputs: a floating label on the box (the
// panel form; empty in the page form, which puts the label above) and
// whether the box carries a help button.
struct InputDecoration {
    QString floatingLabel{};
    QString hint{};
    bool helpButton = false;
};

// A form field for a day with a time of day. Its value is an ISO-8601 text in
// UTC ("2024-03-20T06:30:00.000Z") or empty; it shows the value in local
// time as "1403/01/01  10:00". A tap on the box picks a day on the Jalali
// calendar (1400/01/01 to 1410/12/01) and then a time; the chips "امروز" and
// "فردا" move the value to today or tomorrow at its time (asking for a time
// when there is no value yet).
class JalaliDateTimeField : public QWidget {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString& text)>;

    explicit JalaliDateTimeField(const InputDecoration& decoration, QWidget* parent = nullptr);

    // The held text; setting it does not report a change.
    QString text() const { return m_text; }
    void setText(const QString& text);
    // The text read as a date-time in local time; none when empty or unreadable.
    std::optional<QDateTime> currentValue() const;
    // What the box shows.
    QString displayText() const;

    void setValidator(Validator validator) { m_validator = std::move(validator); }
    // Runs the validator on the text and shows its message under the box.
    std::optional<QString> validate();
    void setErrorText(const std::optional<QString>& message);
    std::optional<QString> errorText() const { return m_error; }

    FieldBox* box() const { return m_box; }
    QPushButton* todayChip() const { return m_today; }
    QPushButton* tomorrowChip() const { return m_tomorrow; }

    // The flows behind a tap on the box and on a chip (0 today, 1 tomorrow).
    QCoro::Task<void> pickFromCalendar();
    QCoro::Task<void> pickDay(int dayOffset);

Q_SIGNALS:
    // The user changed the value through the field.
    void textChanged(const QString& text);
    void helpRequested();

private:
    void setValue(const QDateTime& local);
    void render();

    QString m_text;
    Validator m_validator;
    std::optional<QString> m_error;
    FieldBox* m_box;
    QLabel* m_shown;
    QLabel* m_errorLabel;
    QPushButton* m_today;
    QPushButton* m_tomorrow;
};

// Reads an ISO-8601 date-time text (with or without a zone) in local time;
// none when it does not read.
std::optional<QDateTime> readIsoDateTime(const QString& text);
