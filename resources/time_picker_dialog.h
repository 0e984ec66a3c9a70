#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QTime>

#include <optional>

class ClockDial;
class QPushButton;

// Picks a time of day on a 24-hour dial: the hour first, then the minute.
// The two numbers at the top show the time and switch between the dials.
class TimePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TimePickerDialog(QTime initial, QWidget* parent = nullptr);

    QTime time() const;
    ClockDial* dial() const { return m_dial; }
    QPushButton* hourButton() const { return m_hour; }
    QPushButton* minuteButton() const { return m_minute; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void showHours();
    void showMinutes();
    void render();

    ClockDial* m_dial;
    QPushButton* m_hour;
    QPushButton* m_minute;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};

// Shows the 24-hour time picker over `context`'s window, starting at
// `initial`; completes with the chosen time (seconds 0), or none when cancelled.
QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial);
