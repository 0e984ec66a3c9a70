/*
 * Draws invoice lines as a stack of reusable row widgets and turns clicks and keys on them into
 * signals that carry a row index. setLines grows the pool m_rows through makeRow, fills each
 * needed row through showLine and hides the surplus. m_shown divides the pool: rows below it are
 * in use, rows from it on are hidden spares. Button handlers hold their Row and look up its index
 * at the moment of the click, so a spare row emits nothing. No handler alters a line; a new
 * quantity or unit is drawn when setLines is called again.
 */
#include "invoices/invoice_lines_table.h"

#include "core/util/number_format.h"
#include "invoices/invoice_line_editing.h"
#include "invoices/invoice_texts.h"
#include "printing/receipt_printing.h"
#include "products/unit_selector.h"
#include "resources/resource_list_view_icons.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace T = InvoiceTexts;

namespace {

// The fixed widths of the columns after the name, narrow enough that the
// name keeps room in the workspace of a 1024-wide window (its side menu
// takes 220).
constexpr int kUnitWidth = 130;
constexpr int kQuantityWidth = 130;
constexpr int kPriceWidth = 110;
constexpr int kTotalWidth = 110;
// The fixed columns add up to 528; with margins of 16 and five gaps of 8 that is 584, so a table
// 804 wide leaves 220 for the name.
constexpr int kRemoveWidth = 48;
constexpr int kRowHeight = 46;

// The name goes to both the tooltip and the accessible name, because a glyph such as "−", or no
// glyph at all on the remove button, says little to a screen reader.
QToolButton* roundButton(const QString& glyph, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(glyph);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setFixedSize(30, 30);
    button->setCursor(Qt::PointingHandCursor);
    // A tool button takes focus only from Tab by default; this lets a click focus it as well.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setObjectName(QStringLiteral("invoiceLineStep"));
    return button;
}

QLabel* cellLabel(int width, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Labels guess the text format by default, so a product name with something like a tag in it
    // would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    // Width 0 leaves the label unconstrained, and the layout's stretch or the size policy decides.
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

} // namespace

QLabel* linesHeaderCell(const QString& label, int width, QWidget* parent)
{
    auto* cell = cellLabel(width, parent);
    cell->setText(label);
    cell->setObjectName(QStringLiteral("linesHeaderCell"));
    QFont bold = cell->font();
    bold.setBold(true);
    cell->setFont(bold);
    return cell;
}

// The widgets of one row and the line they display. The record itself belongs to m_rows, while the
// widgets belong to their Qt parents, so deleting a Row does not delete its widgets.
struct InvoiceLinesTable::Row {
    QWidget* widget = nullptr;
    QLabel* name = nullptr;
    QWidget* unitCell = nullptr;
    QLabel* unitText = nullptr;
    // Null until the row first gets a line with a non-empty unit group; kept from then on.
    UnitSelector* unit = nullptr;
    QToolButton* down = nullptr;
    QPushButton* quantity = nullptr;
    QToolButton* up = nullptr;
    QLabel* price = nullptr;
    QLabel* total = nullptr;
    QToolButton* remove = nullptr;
    // The line last drawn, which lets showLine skip an unchanged row. Empty in a new or hidden
    // row, so its next use draws everything.
    std::optional<InvoiceLine> shown;
};

InvoiceLinesTable::InvoiceLinesTable(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("invoiceLinesTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("invoiceLinesHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 8, 8, 8);
    headerRow->setSpacing(8);
    // The side margins, spacing, widths and this stretch of 3 repeat those in makeRow; change them
    // together or the headings drift away from their columns.
    headerRow->addWidget(linesHeaderCell(T::columnProduct, 0, header), 3);
    headerRow->addWidget(linesHeaderCell(T::columnUnit, kUnitWidth, header));
    headerRow->addWidget(linesHeaderCell(T::columnQuantity, kQuantityWidth, header));
    headerRow->addWidget(linesHeaderCell(T::columnUnitPrice, kPriceWidth, header));
    headerRow->addWidget(linesHeaderCell(T::columnLineTotal, kTotalWidth, header));
    headerRow->addWidget(linesHeaderCell(T::remove, kRemoveWidth, header));
    column->addWidget(header);

    // Rows get a container of their own, so appending one keeps it between the header and the
    // empty message.
    auto* rows = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    column->addWidget(rows);

    m_empty = new QLabel(T::noLines, this);
    m_empty->setObjectName(QStringLiteral("invoiceLinesEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(64);
    column->addWidget(m_empty);
}

// Frees only the Row records. The row widgets are descendants of the table and go afterwards, in
// the QWidget destructor.
InvoiceLinesTable::~InvoiceLinesTable()
{
    qDeleteAll(m_rows);
}

int InvoiceLinesTable::rowCount() const
{
    return m_shown;
}

// The bound is m_shown, not the pool's size: with five rows made and two in use, index 3 gives
// null although a widget exists for it.
const InvoiceLinesTable::Row* InvoiceLinesTable::shownRow(int index) const
{
    return index >= 0 && index < m_shown ? m_rows[index] : nullptr;
}

// Gives -1 for a spare row, which the callers take as "emit nothing".
int InvoiceLinesTable::indexOf(const Row* row) const
{
    for (int i = 0; i < m_shown; ++i) {
        if (m_rows[i] == row)
            return i;
    }
    return -1;
}

// Builds and wires one row without a line in it. The frame has no parent yet: the caller has to
// append the Row to m_rows, so that indexOf finds it, and put the widget into m_rowsLayout, which
// gives it a parent.
InvoiceLinesTable::Row* InvoiceLinesTable::makeRow()
{
    auto* row = new Row;
    auto* widget = new QFrame;
    widget->setObjectName(QStringLiteral("invoiceLineRow"));
    row->widget = widget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);

    // One line, cut with an ellipsis (the whole name in the tooltip): a row
    // of fixed height keeps the table's layout cheap in a long invoice.
    widget->setFixedHeight(kRowHeight);
    row->name = cellLabel(0, widget);
    row->name->setMinimumWidth(80);
    // With the Ignored policy the text's own width does not count, so a long name cannot widen the
    // row and push the fixed columns out; the minimum of 80 still holds.
    row->name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(row->name, 3);

    row->unitCell = new QWidget(widget);
    row->unitCell->setFixedWidth(kUnitWidth);
    auto* unitLayout = new QHBoxLayout(row->unitCell);
    unitLayout->setContentsMargins(0, 0, 0, 0);
    row->unitText = cellLabel(0, row->unitCell);
    row->unitText->setObjectName(QStringLiteral("invoiceLineUnitText"));
    unitLayout->addWidget(row->unitText);
    layout->addWidget(row->unitCell);

    auto* quantityCell = new QWidget(widget);
    quantityCell->setFixedWidth(kQuantityWidth);
    auto* quantityLayout = new QHBoxLayout(quantityCell);
    quantityLayout->setContentsMargins(0, 0, 0, 0);
    quantityLayout->setSpacing(2);
    row->down = roundButton(QStringLiteral("−"), T::stepDown, quantityCell);
    row->quantity = new QPushButton(quantityCell);
    row->quantity->setObjectName(QStringLiteral("invoiceLineQuantity"));
    row->quantity->setFlat(true);
    row->quantity->setCursor(Qt::PointingHandCursor);
    row->quantity->setToolTip(T::changeQuantity);
    // A push button clicks on Space by itself, but on Return only when it is a default or
    // auto-default button, and never on plus or minus; eventFilter supplies those keys.
    row->quantity->installEventFilter(this);
    row->up = roundButton(QStringLiteral("+"), T::stepUp, quantityCell);
    quantityLayout->addWidget(row->down);
    quantityLayout->addWidget(row->quantity, 1);
    quantityLayout->addWidget(row->up);
    layout->addWidget(quantityCell);

    row->price = cellLabel(kPriceWidth, widget);
    layout->addWidget(row->price);
    row->total = cellLabel(kTotalWidth, widget);
    row->total->setObjectName(QStringLiteral("invoiceLineTotal"));
    QFont bold = row->total->font();
    bold.setBold(true);
    row->total->setFont(bold);
    layout->addWidget(row->total);

    auto* removeCell = new QWidget(widget);
    removeCell->setFixedWidth(kRemoveWidth);
    auto* removeLayout = new QHBoxLayout(removeCell);
    removeLayout->setContentsMargins(0, 0, 0, 0);
    row->remove = roundButton(QString(), T::remove, removeCell);
    // Replaces the object name set by roundButton, so the remove button can be found and styled
    // apart from the step buttons.
    row->remove->setObjectName(QStringLiteral("invoiceLineRemove"));
    row->remove->setProperty("iconButton", QStringLiteral("round"));
    row->remove->setIcon(listIcon(ListIcon::remove, QColor(0xF4, 0x43, 0x36)));
    row->remove->setIconSize(QSize(18, 18));
    removeLayout->addWidget(row->remove, 0, Qt::AlignCenter);
    layout->addWidget(removeCell);

    // The captured Row pointer stays valid for as long as the handlers can run, because Rows are
    // deleted only in the table's destructor.
    connect(row->down, &QToolButton::clicked, this, [this, row] {
        if (const int i = indexOf(row); i >= 0)
            Q_EMIT stepRequested(i, false);
    });
    connect(row->up, &QToolButton::clicked, this, [this, row] {
        if (const int i = indexOf(row); i >= 0)
            Q_EMIT stepRequested(i, true);
    });
    connect(row->quantity, &QPushButton::clicked, this, [this, row] {
        if (const int i = indexOf(row); i >= 0)
            Q_EMIT quantityRequested(i);
    });
    connect(row->remove, &QToolButton::clicked, this, [this, row] {
        if (const int i = indexOf(row); i >= 0)
            Q_EMIT removeRequested(i);
    });
    return row;
}

void InvoiceLinesTable::showLine(Row& row, const InvoiceLine& line)
{
    // Everything below is skipped for an equal line, so InvoiceLine's comparison has to cover
    // every value drawn here; a value it left out would stay stale on screen.
    if (row.shown && *row.shown == line)
        return;
    const QString name = lineDisplayName(line);
    row.name->setText(name);
    row.name->setToolTip(name);
    row.name->setAccessibleName(name);

    // An absent group and an empty one count the same: the unit is then plain text.
    const bool grouped = line.unitGroup && !line.unitGroup->isEmpty();
    if (grouped) {
        if (!row.unit) {
            // The callback outlives this call, so it captures a pointer to the pooled Row and
            // finds the index when a unit is chosen.
            Row* self = &row;
            row.unit = new UnitSelector(m_container, line.unitGroup, line.unitKey,
                                        [this, self](const UnitOfMeasure& unit) {
                                            if (const int i = indexOf(self); i >= 0)
                                                Q_EMIT unitChosen(i, unit);
                                        },
                                        row.unitCell);
            row.unit->setAccessibleName(T::columnUnit + QStringLiteral(" — ") + name);
            row.unitCell->layout()->addWidget(row.unit);
        } else {
            row.unit->setSelection(line.unitGroup, line.unitKey);
        }
    } else if (row.unit) {
        row.unit->setSelection(std::nullopt, std::nullopt);
    }
    row.unitText->setVisible(!grouped);
    // The text is set even while a selector hides it; an absent or empty label becomes a dash.
    row.unitText->setText(line.unitLabel && !line.unitLabel->isEmpty() ? *line.unitLabel : QStringLiteral("—"));

    const QString quantity = formatFaNumber(line.quantity);
    row.quantity->setText(quantity);
    row.quantity->setAccessibleName(T::columnQuantity + QStringLiteral(" — ") + name + QStringLiteral(": ") + quantity);
    // This enabled state is also what eventFilter consults before it lets the minus key step down.
    row.down->setEnabled(canStepDown(line));
    row.price->setText(formatFaNumber(line.price));
    row.total->setText(formatFaNumber(lineAmount(line)));
    row.total->setAccessibleName(T::columnLineTotal + QStringLiteral(": ") + row.total->text());
    row.shown = line;
}

// Brings the pool in line with the list. Going from five lines to three hides rows 3 and 4; a
// later list of four shows row 3 again without making a widget. No row is deleted here, so the
// button whose signal led to this call still exists when it returns.
void InvoiceLinesTable::setLines(const QList<InvoiceLine>& lines)
{
    const int count = int(lines.size());
    while (m_rows.size() < count) {
        Row* row = makeRow();
        m_rows.append(row);
        m_rowsLayout->addWidget(row->widget);
    }
    // Rows past the lines are hidden and kept for the next line added.
    for (int i = count; i < m_shown; ++i) {
        m_rows[i]->widget->hide();
        m_rows[i]->shown.reset();
    }
    for (int i = 0; i < count; ++i) {
        showLine(*m_rows[i], lines[i]);
        // Only rows that were not in use need showing, and they are filled first, so an old line
        // never appears in them.
        if (i >= m_shown)
            m_rows[i]->widget->show();
    }
    // Set after the loops, since both compare against the previous count.
    m_shown = count;
    m_empty->setVisible(count == 0);
}

// Handles keys on the quantity buttons of rows in use and passes everything else on. Returning
// true consumes the key, so the button does not act on the same press and ask for the dialog
// twice.
bool InvoiceLinesTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int i = 0; i < m_shown; ++i) {
                if (m_rows[i]->quantity == watched) {
                    Q_EMIT quantityRequested(i);
                    return true;
                }
            }
        }
        // The typed text is checked besides the key code, for layouts where the two differ.
        const bool plus = key->key() == Qt::Key_Plus || key->text() == QStringLiteral("+");
        const bool minus = key->key() == Qt::Key_Minus || key->text() == QStringLiteral("-");
        if (plus || minus) {
            for (int i = 0; i < m_shown; ++i) {
                if (m_rows[i]->quantity == watched) {
                    // A minus that cannot step is swallowed without a signal. The flag `plus`
                    // doubles as the signal's `up` argument.
                    if (plus || m_rows[i]->down->isEnabled())
                        Q_EMIT stepRequested(i, plus);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Like the accessors after it, gives null for an index outside the rows in use. The widget stays
// owned by the table, and a later setLines may fill it with another line.
QLabel* InvoiceLinesTable::nameLabel(int row) const
{
    const Row* r = shownRow(row);
    return r ? r->name : nullptr;
}

// The label exists for a line with a unit selector too, but is hidden there.
QLabel* InvoiceLinesTable::unitLabel(int row) const
{
    const Row* r = shownRow(row);
    return r ? r->unitText : nullptr;
}

UnitSelector* InvoiceLinesTable::unitSelector(int row) const
{
    const Row* r = shownRow(row);
    return r ? r->unit : nullptr;
}

QToolButton* InvoiceLinesTable::stepDownButton(int row) const
{
    const Row* r = shownRow(row);
    return r ? r->down : nullptr;
}

QPushButton* InvoiceLinesTable::quantityButton(int row) const
{
    const Row* r = shownRow(row);
    return r ? r->quantity : nullptr;
}

QToolButton* InvoiceLinesTable::stepUpButton(int row) const
{
    const Row* r = shownRow(row);
    return r ? r->up : nullptr;
}

QLabel* InvoiceLinesTable::priceLabel(int row) const
{
    const Row* r = shownRow(row);
    return r ? r->price : nullptr;
}

QLabel* InvoiceLinesTable::totalLabel(int row) const
{
    const Row* r = shownRow(row);
    return r ? r->total : nullptr;
}

// After setLines drops a line, its index gives null here, while a pointer fetched earlier still
// refers to the hidden spare row's button.
QToolButton* InvoiceLinesTable::removeButton(int row) const
{
    const Row* r = shownRow(row);
    return r ? r->remove : nullptr;
}
