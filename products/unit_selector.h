#pragma once

#include "products/unit_of_measure.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppContainer;
class ProgressRing;
class QComboBox;
class UnitGroupsNotifier;

// The unit dropdown of an invoice line. It shows the units of the line's
// unit group from the server's groups (unitGroupsProvider, watched): a small
// progress circle while they load, nothing when they failed, when the line
// has no group or when the group is missing or empty; else one entry per
// unit in the group's order, the chosen one being the selected key's unit or
// the group's base unit. A pick reports the unit (looked up again by key).
//
// It keeps no choice of its own: the caller stores the reported unit and calls
// setSelection. When it shows nothing it is hidden and takes no space; it
// shows and hides itself, so the caller should not.
class UnitSelector : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const UnitOfMeasure& unit)>;

    UnitSelector(AppContainer& container, std::optional<QString> unitGroupKey, std::optional<QString> selectedUnitKey,
                 OnChanged onChanged, QWidget* parent = nullptr);

    void setSelection(std::optional<QString> unitGroupKey, std::optional<QString> selectedUnitKey);

    // For tests: the dropdown (hidden unless units are shown) and the progress circle.
    QComboBox* comboBox() const { return m_combo; }
    ProgressRing* progress() const { return m_progress; }

private:
    void render();
    void picked(int index);

    std::shared_ptr<UnitGroupsNotifier> m_groups;
    std::optional<QString> m_groupKey;
    std::optional<QString> m_selectedKey;
    OnChanged m_onChanged;
    QComboBox* m_combo;
    ProgressRing* m_progress;
    bool m_rendering = false;
};
