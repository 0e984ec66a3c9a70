/*
 * Builds a fixed grid of day buttons once and refills it for whichever month is on screen. Month
 * arrows change m_shownMonth and a tapped day changes m_selected; both then call render, which
 * derives every label, enabled state and highlight from those two values and the bounds. The
 * chosen day may therefore lie in a month that is not shown. showJalaliDatePicker owns the
 * dialog's life: it opens it, awaits the end, reads the selection if it was accepted and schedules
 * the deletion.
 */
#include "resources/jalali_date_picker_dialog.h"

#include "widgets/theme/theme.h"
#include "widgets/common/dialog_await.h"
#include "resources/engine_icons.h"
#include "resources/engine_texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kDialogWidth = 340;
constexpr int kCellSize = 40;

JalaliDateTime firstOfMonth(const JalaliDateTime& value)
{
    return JalaliDateTime::startOfDay({value.year(), value.month(), 1});
}

// A style sheet rule that depends on a dynamic property is not evaluated again when the property
// changes. Taking the style off and putting it back makes the new "selected", "today" and "blank"
// values show.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

JalaliDatePickerDialog::JalaliDatePickerDialog(const JalaliDateTime& firstDate, const JalaliDateTime& initialDate,
                                               const JalaliDateTime& lastDate, QWidget* parent)
    : QDialog(parent)
    , m_first(firstDate)
    , m_last(lastDate)
    , m_today(JalaliDateTime::now())
    , m_previous(new QToolButton(this))
    , m_next(new QToolButton(this))
    , m_title(new QLabel(this))
    , m_selectedLabel(new QLabel(this))
    , m_cancel(new QPushButton(EngineTexts::cancel, this))
    , m_confirm(new QPushButton(EngineTexts::confirm, this))
{
    // Clamped before the month is derived from it, so the dialog opens on a month within the
    // bounds. Confirming without tapping a day returns this value, with the time of day it came
    // with.
    m_selected = initialDate;
    if (m_selected < m_first)
        m_selected = m_first;
    else if (m_selected > m_last)
        m_selected = m_last;
    m_shownMonth = firstOfMonth(m_selected);

    setLayoutDirection(Qt::RightToLeft);
    setFixedWidth(kDialogWidth);
    setObjectName(QStringLiteral("jalaliDatePicker"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 16);
    layout->setSpacing(8);

    // Header: previous month on the right, the month in the middle, next on the left.
    const auto& c = Theme::colors();
    auto* header = new QHBoxLayout;
    m_previous->setObjectName(QStringLiteral("monthArrow"));
    m_previous->setIcon(engineIcon(QStringLiteral("chevron_right"), c.onSurface));
    m_previous->setToolTip(EngineTexts::previousMonthTooltip);
    m_previous->setAccessibleName(EngineTexts::previousMonthTooltip);
    m_next->setObjectName(QStringLiteral("monthArrow"));
    m_next->setIcon(engineIcon(QStringLiteral("chevron_left"), c.onSurface));
    m_next->setToolTip(EngineTexts::nextMonthTooltip);
    m_next->setAccessibleName(EngineTexts::nextMonthTooltip);
    for (QToolButton* arrow : {m_previous, m_next}) {
        arrow->setIconSize(QSize(22, 22));
        arrow->setFixedSize(36, 36);
        arrow->setCursor(Qt::PointingHandCursor);
    }
    m_title->setObjectName(QStringLiteral("monthTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(m_previous);
    header->addWidget(m_title, 1);
    header->addWidget(m_next);
    layout->addLayout(header);
    connect(m_previous, &QToolButton::clicked, this, &JalaliDatePickerDialog::showPreviousMonth);
    connect(m_next, &QToolButton::clicked, this, &JalaliDatePickerDialog::showNextMonth);

    // Weekday letters, Saturday first (the first column is the right one).
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int column = 0; column < 7; ++column) {
        auto* letter = new QLabel(EngineTexts::weekdayLetters.at(column), this);
        letter->setObjectName(QStringLiteral("weekday"));
        letter->setAlignment(Qt::AlignCenter);
        letter->setFixedHeight(28);
        grid->addWidget(letter, 0, column);
    }
    // Six weeks of seven cells hold any month: at most 6 blanks and 31 days make 37. Row 0 has the
    // letters, so index 8 lands in row 2, column 1.
    for (int index = 0; index < kCells; ++index) {
        auto* cell = new QToolButton(this);
        cell->setObjectName(QStringLiteral("dayCell"));
        cell->setFixedSize(kCellSize, kCellSize);
        cell->setCursor(Qt::PointingHandCursor);
        cell->setFocusPolicy(Qt::TabFocus);
        grid->addWidget(cell, 1 + index / 7, index % 7, Qt::AlignCenter);
        m_cells[static_cast<size_t>(index)] = cell;
        // The day is read from the text at the moment of the click, because the same cell stands
        // for different days as the month changes.
        connect(cell, &QToolButton::clicked, this, [this, cell] { pick(cell->text().toInt()); });
    }
    layout->addLayout(grid);

    m_selectedLabel->setObjectName(QStringLiteral("selectedDate"));
    m_selectedLabel->setAlignment(Qt::AlignCenter);
    layout->addSpacing(4);
    layout->addWidget(m_selectedLabel);
    layout->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    m_confirm->setDefault(true);
    for (QPushButton* button : {m_cancel, m_confirm}) {
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);
    // Both buttons just end the dialog; the selection is read afterwards, and only for an accepted
    // result.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);

    // Comes last because it writes to the cells and labels set up above.
    render();
}

// Julian day numbers leave remainder 0 modulo 7 on a Monday and 5 on a Saturday, so adding 2 makes
// Saturday 0 and Friday 6. 1403/01/01 is Wednesday 2024-03-20, day number 2460390, remainder 2:
// the result is 4, blanks for Saturday to Tuesday.
int JalaliDatePickerDialog::leadingBlankCells() const
{
    const QDate firstDay = jalaliToGregorian(m_shownMonth.date);
    return static_cast<int>((firstDay.toJulianDay() + 2) % 7);
}

// Inverse of the day calculation in render: with 4 blanks, day 1 is cell 4 and day 31 is cell 34.
QToolButton* JalaliDatePickerDialog::dayButton(int day) const
{
    const int days = jalaliDaysInMonth(m_shownMonth.year(), m_shownMonth.month());
    if (day < 1 || day > days)
        return nullptr;
    return cell(leadingBlankCells() + day - 1);
}

QString JalaliDatePickerDialog::titleText() const
{
    return jalaliMonthName(m_shownMonth.month()) + QLatin1Char(' ') + QString::number(m_shownMonth.year());
}

QString JalaliDatePickerDialog::selectedText() const
{
    return EngineTexts::selectedPrefix + QString::number(m_selected.day()) + QLatin1Char(' ')
        + jalaliMonthName(m_selected.month()) + QLatin1Char(' ') + QString::number(m_selected.year());
}

void JalaliDatePickerDialog::showPreviousMonth()
{
    // Checked here as well as through the arrow's enabled state, since the method can be called
    // directly. Both sides are the first of a month at 00:00, so the month holding the first date
    // can still be reached.
    if (!(firstOfMonth(m_first) < m_shownMonth))
        return;
    // m_shownMonth stays on day 1, which exists in every month, so addMonths has no day to
    // shorten.
    m_shownMonth = m_shownMonth.addMonths(-1);
    render();
}

void JalaliDatePickerDialog::showNextMonth()
{
    if (!(m_shownMonth < firstOfMonth(m_last)))
        return;
    m_shownMonth = m_shownMonth.addMonths(1);
    render();
}

// Expects a day that exists in the shown month, which the enabled cells guarantee. The new date
// takes its 00:00 from m_shownMonth, so a tap drops the time of day of the initial date. The
// bounds are compared with their own time of day and are themselves allowed.
void JalaliDatePickerDialog::pick(int day)
{
    const JalaliDateTime date = jalaliWithDay(m_shownMonth, day);
    if (isBeforeJalali(date, m_first) || isBeforeJalali(m_last, date))
        return;
    m_selected = date;
    render();
}

void JalaliDatePickerDialog::render()
{
    m_title->setText(titleText());
    m_previous->setEnabled(firstOfMonth(m_first) < m_shownMonth);
    m_next->setEnabled(m_shownMonth < firstOfMonth(m_last));

    const int blanks = leadingBlankCells();
    const int days = jalaliDaysInMonth(m_shownMonth.year(), m_shownMonth.month());
    for (int index = 0; index < kCells; ++index) {
        QToolButton* button = cell(index);
        const int day = index - blanks + 1;
        // With 4 blanks and 31 days, cells 0 to 3 give days -3 to 0 and cells 35 to 41 give 32 to
        // 38. Cells are reused, so the state left by the previous month has to be reset here too.
        if (day < 1 || day > days) {
            button->setText(QString());
            button->setEnabled(false);
            button->setProperty("selected", false);
            button->setProperty("today", false);
            button->setProperty("blank", true);
            button->setFocusPolicy(Qt::NoFocus);
            repolish(button);
            continue;
        }
        const JalaliDateTime date = jalaliWithDay(m_shownMonth, day);
        const bool disabled = isBeforeJalali(date, m_first) || isBeforeJalali(m_last, date);
        // Compares the days alone: m_today carries the current time and m_selected may carry one,
        // while the cell's date is at 00:00.
        const bool selected = date.date == m_selected.date;
        const bool today = date.date == m_today.date;
        button->setText(QString::number(day));
        button->setEnabled(!disabled);
        button->setFocusPolicy(disabled ? Qt::NoFocus : Qt::TabFocus);
        button->setProperty("selected", selected);
        // The selected look wins when today is the chosen day, so the two style rules do not
        // compete.
        button->setProperty("today", today && !selected);
        button->setProperty("blank", false);
        QFont font = button->font();
        font.setBold(selected || today);
        button->setFont(font);
        repolish(button);
    }
    m_selectedLabel->setText(selectedText());
}

// The dates are taken by value because a coroutine keeps copies of such parameters, while
// references could dangle once it is suspended. context is used only before the wait.
QCoro::Task<std::optional<JalaliDateTime>> showJalaliDatePicker(QWidget* context, JalaliDateTime firstDate,
                                                                JalaliDateTime initialDate, JalaliDateTime lastDate)
{
    QPointer<JalaliDatePickerDialog> dialog =
        new JalaliDatePickerDialog(firstDate, initialDate, lastDate, context ? context->window() : nullptr);
    dialog->open();
    const std::optional<int> result = co_await dialogFinished(dialog);
    std::optional<JalaliDateTime> picked;
    // The parent window may have destroyed the dialog during the wait, which clears the QPointer;
    // the result is then none.
    if (dialog) {
        if (result == QDialog::Accepted)
            picked = dialog->selected();
        // Deferred, so the dialog is not destroyed while one of its own signals may still be on
        // the call stack.
        dialog->deleteLater();
    }
    co_return picked;
}
