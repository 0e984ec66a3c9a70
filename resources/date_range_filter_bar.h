#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;

// Two buttons "از: " and "تا: " showing the ends of a date range in Jalali,
// each opening the Jalali picker (five years back to two years ahead), and a
// clear button while an end is set. The ends are Gregorian "yyyy-mm-dd" texts.
// The bar keeps nothing itself: it reports each change through rangeChanged
// and shows what its owner last gave it with setRange.
class DateRangeFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit DateRangeFilterBar(std::optional<QString> from = std::nullopt, std::optional<QString> to = std::nullopt,
                                QWidget* parent = nullptr);

    void setRange(std::optional<QString> from, std::optional<QString> to);
    const std::optional<QString>& from() const { return m_from; }
    const std::optional<QString>& to() const { return m_to; }

    QPushButton* fromButton() const { return m_fromButton; }
    QPushButton* toButton() const { return m_toButton; }
    QToolButton* clearButton() const { return m_clear; }

    // The picking flow of one end (true: "از").
    QCoro::Task<void> pickEnd(bool fromEnd);

Q_SIGNALS:
    void rangeChanged(const std::optional<QString>& from, const std::optional<QString>& to);

private:
    void render();

    std::optional<QString> m_from;
    std::optional<QString> m_to;
    QPushButton* m_fromButton;
    QPushButton* m_toButton;
    QToolButton* m_clear;
};
