/*
 * Holds the value map behind a set of filter inputs, builds the typed inputs and reports changes
 * to the owner's handler. Inputs write through choose, clear, editText, pickDay or tapToggle; each
 * changes m_values and emits valuesChanged, on which the inputs refresh from the map. The handler
 * is then called at once, except after typing, where m_pause delays it. Picking a date runs as a
 * coroutine that has to survive this object going away while the picker is open. FilterBox is the
 * frame the inputs sit in and can itself act as a button.
 */
#include "resources/filter_controls.h"

#include "core/async/detached.h"
#include "widgets/common/accessible_caption.h"
#include "widgets/theme/theme.h"
#include "core/util/date_format.h"
#include "resources/engine_icons.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/jalali_date_time.h"
#include "resources/list_filters.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kBoxRadius = 12;
constexpr int kBoxHeight = 42;
constexpr int kTextFieldWidth = 120;
constexpr int kNumberFieldWidth = 100;

// The span the date picker of a date filter offers: 1400/01/01 to 1410/12/01.
const JalaliDate kFirstPickableDay{1400, 1, 1};
const JalaliDate kLastPickableDay{1410, 12, 1};

QString clearTooltip()
{
    return QStringLiteral("پاک کردن");
}

QToolButton* makeClearButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(engineIcon(QStringLiteral("close"), Theme::colors().onSurfaceVariant));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(clearTooltip());
    button->setAccessibleName(clearTooltip());
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QFont smallFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.8);
    return font;
}

// The text a date filter's chip shows: the stored day in Jalali, or the label.
QString dateChipText(const QueryParameters& values, const FilterSpec& filter)
{
    if (!values.contains(filter.key))
        return filter.label;
    const QDate day = QDate::fromString(QueryParameters::valueText(values.value(filter.key)).trimmed(), Qt::ISODate);
    // A stored text that is no ISO date is treated like a missing one: the chip falls back to its
    // label.
    if (!day.isValid())
        return filter.label;
    const QString text = jalaliShortDate(QDateTime(day, QTime(0, 0)));
    return text.isEmpty() ? filter.label : text;
}

} // namespace

// ---------------------------------------------------------------- FilterBox

FilterBox::FilterBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumHeight(kBoxHeight);
    // The inputs inside draw no frame of their own: the box is their frame
    // (the theme's "FilterBox" rules).
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 2, 8, 2);
    layout->setSpacing(6);
}

void FilterBox::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void FilterBox::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void FilterBox::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = Qt::white;
    QColor border = c.outlineVariant;
    qreal width = 1;
    if (m_active) {
        // The primary container, lightened halfway to white.
        const QColor tint = c.primaryContainer;
        // Each channel is averaged with white, which is 1: a channel of 0.6 becomes 0.8.
        fill = QColor::fromRgbF((1 + tint.redF()) / 2, (1 + tint.greenF()) / 2, (1 + tint.blueF()) / 2);
        border = c.primary;
        width = 1.5;
    }
    if (hasFocus() || (m_clickable && underMouse()))
        border = c.primary;
    painter.setPen(QPen(border, width));
    painter.setBrush(fill);
    // The second inset grows with the pen, because a pen is centred on its path. At width 1.5 the
    // path lies 1.25 inside the widget and the stroke's outer edge stays at 0.5, as it does at
    // width 1.
    painter.drawRoundedRect(frame.adjusted(width / 2, width / 2, -width / 2, -width / 2), kBoxRadius, kBoxRadius);
}

void FilterBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void FilterBox::keyPressEvent(QKeyEvent* event)
{
    if (m_clickable && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
                        || event->key() == Qt::Key_Enter)) {
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

// ---------------------------------------------------------------- FilterControls

FilterControls::FilterControls(QList<FilterSpec> filters, ChangeHandler onChanged, QWidget* owner)
    : QObject(owner)
    , m_filters(std::move(filters))
    , m_onChanged(std::move(onChanged))
    , m_owner(owner)
    , m_pause(new QTimer(this))
{
    // Starting a running timer begins its interval anew. With a pause of 500 ms, edits at 0, 200
    // and 400 ms give one report, at 900 ms.
    m_pause->setSingleShot(true);
    m_pause->setTimerType(Qt::PreciseTimer);
    m_pause->setInterval(kDefaultPause);
    connect(m_pause, &QTimer::timeout, this, &FilterControls::report);
}

void FilterControls::setPauseInterval(std::chrono::milliseconds pause)
{
    m_pause->setInterval(pause);
}

bool FilterControls::isActive(const FilterSpec& filter) const
{
    return isFilterActive(m_values, filter);
}

bool FilterControls::hasPendingReport() const
{
    return m_pause->isActive();
}

void FilterControls::tapToggle(const FilterSpec& filter)
{
    // The rule edits m_values in place. The toggle's widget is not touched here; its owner redraws
    // it on valuesChanged.
    applyToggleRule(m_values, filter);
    reportNow();
}

void FilterControls::choose(const QString& key, const QString& value)
{
    store(key, value);
    reportNow();
}

void FilterControls::clear(const QString& key)
{
    // An empty text makes store remove the key.
    store(key, QString());
    reportNow();
}

void FilterControls::editText(const QString& key, const QString& text)
{
    store(key, text);
    // The inputs hear of the edit at once, so the box lights up while typing; just the owner's
    // handler waits for the pause.
    Q_EMIT valuesChanged();
    // Each edit postpones the report: only the state after a pause is sent.
    m_pause->start();
}

void FilterControls::pickDay(const QString& key, const QDate& day)
{
    store(key, filterDateText(day));
    reportNow();
}

// The filter is taken by value so that the coroutine keeps its own copy. A reference could dangle
// after the first suspension, when the caller's object may be gone.
QCoro::Task<void> FilterControls::pickDate(FilterSpec filter)
{
    QPointer<FilterControls> self(this);
    QWidget* context = m_owner;
    if (!context)
        co_return;
    const auto picked =
        co_await showJalaliDatePicker(context, JalaliDateTime::startOfDay(kFirstPickableDay), JalaliDateTime::now(),
                                      JalaliDateTime::startOfDay(kLastPickableDay));
    // No date means nothing was picked, and the old value stays. `self` is tested before m_owner
    // because this object may have been destroyed while the picker was open; from here on members
    // are reached through `self`.
    if (!picked || !self || !self->m_owner)
        co_return;
    self->pickDay(filter.key, jalaliToGregorian(picked->date));
}

void FilterControls::store(const QString& key, const QString& value)
{
    // An empty value is stored as a missing key, never as an empty text, so the tests for
    // contains() in the select and date inputs can tell set from unset.
    if (value.isEmpty())
        m_values = withoutFilterKeys(m_values, {key});
    else
        m_values.set(key, value);
}

void FilterControls::reportNow()
{
    // The inputs are refreshed before the handler runs, because once the handler has replaced this
    // object there is nothing left to send the signal.
    Q_EMIT valuesChanged();
    report();
}

void FilterControls::report()
{
    if (!m_owner || !m_onChanged)
        return;
    // The handler gets its own copy; it may well replace this control.
    const QueryParameters copy = m_values;
    // The handler is copied as well: if it deletes this object, m_onChanged goes with it while the
    // call is still running. No member may be used after the call.
    const ChangeHandler handler = m_onChanged;
    handler(copy);
}

FilterBox* FilterControls::buildTypedBox(const FilterSpec& filter, QWidget* parent)
{
    if (!filter.type)
        return nullptr;
    auto* box = new FilterBox(parent);
    switch (*filter.type) {
    case FilterType::select:
        buildSelect(filter, box);
        break;
    case FilterType::date:
        buildDate(filter, box);
        break;
    case FilterType::text:
        buildTextField(filter, box, false);
        break;
    case FilterType::number:
        buildTextField(filter, box, true);
        break;
    default:
        // The box is already a child of `parent`, so without the delete it would stay behind as an
        // empty widget. Callers must expect null here.
        delete box;
        return nullptr;
    }
    box->setActive(isActive(filter));
    return box;
}

QWidget* FilterControls::buildSelect(const FilterSpec& filter, FilterBox* box)
{
    auto* combo = new QComboBox(box);
    combo->setObjectName(QStringLiteral("filterSelect"));
    combo->setPlaceholderText(filter.label);
    setAccessibleCaption(combo, filter.label);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumWidth(110);
    combo->setCursor(Qt::PointingHandCursor);
    for (const auto& [value, text] : filter.options)
        combo->addItem(text, value);
    // With no current item the combo shows its placeholder, the filter's label.
    combo->setCurrentIndex(-1);
    auto* clearButton = makeClearButton(box);
    clearButton->setObjectName(QStringLiteral("filterClear"));
    box->layout()->addWidget(combo);
    box->layout()->addWidget(clearButton);

    const QString key = filter.key;
    const auto refresh = [this, box, combo, clearButton, filter] {
        // Blocking the combo's signals keeps this refresh from looking like a change to its
        // listeners.
        const QSignalBlocker blocker(combo);
        const bool present = m_values.contains(filter.key);
        // A stored value that matches no option gives -1 from findData: the combo shows its
        // placeholder, yet the clear button is visible, so the value can still be removed.
        combo->setCurrentIndex(present ? combo->findData(QueryParameters::valueText(m_values.value(filter.key)))
                                       : -1);
        clearButton->setVisible(present);
        box->setActive(isActive(filter));
    };
    // `activated` is sent for a choice by the user, not for setCurrentIndex, so refreshing the
    // combo from the map cannot store a value again.
    connect(combo, &QComboBox::activated, this,
            [this, key, combo](int index) { choose(key, combo->itemData(index).toString()); });
    connect(clearButton, &QToolButton::clicked, this, [this, key] { clear(key); });
    // With the box as context the connection ends when the box is destroyed. That keeps the
    // captured pointers valid, since the combo and the button are its children.
    connect(this, &FilterControls::valuesChanged, box, refresh);
    refresh();
    return combo;
}

QWidget* FilterControls::buildDate(const FilterSpec& filter, FilterBox* box)
{
    const auto& c = Theme::colors();
    box->setClickable(true);
    auto* icon = new QLabel(box);
    icon->setPixmap(engineIcon(QStringLiteral("calendar"), c.primary).pixmap(18, 18));
    auto* text = new QLabel(filter.label, box);
    text->setObjectName(QStringLiteral("filterDateText"));
    // The button handles its own mouse clicks, so clearing does not also open the picker, while
    // clicks on the two labels pass through to the box.
    auto* clearButton = makeClearButton(box);
    clearButton->setObjectName(QStringLiteral("filterClear"));
    box->layout()->addWidget(icon);
    box->layout()->addWidget(text);
    box->layout()->addWidget(clearButton);

    const auto refresh = [this, box, text, clearButton, filter] {
        text->setText(dateChipText(m_values, filter));
        const bool active = isActive(filter);
        clearButton->setVisible(active);
        box->setActive(active);
    };
    // A click handler cannot await the picker, so the task is started detached and carries on
    // after the handler returns.
    connect(box, &FilterBox::clicked, this, [this, filter] { runDetached(pickDate(filter), "[FilterControls] date"); });
    connect(clearButton, &QToolButton::clicked, this, [this, key = filter.key] { clear(key); });
    connect(this, &FilterControls::valuesChanged, box, refresh);
    refresh();
    return text;
}

QWidget* FilterControls::buildTextField(const FilterSpec& filter, FilterBox* box, bool number)
{
    // A frameless field with its label floating above the text once there is some.
    auto* column = new QWidget(box);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    auto* caption = new QLabel(filter.label, column);
    caption->setFont(smallFont(caption->font()));
    caption->setObjectName(QStringLiteral("filterCaption"));
    QSizePolicy keepSpace = caption->sizePolicy();
    // The hidden caption keeps its place, so the field does not move and the box does not grow
    // when the first character is typed.
    keepSpace.setRetainSizeWhenHidden(true);
    caption->setSizePolicy(keepSpace);
    auto* field = new QLineEdit(column);
    field->setObjectName(number ? QStringLiteral("filterNumber") : QStringLiteral("filterText"));
    field->setPlaceholderText(filter.label);
    field->setFixedWidth(number ? kNumberFieldWidth : kTextFieldWidth);
    field->setFrame(false);
    // This is a hint for input methods such as on-screen keyboards, not a check: editText stores
    // the text as typed.
    if (number)
        field->setInputMethodHints(Qt::ImhDigitsOnly);
    columnLayout->addWidget(caption);
    columnLayout->addWidget(field);
    box->layout()->addWidget(column);
    box->layout()->setContentsMargins(12, 1, 12, 3);

    caption->setVisible(false);
    // The caption follows textChanged, which covers text set by code as well.
    connect(field, &QLineEdit::textChanged, caption, [caption](const QString& text) { caption->setVisible(!text.isEmpty()); });
    // textEdited is sent for the user's typing alone, so setting the field's text from code
    // neither stores nor reports it.
    connect(field, &QLineEdit::textEdited, this, [this, key = filter.key](const QString& text) { editText(key, text); });
    // Just the highlight is refreshed here. Writing the stored text back into the field after each
    // keystroke could move the cursor.
    connect(this, &FilterControls::valuesChanged, box, [this, box, filter] { box->setActive(isActive(filter)); });
    return field;
}
