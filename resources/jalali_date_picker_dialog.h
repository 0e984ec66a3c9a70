#pragma once

#include "resources/jalali_date_time.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

// The Jalali calendar dialog: one month at a time, right to left, weeks from
// Saturday, month navigation bounded by the first and last dates, the chosen
// day spelled out, "لغو" and "تأیید". Open it through showJalaliDatePicker.
class JalaliDatePickerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCells = 42;

    JalaliDatePickerDialog(const JalaliDateTime& firstDate, const JalaliDateTime& initialDate,
                           const JalaliDateTime& lastDate, QWidget* parent = nullptr);

    // The initial date clamped into [first, last]; then the tapped day.
    const JalaliDateTime& selected() const { return m_selected; }
    // The first day (00:00) of the month on screen.
    const JalaliDateTime& shownMonth() const { return m_shownMonth; }

    // Empty cells before day 1 of the shown month (0 when it starts on a Saturday).
    int leadingBlankCells() const;
    // The cell of `day` of the shown month, or null.
    QToolButton* dayButton(int day) const;
    QToolButton* cell(int index) const { return m_cells.at(static_cast<size_t>(index)); }
    QToolButton* previousMonthButton() const { return m_previous; }
    QToolButton* nextMonthButton() const { return m_next; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString titleText() const;
    QString selectedText() const;

    void showPreviousMonth();
    void showNextMonth();

private:
    void render();
    void pick(int day);

    JalaliDateTime m_first;
    JalaliDateTime m_last;
    JalaliDateTime m_selected;
    JalaliDateTime m_shownMonth;
    JalaliDateTime m_today;

    QToolButton* m_previous;
    QToolButton* m_next;
    QLabel* m_title;
    QLabel* m_selectedLabel;
    std::array<QToolButton*, kCells> m_cells{};
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};

// Shows the picker over `context`'s window and completes with the chosen date,
// or none when it was cancelled or dismissed.
QCoro::Task<std::optional<JalaliDateTime>> showJalaliDatePicker(QWidget* context, JalaliDateTime firstDate,
                                                                JalaliDateTime initialDate, JalaliDateTime lastDate);
