/*
 * Shows the two ends of a date range as buttons, each opening a date picker, with a third button
 * that clears both. A pick or a clear doesn't change the stored ends: it only emits rangeChanged,
 * and the bar shows the new range once setRange is called with it. Both setRange and the
 * constructor finish in render, which writes the texts from m_from and m_to.
 */
#include "resources/date_range_filter_bar.h"

#include "core/async/detached.h"
#include "widgets/theme/theme.h"
#include "core/util/date_format.h"
#include "resources/engine_icons.h"
#include "resources/engine_texts.h"
#include "resources/jalali_date_picker_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

DateRangeFilterBar::DateRangeFilterBar(std::optional<QString> from, std::optional<QString> to, QWidget* parent)
    : QWidget(parent)
    , m_from(std::move(from))
    , m_to(std::move(to))
    , m_fromButton(new QPushButton(this))
    , m_toButton(new QPushButton(this))
    , m_clear(new QToolButton(this))
{
    const auto& c = Theme::colors();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The order of this list puts the start before the end, and equal stretch gives both the same
    // share of the width.
    for (QPushButton* button : {m_fromButton, m_toButton}) {
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setIcon(engineIcon(QStringLiteral("date_range"), c.primary));
        button->setIconSize(QSize(18, 18));
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(button, 1);
    }
    m_clear->setIcon(engineIcon(QStringLiteral("close"), c.onSurfaceVariant));
    m_clear->setIconSize(QSize(20, 20));
    m_clear->setToolTip(EngineTexts::rangeClear);
    m_clear->setAccessibleName(EngineTexts::rangeClear);
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_clear);

    connect(m_fromButton, &QPushButton::clicked, this,
            [this] { runDetached(pickEnd(true), "[DateRangeFilterBar] from"); });
    connect(m_toButton, &QPushButton::clicked, this, [this] { runDetached(pickEnd(false), "[DateRangeFilterBar] to"); });
    connect(m_clear, &QToolButton::clicked, this, [this] { Q_EMIT rangeChanged(std::nullopt, std::nullopt); });
    render();
}

void DateRangeFilterBar::setRange(std::optional<QString> from, std::optional<QString> to)
{
    m_from = std::move(from);
    m_to = std::move(to);
    render();
}

void DateRangeFilterBar::render()
{
    m_fromButton->setText(EngineTexts::rangeFrom + jalaliDateLabel(m_from));
    m_toButton->setText(EngineTexts::rangeTo + jalaliDateLabel(m_to));
    // One set end is enough to offer clearing; with neither set there is nothing to clear.
    m_clear->setVisible(m_from.has_value() || m_to.has_value());
}

QCoro::Task<void> DateRangeFilterBar::pickEnd(bool fromEnd)
{
    // The bar can be destroyed while the dialog is open; this pointer turns null then, which is
    // checked before any member is used again.
    QPointer<DateRangeFilterBar> self(this);
    // The range runs from this day five years back to this day two years
    // ahead, at the current time of day; on a 30 Esfand the same day of a year
    // without one is its 29 Esfand.
    const JalaliDateTime today = JalaliDateTime::now();
    // Refers to the member itself, so it may be read only before the co_await below.
    const std::optional<QString>& current = fromEnd ? m_from : m_to;
    JalaliDateTime initial = today;
    // An unset end, or a text that can't be read as a date, leaves the picker starting at today.
    if (current) {
        if (const auto date = jalaliFromDateText(*current))
            initial = JalaliDateTime::startOfDay(*date);
    }
    const auto picked = co_await showJalaliDatePicker(this, today.addYears(-5), initial, today.addYears(2));
    if (!picked || !self)
        co_return;
    // The picked day is converted to the Gregorian calendar at midnight, so 1 Farvardin 1403
    // becomes 20 March 2024 with no time of day left over.
    const QString chosen = dateTimeDateText(QDateTime(jalaliToGregorian(picked->date), QTime(0, 0)));
    // The other end is read now rather than before the dialog, so a setRange made while it was
    // open is respected.
    if (fromEnd)
        Q_EMIT self->rangeChanged(chosen, self->m_to);
    else
        Q_EMIT self->rangeChanged(self->m_from, chosen);
}
