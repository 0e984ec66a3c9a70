#pragma once

#include "core/util/query_parameters.h"
#include "resources/resource_definition.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <chrono>
#include <functional>

class FilterControls;
class QVariantAnimation;

// A toggle filter as a chip: an empty circle and the label, or, selected, a
// filled chip with a check mark; the change between the two is animated.
class FilterToggleChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 150;

    explicit FilterToggleChip(const QString& label, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_selected = false;
    qreal m_progress = 0; // 0 plain .. 1 selected
    QVariantAnimation* m_animation;
};

// The filter row of the workspace panel: toggles as chips and the typed
// filters in the same framed boxes as the filter bar, wrapping over as many
// lines as needed. Same value map and reports as FilterBar.
class FilterChipRow : public QWidget {
    Q_OBJECT
public:
    FilterChipRow(QList<FilterSpec> filters, std::function<void(const QueryParameters&)> onChanged,
                  QWidget* parent = nullptr);

    void setPauseInterval(std::chrono::milliseconds pause); // 500 ms by default
    const QueryParameters& values() const;

    // The control of filter `index` (a FilterToggleChip or a FilterBox), or null.
    QWidget* control(int index) const;

private:
    void refresh();

    FilterControls* m_controls;
    QList<QWidget*> m_items;
};
