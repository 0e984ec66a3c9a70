#pragma once

#include "core/util/query_parameters.h"
#include "resources/resource_definition.h"

#include <QList>
#include <QWidget>

#include <chrono>
#include <functional>

class FilterBox;
class FilterControls;

// The filter strip of the full-screen list page: one framed box per filter,
// side by side, scrolling sideways; an active box is highlighted. It holds
// its own value map (empty at first) and hands a copy of the whole map to
// `onChanged` after each change.
class FilterBar : public QWidget {
    Q_OBJECT
public:
    FilterBar(QList<FilterSpec> filters, std::function<void(const QueryParameters&)> onChanged,
              QWidget* parent = nullptr);

    void setPauseInterval(std::chrono::milliseconds pause); // 500 ms by default
    const QueryParameters& values() const;

    // The box of filter `index` (in the order given), or null when it shows nothing.
    FilterBox* box(int index) const;

private:
    void refresh();

    FilterControls* m_controls;
    QList<FilterBox*> m_boxes;
};
