/*
 * Lets the user choose an hour and a minute on one dial that switches between the two. The dial
 * holds the only copy of the time: the number buttons are repainted from it by render, and time
 * reads it directly. Picking an hour moves on to the minutes, and pressing a number goes back to
 * its part. pickTime wraps the dialog in a coroutine that yields a time only after confirmation.
 */
#include "resources/time_picker_dialog.h"

#include "widgets/theme/theme.h"
#include "core/util/date_format.h"
#include "resources/clock_dial.h"
#include "widgets/common/dialog_await.h"
#include "resources/engine_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TimePickerDialog::TimePickerDialog(QTime initial, QWidget* parent)
    : QDialog(parent)
    , m_dial(new ClockDial(this))
    , m_hour(new QPushButton(this))
    , m_minute(new QPushButton(this))
    , m_cancel(new QPushButton(EngineTexts::cancel, this))
    , m_confirm(new QPushButton(EngineTexts::confirm, this))
{
    setLayoutDirection(Qt::RightToLeft);
    setObjectName(QStringLiteral("timePicker"));
    // An invalid QTime reports -1 for its hour and minute, so midnight stands in before the dial
    // is set.
    if (!initial.isValid())
        initial = QTime(0, 0);
    m_dial->setTime(initial.hour(), initial.minute());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);

    auto* title = new QLabel(EngineTexts::timePickerTitle, this);
    title->setObjectName(QStringLiteral("timeTitle"));
    layout->addWidget(title);

    // Hours and minutes read left to right in every language.
    auto* clock = new QWidget(this);
    // The fixed direction keeps the hour left of the colon although the dialog itself runs right
    // to left.
    clock->setLayoutDirection(Qt::LeftToRight);
    auto* clockRow = new QHBoxLayout(clock);
    clockRow->setContentsMargins(0, 0, 0, 0);
    clockRow->setSpacing(6);
    auto* colon = new QLabel(QStringLiteral(":"), clock);
    colon->setObjectName(QStringLiteral("timeColon"));
    m_hour->setObjectName(QStringLiteral("timeSegment"));
    m_hour->setToolTip(EngineTexts::hourLabel);
    m_minute->setObjectName(QStringLiteral("timeSegment"));
    m_minute->setToolTip(EngineTexts::minuteLabel);
    clockRow->addStretch();
    clockRow->addWidget(m_hour);
    clockRow->addWidget(colon);
    clockRow->addWidget(m_minute);
    clockRow->addStretch();
    layout->addWidget(clock);
    layout->addWidget(m_dial, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    m_confirm->setDefault(true);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    layout->addLayout(buttons);

    connect(m_hour, &QPushButton::clicked, this, &TimePickerDialog::showHours);
    connect(m_minute, &QPushButton::clicked, this, &TimePickerDialog::showMinutes);
    connect(m_dial, &ClockDial::valueChanged, this, &TimePickerDialog::render);
    // hourPicked is a separate signal from valueChanged: a changed value only refreshes the
    // numbers, while a picked hour also switches the dial to minutes.
    connect(m_dial, &ClockDial::hourPicked, this, &TimePickerDialog::showMinutes);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    // The number buttons were created without text, so they need this first render.
    render();
}

QTime TimePickerDialog::time() const
{
    return QTime(m_dial->hour(), m_dial->minute());
}

void TimePickerDialog::showHours()
{
    m_dial->setMode(ClockDial::Mode::Hours);
    render();
}

void TimePickerDialog::showMinutes()
{
    m_dial->setMode(ClockDial::Mode::Minutes);
    render();
}

void TimePickerDialog::render()
{
    m_hour->setText(twoDigits(m_dial->hour()));
    m_minute->setText(twoDigits(m_dial->minute()));
    const bool hours = m_dial->mode() == ClockDial::Mode::Hours;
    // The comparison marks exactly one button: in hours mode the hour gives true == true and the
    // minute false == true; in minutes mode both results flip.
    for (QPushButton* segment : {m_hour, m_minute})
        Theme::setStyleProperty(segment, "current", (segment == m_hour) == hours);
}

QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial)
{
    // The dialog belongs to the context's window, which may be destroyed while the coroutine is
    // suspended. The QPointer then turns null, and the check after the await avoids touching a
    // deleted dialog.
    QPointer<TimePickerDialog> dialog = new TimePickerDialog(initial, context ? context->window() : nullptr);
    dialog->open();
    const std::optional<int> result = co_await dialogFinished(dialog);
    std::optional<QTime> picked;
    if (dialog) {
        // An empty result doesn't equal Accepted either, so a dialog that ended without a code
        // yields no time.
        if (result == QDialog::Accepted)
            picked = dialog->time();
        // Deletion waits for the event loop, because the dialog's own signal handling may still be
        // on the stack when the coroutine resumes.
        dialog->deleteLater();
    }
    co_return picked;
}
