/*
 * Lets the user pick a report period by month, preset or date range, and keeps it as one
 * PeriodChoice plus a year. The month, preset and range handlers each build a fresh choice with
 * only their own kind set and pass it to show, which stores it and brings the controls in line,
 * before they emit periodChanged. m_showing is true while show runs, so the signals set off by
 * those updates are ignored. The year is kept apart from the choice and has its own handler.
 */
#include "reports/report_period_controls.h"

#include "core/util/number_format.h"
#include "reports/chart_layout.h"
#include "reports/reports_texts.h"
#include "resources/date_range_filter_bar.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A caption above a choice.
QWidget* captioned(const QString& caption, QWidget* control)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* label = new QLabel(caption);
    Theme::setLook(label, QStringLiteral("caption"));
    label->setBuddy(control);
    layout->addWidget(label);
    layout->addWidget(control);
    return box;
}

QFrame* card(QLayout* content)
{
    // The content must not be installed on a widget yet: setLayout hands it to the frame and moves
    // the widgets already in it under the frame.
    auto* frame = new QFrame;
    applyCardDecoration(frame);
    frame->setLayout(content);
    content->setContentsMargins(12, 10, 12, 12);
    return frame;
}

} // namespace

ReportPeriodControls::ReportPeriodControls(Form form, PeriodChoice choice, int year, QWidget* parent)
    : QWidget(parent),
      m_choice(std::move(choice)),
      m_year(year),
      m_month(new QComboBox),
      m_preset(new QComboBox),
      m_range(new DateRangeFilterBar)
{
    // Row 0 is the entry for all months, so the row number of each other entry is its Jalali month
    // number. The month handler and show both rely on this.
    m_month->setAccessibleName(QString::fromUtf16(ReportsText::month));
    m_month->addItem(QString::fromUtf16(ReportsText::allMonths));
    for (const QString& name : jalaliMonthNames())
        m_month->addItem(name);
    m_preset->setAccessibleName(QString::fromUtf16(ReportsText::preset));
    m_preset->addItem(QString::fromUtf16(ReportsText::noPreset));
    // The key is stored as item data, so a preset is found by its key and not by its place in the
    // list.
    for (const PeriodPreset& p : periodPresetLabels())
        m_preset->addItem(QString::fromUtf16(p.label), QString::fromLatin1(p.key));

    if (form == Form::PageCards) {
        m_yearBox = new QComboBox;
        m_yearBox->setAccessibleName(QString::fromUtf16(ReportsText::year));
        // For 1404 the rows are 1404, 1403 and 1402. The plain number is kept as item data because
        // the text has Persian digits.
        for (int y = year; y > year - 3; --y)
            m_yearBox->addItem(persianDigits(QString::number(y)), y);
    }

    if (form == Form::PanelRow) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        m_month->setFixedWidth(200);
        m_preset->setFixedWidth(200);
        m_range->setFixedWidth(480);
        row->addWidget(captioned(QString::fromUtf16(ReportsText::month), m_month));
        row->addWidget(captioned(QString::fromUtf16(ReportsText::preset), m_preset));
        row->addWidget(m_range, 0, Qt::AlignBottom);
        row->addStretch();
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto* first = new QHBoxLayout;
        first->setSpacing(12);
        first->addWidget(captioned(QString::fromUtf16(ReportsText::month), m_month), 3);
        first->addWidget(captioned(QString::fromUtf16(ReportsText::year), m_yearBox), 2);
        column->addWidget(card(first));
        auto* second = new QVBoxLayout;
        second->setSpacing(10);
        second->addWidget(captioned(QString::fromUtf16(ReportsText::preset), m_preset));
        second->addWidget(m_range);
        column->addWidget(card(second));
    }

    // Connected only after the boxes are filled, since adding the first item already changes the
    // current index.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_showing)
            return;
        PeriodChoice next;
        if (index > 0)
            next.month = index;
        show(next);
        Q_EMIT periodChanged();
    });
    connect(m_preset, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_showing)
            return;
        PeriodChoice next;
        if (index > 0)
            next.preset = m_preset->itemData(index).toString();
        show(next);
        Q_EMIT periodChanged();
    });
    connect(m_range, &DateRangeFilterBar::rangeChanged, this,
            [this](const std::optional<QString>& from, const std::optional<QString>& to) {
                if (m_showing)
                    return;
                PeriodChoice next;
                next.from = from;
                next.to = to;
                show(next);
                Q_EMIT periodChanged();
            });
    if (m_yearBox) {
        connect(m_yearBox, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (m_showing || index < 0)
                return;
            // m_choice stays as it is here, so there is nothing to show again.
            m_year = m_yearBox->itemData(index).toInt();
            Q_EMIT periodChanged();
        });
    }
    show(m_choice);
}

void ReportPeriodControls::show(const PeriodChoice& choice)
{
    m_choice = choice;
    // Showing month 3 after a preset puts the preset box back on row 0. Without the flag its
    // handler would take that for a pick and replace the month with an empty choice.
    m_showing = true;
    m_month->setCurrentIndex(choice.month.value_or(0));
    int presetIndex = 0;
    if (choice.preset) {
        const int found = m_preset->findData(*choice.preset);
        // A key that is not in the box shows as row 0, though m_choice keeps it.
        presetIndex = found > 0 ? found : 0;
    }
    m_preset->setCurrentIndex(presetIndex);
    m_range->setRange(choice.from, choice.to);
    if (m_yearBox) {
        m_yearBox->setEnabled(choice.month.has_value());
        const int found = m_yearBox->findData(m_year);
        if (found >= 0)
            m_yearBox->setCurrentIndex(found);
    }
    m_showing = false;
}
