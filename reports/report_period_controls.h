#pragma once

#include "reports/report_periods.h"

#include <QWidget>

class DateRangeFilterBar;
class QComboBox;

// The period controls of the two monthly reports: the month ("همه" or a
// Jalali month), the preset ("بدون بازه آماده" or one of the presets) and the
// date range. Choosing one kind clears the others; every change is reported
// with periodChanged. The page's form adds the year ("سال": this Jalali year
// and the two before it), enabled only while a month is chosen, and lays the
// controls out in two cards; the panel's form is one row.
class ReportPeriodControls : public QWidget {
    Q_OBJECT
public:
    enum class Form { PanelRow, PageCards };
    ReportPeriodControls(Form form, PeriodChoice choice, int year, QWidget* parent = nullptr);

    const PeriodChoice& choice() const { return m_choice; }
    int year() const { return m_year; }
    QComboBox* monthBox() const { return m_month; }
    QComboBox* presetBox() const { return m_preset; }
    QComboBox* yearBox() const { return m_yearBox; }
    DateRangeFilterBar* rangeBar() const { return m_range; }

Q_SIGNALS:
    void periodChanged();

private:
    void show(const PeriodChoice& choice);

    PeriodChoice m_choice;
    int m_year;
    QComboBox* m_month;
    QComboBox* m_preset;
    QComboBox* m_yearBox = nullptr;
    DateRangeFilterBar* m_range;
    bool m_showing = false;
};
