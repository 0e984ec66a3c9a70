/*
 * Offers the units of one group in a combo box and shows a progress ring while the groups load.
 * render() rebuilds the display from the shared groups state and the two stored keys, and runs
 * when that state changes or setSelection() is called. A pick travels the other way: picked()
 * finds the unit in the current state and hands it to the callback. It does not store the new key,
 * so the owner has to pass it back through setSelection() for the choice to outlast the next
 * render().
 */
#include "products/unit_selector.h"

#include "widgets/common/progress_ring.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"
#include "products/unit_groups_provider.h"

#include <QComboBox>
#include <QHBoxLayout>

UnitSelector::UnitSelector(AppContainer& container, std::optional<QString> unitGroupKey,
                           std::optional<QString> selectedUnitKey, OnChanged onChanged, QWidget* parent)
    : QWidget(parent)
    , m_groups(container.get(unitGroupsProvider))
    , m_groupKey(std::move(unitGroupKey))
    , m_selectedKey(std::move(selectedUnitKey))
    , m_onChanged(std::move(onChanged))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_progress = new ProgressRing(18, this);
    m_progress->setFixedSize(18, 18);
    layout->addWidget(m_progress, 0, Qt::AlignCenter);

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("unitSelector"));
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_combo);
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so filling the
    // box does not report a pick.
    connect(m_combo, &QComboBox::activated, this, &UnitSelector::picked);

    // Has to follow the creation of the ring and the combo box, which render() uses unchecked.
    watch(m_groups.get(), this, [this] { render(); });
}

void UnitSelector::setSelection(std::optional<QString> unitGroupKey, std::optional<QString> selectedUnitKey)
{
    m_groupKey = std::move(unitGroupKey);
    m_selectedKey = std::move(selectedUnitKey);
    render();
}

void UnitSelector::render()
{
    m_rendering = true;
    const auto& state = m_groups->state();
    const bool hasGroup = m_groupKey && !m_groupKey->isEmpty();
    const UnitGroup* group = nullptr;
    if (hasGroup && state.hasData()) {
        const auto it = state.value()->constFind(*m_groupKey);
        if (it != state.value()->constEnd() && !it->units.isEmpty())
            group = &*it;
    }
    const bool loading = hasGroup && state.isLoading();

    m_combo->clear();
    if (group) {
        for (const UnitOfMeasure& unit : group->units)
            m_combo->addItem(unit.label, unit.key);
        const auto chosen = unitByKey(*group, m_selectedKey);
        // An unknown or missing key falls back to the base unit for display only: m_selectedKey
        // stays as it is and the callback is not called.
        const auto shown = chosen ? chosen : baseUnitOf(*group);
        m_combo->setCurrentIndex(shown ? m_combo->findData(shown->key) : -1);
    }
    m_progress->setVisible(loading);
    m_combo->setVisible(group != nullptr);
    // A selector not yet placed in a parent is not opened as a window of its own.
    const bool shown = loading || group != nullptr;
    if (parentWidget() || !shown)
        setVisible(shown);
    m_rendering = false;
}

void UnitSelector::picked(int index)
{
    if (m_rendering || index < 0 || !m_groupKey)
        return;
    const auto& state = m_groups->state();
    if (!state.hasData())
        return;
    const auto it = state.value()->constFind(*m_groupKey);
    if (it == state.value()->constEnd())
        return;
    // Looks the key up again in the current groups, so the callback receives the full unit with
    // its factor, and nothing is reported if the key is no longer there.
    if (const auto unit = unitByKey(*it, m_combo->itemData(index).toString()); unit && m_onChanged)
        m_onChanged(*unit);
}
