#pragma once

#include "core/util/query_parameters.h"
#include "resources/resource_definition.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QTimer;

// One framed box of a filter: a rounded white outline, tinted and outlined in
// the primary colour while its filter is active. A toggle's box is one button.
class FilterBox : public QFrame {
    Q_OBJECT
public:
    explicit FilterBox(QWidget* parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The whole box acts as a button: a click, Space or Return emits clicked().
    void setClickable(bool clickable);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_active = false;
    bool m_clickable = false;
};

// The value map of one filter control (FilterBar, FilterChipRow) and the
// controls of its typed filters, which both draw alike: a drop-down with its
// clear icon, a date chip, a text and a number field. Every change is stored
// at once; toggles, choices, dates and clears report at once, typed text after
// a pause without edits. Owned by its control: when the control goes away, so
// do the map and the pending report.
class FilterControls : public QObject {
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(const QueryParameters&)>;
    static constexpr std::chrono::milliseconds kDefaultPause{500};

    FilterControls(QList<FilterSpec> filters, ChangeHandler onChanged, QWidget* owner);

    const QList<FilterSpec>& filters() const { return m_filters; }
    const QueryParameters& values() const { return m_values; }
    void setPauseInterval(std::chrono::milliseconds pause);
    bool isActive(const FilterSpec& filter) const;
    // A report of typed text is waiting for the pause to end.
    bool hasPendingReport() const;

    // The user's changes. Each stores, then reports (text after the pause).
    void tapToggle(const FilterSpec& filter);
    void choose(const QString& key, const QString& value); // empty: removes the key
    void clear(const QString& key);
    void editText(const QString& key, const QString& text); // empty: removes the key
    void pickDay(const QString& key, const QDate& day);
    // Opens the Jalali picker (1400/01/01 .. 1410/12/01, today first) and stores the day picked.
    QCoro::Task<void> pickDate(FilterSpec filter);

    // The framed box of a typed filter, or null for a toggle or a type without a control.
    FilterBox* buildTypedBox(const FilterSpec& filter, QWidget* parent);

Q_SIGNALS:
    // The map changed; the controls redraw their active looks.
    void valuesChanged();

private:
    QWidget* buildSelect(const FilterSpec& filter, FilterBox* box);
    QWidget* buildDate(const FilterSpec& filter, FilterBox* box);
    QWidget* buildTextField(const FilterSpec& filter, FilterBox* box, bool number);
    void store(const QString& key, const QString& value);
    void reportNow();
    void report();

    QList<FilterSpec> m_filters;
    ChangeHandler m_onChanged;
    QPointer<QWidget> m_owner;
    QueryParameters m_values;
    QTimer* m_pause;
};
