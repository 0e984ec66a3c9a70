/*
 * Lays filters out as a sideways scrolling row of boxes over a FilterControls object that holds
 * the values. A toggle box is built here and its click goes to tapToggle; a typed box comes from
 * buildTypedBox, which wires its own inputs. After a change valuesChanged brings control back to
 * refresh, which recolours the toggles, while typed boxes follow the same signal by themselves.
 */
#include "resources/filter_bar.h"

#include "resources/side_scroll_strip.h"

#include "widgets/theme/theme.h"
#include "resources/filter_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

FilterBar::FilterBar(QList<FilterSpec> filters, std::function<void(const QueryParameters&)> onChanged,
                     QWidget* parent)
    : QWidget(parent)
    , m_controls(new FilterControls(std::move(filters), std::move(onChanged), this))
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    SideScrollStrip bar(this, QMargins(2, 2, 2, 2));
    QWidget* strip = bar.strip;
    QHBoxLayout* row = bar.row;

    // The constructor's list was moved into m_controls, so it is read back from there.
    for (const FilterSpec& filter : m_controls->filters()) {
        FilterBox* box = nullptr;
        if (!filter.type) {
            box = new FilterBox(strip);
            box->setClickable(true);
            auto* label = new QLabel(filter.label, box);
            label->setObjectName(QStringLiteral("filterToggleLabel"));
            box->layout()->addWidget(label);
            box->layout()->setContentsMargins(14, 4, 14, 4);
            connect(box, &FilterBox::clicked, m_controls, [this, filter] { m_controls->tapToggle(filter); });
        } else {
            box = m_controls->buildTypedBox(filter, strip);
        }
        // A null box is stored too, so that index i in m_boxes stays the filter at index i, as
        // box() and refresh() rely on.
        m_boxes.append(box);
        if (box)
            row->addWidget(box, 0, Qt::AlignVCenter);
    }
    outer->addWidget(bar.area);
    // As tall as the boxes, plus the scroll bar while the strip is wider than the bar.
    bar.finish(this);

    connect(m_controls, &FilterControls::valuesChanged, this, &FilterBar::refresh);
    refresh();
}

void FilterBar::setPauseInterval(std::chrono::milliseconds pause)
{
    m_controls->setPauseInterval(pause);
}

const QueryParameters& FilterBar::values() const
{
    return m_controls->values();
}

FilterBox* FilterBar::box(int index) const
{
    return index >= 0 && index < m_boxes.size() ? m_boxes.at(index) : nullptr;
}

void FilterBar::refresh()
{
    const QList<FilterSpec>& filters = m_controls->filters();
    // valuesChanged does not say which filter changed, so each toggle is looked at again.
    for (int i = 0; i < filters.size(); ++i) {
        FilterBox* box = m_boxes.at(i);
        if (!box || filters.at(i).type)
            continue;
        const bool active = m_controls->isActive(filters.at(i));
        box->setActive(active);
        // The theme colours an active filter's label.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("filterToggleLabel")))
            Theme::setStyleProperty(label, "active", active);
    }
}
