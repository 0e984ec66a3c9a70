/*
 * Keeps the value as ISO text in m_text and derives the shown date, the colours and the chip marks
 * from it in render. The user's choices, from the calendar or a day chip, end in setValue, which
 * stores UTC text, redraws and emits textChanged. setText stores and redraws without emitting, so
 * a value set by the program is not reported back. Pickers are awaited, so the field can be
 * destroyed in between and is checked through a QPointer before it is touched again.
 */
#include "resources/jalali_date_time_field.h"

#include "core/async/detached.h"
#include "widgets/theme/theme.h"
#include "core/util/date_format.h"
#include "resources/engine_icons.h"
#include "resources/engine_texts.h"
#include "resources/field_box.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/time_picker_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const JalaliDateTime kFirstDate = JalaliDateTime::startOfDay({1400, 1, 1});
// The range ends on day 1 of month 12, so that is the one day of that month that can be tapped. At
// 00:00 the bounds equal the picker's own cell dates and stay selectable.
const JalaliDateTime kLastDate = JalaliDateTime::startOfDay({1410, 12, 1});

} // namespace

// Text with an offset or "Z" is converted to local time; text without one is read as local
// already. Empty and unreadable text both give none, so callers treat them alike.
std::optional<QDateTime> readIsoDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDateTime value = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!value.isValid())
        value = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!value.isValid())
        return std::nullopt;
    return value.toLocalTime();
}

JalaliDateTimeField::JalaliDateTimeField(const InputDecoration& decoration, QWidget* parent)
    : QWidget(parent)
    , m_box(new FieldBox(this))
    , m_shown(new QLabel(m_box))
    , m_errorLabel(new QLabel(this))
    , m_today(new QPushButton(EngineTexts::today, this))
    , m_tomorrow(new QPushButton(EngineTexts::tomorrow, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_box->setContent(m_shown);
    m_box->setFloatingLabel(decoration.floatingLabel);
    m_box->setHelpVisible(decoration.helpButton);
    m_box->setEndIcon(engineIcon(QStringLiteral("schedule"), Theme::colors().onSurfaceVariant));
    m_box->setClickable(true);
    layout->addWidget(m_box);
    connect(m_box, &FieldBox::helpRequested, this, &JalaliDateTimeField::helpRequested);
    connect(m_box, &FieldBox::clicked, this, [this] { runDetached(pickFromCalendar(), "[JalaliDateTimeField] pick"); });

    m_errorLabel->setProperty("role", QStringLiteral("error"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (QPushButton* chip : {m_today, m_tomorrow}) {
        chip->setProperty("chip", true);
        chip->setCursor(Qt::PointingHandCursor);
        chips->addWidget(chip);
    }
    chips->addStretch();
    layout->addLayout(chips);
    connect(m_today, &QPushButton::clicked, this, [this] { runDetached(pickDay(0), "[JalaliDateTimeField] today"); });
    connect(m_tomorrow, &QPushButton::clicked, this,
            [this] { runDetached(pickDay(1), "[JalaliDateTimeField] tomorrow"); });
    render();
}

void JalaliDateTimeField::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    render();
}

std::optional<QDateTime> JalaliDateTimeField::currentValue() const
{
    return readIsoDateTime(m_text);
}

// Unreadable text shows the same prompt as an empty field, while m_text keeps it for the
// validator.
QString JalaliDateTimeField::displayText() const
{
    const auto value = currentValue();
    if (!value)
        return EngineTexts::choose;
    return jalaliShortDate(*value) + QStringLiteral("  ") + twoDigits(value->time().hour()) + QLatin1Char(':')
        + twoDigits(value->time().minute());
}

// The validator gets the stored text, not the displayed one. Without a validator this clears an
// error set earlier through setErrorText.
std::optional<QString> JalaliDateTimeField::validate()
{
    setErrorText(m_validator ? m_validator(m_text) : std::nullopt);
    return m_error;
}

void JalaliDateTimeField::setErrorText(const std::optional<QString>& message)
{
    m_error = message;
    m_errorLabel->setText(message.value_or(QString()));
    // An empty message counts as no error on screen, though m_error still holds it and validate
    // returns it.
    m_errorLabel->setVisible(message.has_value() && !message->isEmpty());
    m_box->setError(message.has_value() && !message->isEmpty());
}

// Asks for the day, then the time, and stores only when both are given: cancelling the second
// dialog leaves the old value in place.
QCoro::Task<void> JalaliDateTimeField::pickFromCalendar()
{
    QPointer<JalaliDateTimeField> self(this);
    const auto value = currentValue();
    JalaliDateTime initial = JalaliDateTime::fromDateTime(value.value_or(QDateTime::currentDateTime()));
    // A stored date outside the range opens the calendar at the nearest bound; the stored text
    // changes only if the user completes both steps.
    if (initial < kFirstDate)
        initial = kFirstDate;
    else if (initial > kLastDate)
        initial = kLastDate;
    const auto picked = co_await showJalaliDatePicker(this, kFirstDate, initial, kLastDate);
    if (!picked || !self)
        co_return;
    const QDate day = jalaliToGregorian(picked->date);
    // The time dialog starts at the stored time, or at the present one for an unset field. Seconds
    // are dropped here and in the result.
    const QTime start = value ? value->time() : QTime::currentTime();
    const auto time = co_await pickTime(self, QTime(start.hour(), start.minute()));
    if (!time || !self)
        co_return;
    self->setValue(QDateTime(day, QTime(time->hour(), time->minute())));
}

QCoro::Task<void> JalaliDateTimeField::pickDay(int dayOffset)
{
    QPointer<JalaliDateTimeField> self(this);
    // Fixed before any wait, so the day stays the one tapped even if midnight passes while the
    // time dialog is open.
    const QDate day = QDate::currentDate().addDays(dayOffset);
    const auto value = currentValue();
    // With a value present the chip moves only the day and asks nothing: 14:35:20 becomes 14:35:00
    // on the new day. Without one, the time has to be asked for.
    if (value) {
        setValue(QDateTime(day, QTime(value->time().hour(), value->time().minute())));
        co_return;
    }
    const QTime now = QTime::currentTime();
    const auto time = co_await pickTime(this, QTime(now.hour(), now.minute()));
    if (!time || !self)
        co_return;
    self->setValue(QDateTime(day, QTime(time->hour(), time->minute())));
}

void JalaliDateTimeField::setValue(const QDateTime& local)
{
    // Local 14:35 on 2024-03-20 at UTC+03:30 is stored as "2024-03-20T11:05:00.000Z";
    // readIsoDateTime turns it back into local time.
    m_text = local.toUTC().toString(Qt::ISODateWithMs);
    render();
    // Emitted after the text and the display are updated, so a listener that reads the field sees
    // the new value.
    Q_EMIT textChanged(m_text);
}

void JalaliDateTimeField::render()
{
    const auto value = currentValue();
    m_shown->setText(displayText());
    QPalette palette = m_shown->palette();
    palette.setColor(QPalette::WindowText, value ? Theme::colors().onSurface : Theme::colors().outline);
    m_shown->setPalette(palette);

    // Taken anew at each redraw, so the chips follow the current date as of the last render. A
    // value on another day leaves both unmarked, as does an unset field.
    const QDate today = QDate::currentDate();
    const auto markChip = [](QPushButton* chip, bool selected) { Theme::setStyleProperty(chip, "selected", selected); };
    markChip(m_today, value && isSameDay(*value, QDateTime(today, QTime(0, 0))));
    markChip(m_tomorrow, value && isSameDay(*value, QDateTime(today.addDays(1), QTime(0, 0))));
}
