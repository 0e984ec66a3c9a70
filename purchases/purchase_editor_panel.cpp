/*
 * Shows a form for one purchase, keeps its lines in memory while they are edited, and hands the
 * finished body to a save callback. Changes to the lines, apart from typed prices, go through
 * setLines, which redraws the rows, rechecks the discount and ends in render, where the total and
 * the save button are brought up to date. Three containers must stay in step: the lines, their ids
 * at the same indexes, and the price texts keyed by id. Dialogs and requests are coroutines, so
 * they check that the panel still exists after waiting. The free function at the end sends the
 * request and refreshes the lists.
 */
#include "purchases/purchase_editor_panel.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/net/idempotent_send.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/error_text.h"
#include "core/util/number_format.h"
#include "invoices/invoice_line_editing.h"
#include "invoices/invoice_lines_table.h"
#include "invoices/invoice_quantity_dialog.h"
#include "money/customer_picker.h"
#include "money/money_form_kit.h"
#include "products/barcode_scan.h"
#include "products/product_picker.h"
#include "products/products_resource.h"
#include "products/unit_groups_provider.h"
#include "products/unit_selector.h"
#include "products/variant_picker.h"
#include "purchases/purchase_editor_logic.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_texts.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/jalali_date_time.h"
#include "resources/suggestion_field.h"
#include "widgets/common/busy_button.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace T = PurchaseEditorTexts;

namespace {

// A code a scanner typed: digits only (of any script), at least four.
bool looksLikeBarcode(const QString& text)
{
    // Digits of other scripts are turned into 0-9 first, so a code typed as "۱۲۳۴" passes just as
    // "1234" does, while "123" is too short and "12a4" is not all digits.
    const QString plain = normalizeDigits(text);
    if (plain.size() < 4)
        return false;
    return std::all_of(plain.cbegin(), plain.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Name and variant make "Shirt (Red)"; with one of them missing, the other stands alone without
// brackets.
QString shownName(const InvoiceLine& line)
{
    const QString name = line.name.value_or(QString());
    const QString variant = line.variantTitle.value_or(QString());
    if (variant.isEmpty())
        return name;
    return name.isEmpty() ? variant : name + QStringLiteral(" (") + variant + u')';
}

// Makes `edit` an amount field: whole numbers grouped while typing, more than
// 12 digits refused. `changed` runs after every accepted edit.
void bindAmountEdit(QLineEdit* edit, std::function<void(const QString&)> changed)
{
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // When textEdited arrives the field already holds the new text, so the last accepted text is
    // kept as a property to go back to. It starts as the text present now, which is why a field
    // must be filled before it is bound.
    edit->setProperty("acceptedText", edit->text());
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, changed](const QString& typed) {
        const std::optional<QString> next = regroupAmountEdit(typed);
        const QString text = next.value_or(edit->property("acceptedText").toString());
        if (text != typed) {
            // setText does not emit textEdited, so this slot cannot call itself; the blocker also
            // keeps textChanged from going out for the regrouping.
            const QSignalBlocker block(edit);
            edit->setText(text);
        }
        // The cursor goes to the end after an edit, since regrouping moves the separators:
        // "1,2345" becomes "12,345".
        edit->setCursorPosition(int(text.size()));
        edit->setProperty("acceptedText", text);
        changed(text);
    });
}

QToolButton* roundButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFixedSize(30, 30);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Pointers to the controls of one drawn line. Deleting `widget` deletes the others with it, but
// the record itself must be deleted by hand. `units` stays null for a line without a unit group,
// which shows a plain label instead.
struct PurchaseInvoiceEditorPanel::Row {
    QWidget* widget = nullptr;
    QLabel* name = nullptr;
    UnitSelector* units = nullptr;
    QToolButton* down = nullptr;
    QPushButton* quantity = nullptr;
    QToolButton* up = nullptr;
    QLineEdit* price = nullptr;
    QLabel* total = nullptr;
    QToolButton* remove = nullptr;
};

PurchaseInvoiceEditorPanel::PurchaseInvoiceEditorPanel(AppContainer& container, std::optional<PurchaseInvoice> invoice,
                                                       Submit onSave, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_container(container), m_invoice(std::move(invoice)), m_onSave(std::move(onSave)),
      m_onBack(std::move(onBack)), m_press(std::make_shared<PressKey>())
{
    setObjectName(QStringLiteral("purchaseEditorPanel"));
    if (m_invoice) {
        m_supplierId = m_invoice->supplierId;
        m_lines = m_invoice->items;
        // Gives the loaded lines their ids and price texts before the first draw, because
        // rebuildRows reads an id for the line at each index. Ids come from a growing counter and
        // are not reused, so a callback holding the id of a removed line cannot hit another one.
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            m_lineIds.append(m_nextLineId++);
            m_priceTexts.insert(m_lineIds.last(), amountFieldText(m_lines.at(i).price));
        }
    }
    build();
    // Runs after build because the rows are put into the layout and card made there. It also sets
    // the first total and the first state of the save button, even when there are no lines.
    setLines(m_lines);
}

PurchaseInvoiceEditorPanel::~PurchaseInvoiceEditorPanel()
{
    // The rows' widgets belong to the panel; the rows' records are ours.
    qDeleteAll(m_rows);
}

// Creates the fixed parts of the form once; the rows are drawn separately by rebuildRows into the
// empty layout made here. Nothing here may call render, since the total and the save button it
// writes to are made near the end.
void PurchaseInvoiceEditorPanel::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 16, 16, 16);
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("purchaseEditorCard"));
    applyCardDecoration(card);
    pageColumn->addWidget(card);
    pageColumn->addStretch(1);
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(14);

    // The heading and "بازگشت به لیست".
    auto* titleRow = new QHBoxLayout;
    const QString titleText = isNew() ? T::newTitle : T::editTitle;
    auto* title = new QLabel(titleText, card);
    title->setObjectName(QStringLiteral("purchaseEditorTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    m_back = new QPushButton(QStringLiteral("→ ") + T::backToList, card);
    m_back->setObjectName(QStringLiteral("purchaseEditorBack"));
    m_back->setFlat(true);
    m_back->setAccessibleName(T::backToList);
    titleRow->addWidget(m_back);
    column->addLayout(titleRow);

    // The supplier | the product with the barcode button.
    const QPointer<PurchaseInvoiceEditorPanel> self(this);
    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(16);
    m_supplier = new CustomerPicker(CustomerPickerTexts::supplierLabel, m_supplierId,
                                    [self](std::optional<QString> id, std::optional<QString>) {
                                        if (self)
                                            self->setSupplier(id);
                                    },
                                    card);
    pickers->addWidget(m_supplier, 1, Qt::AlignTop);
    auto* productRow = new QHBoxLayout;
    productRow->setSpacing(6);
    m_product = new ProductPicker(T::product, [self](const QJsonObject& product) {
        if (self)
            runDetached(self->addProductToPurchase(product), "[PurchaseEditor] add product");
    }, card);
    productRow->addWidget(m_product, 1);
    m_scan = new BarcodeScanButton([self](const QString& code) {
        if (self && !code.isEmpty())
            runDetached(self->findPurchaseProductByBarcode(code), "[PurchaseEditor] scanned code");
    }, card);
    productRow->addWidget(m_scan, 0, Qt::AlignTop);
    pickers->addLayout(productRow, 1);
    column->addLayout(pickers);
    // Lets eventFilter see Enter before the field does, so a scanned code can be taken out of the
    // product search.
    m_product->field()->lineEdit()->installEventFilter(this);

    // The lines: the header, the rows, the empty text.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(linesHeaderCell(T::product, 0, card), 3);
    header->addWidget(linesHeaderCell(T::columnUnit, 170, card));
    header->addWidget(linesHeaderCell(T::columnQuantity, 150, card));
    header->addWidget(linesHeaderCell(T::columnPrice, 140, card));
    header->addWidget(linesHeaderCell(T::columnTotal, 130, card));
    header->addWidget(linesHeaderCell(T::columnRemove, 60, card));
    column->addLayout(header);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    column->addLayout(m_rowsLayout);
    m_noLines = new QLabel(T::noLines, card);
    m_noLines->setObjectName(QStringLiteral("purchaseEditorNoLines"));
    m_noLines->setAlignment(Qt::AlignCenter);
    m_noLines->setProperty("role", QStringLiteral("muted"));
    column->addWidget(m_noLines);

    // A recorded purchase has no receipt section, so m_receipt, its switch, its button and its
    // note are set for a new purchase alone. Code that touches them has to check isNew() or
    // m_receipt first.
    if (isNew())
        column->addWidget(buildReceiptSection(card));

    // Discount, tax and the total.
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(16);
    m_discount = new MoneyField(MoneyField::Kind::text, T::discount, QStringLiteral("0"), card);
    m_tax = new MoneyField(MoneyField::Kind::text, T::tax, QStringLiteral("0"), card);
    // The stored amounts are put in before the fields are bound, so the first refused edit falls
    // back to them and not to an empty text. Setting them here does not count as an edit, so the
    // edited flags stay as they are.
    if (m_invoice) {
        m_discount->edit()->setText(amountFieldText(m_invoice->discount));
        m_tax->edit()->setText(amountFieldText(m_invoice->tax));
    }
    bindAmountEdit(m_discount->edit(), [this](const QString&) {
        m_discountEdited = true;
        recheckDiscount();
    });
    // Tax plays no part in the discount check, but recheckDiscount ends in render, which is what
    // brings the total up to date.
    bindAmountEdit(m_tax->edit(), [this](const QString&) {
        m_taxEdited = true;
        recheckDiscount();
    });
    amounts->addWidget(m_discount, 1, Qt::AlignTop);
    amounts->addWidget(m_tax, 1, Qt::AlignTop);
    auto* totalBox = new QWidget(card);
    auto* totalColumn = new QVBoxLayout(totalBox);
    totalColumn->setContentsMargins(0, 0, 0, 0);
    totalColumn->addWidget(new QLabel(T::total, totalBox));
    m_total = new QLabel(totalBox);
    m_total->setObjectName(QStringLiteral("purchaseEditorTotal"));
    QFont totalFont = m_total->font();
    totalFont.setBold(true);
    totalFont.setPointSizeF(totalFont.pointSizeF() * 1.2);
    m_total->setFont(totalFont);
    totalColumn->addWidget(m_total);
    amounts->addWidget(totalBox, 1, Qt::AlignTop);
    column->addLayout(amounts);

    m_save = new BusyButton(isNew() ? T::create : T::saveChanges, BusyButton::Look::Filled, card);
    m_save->setObjectName(QStringLiteral("purchaseSaveButton"));
    m_save->setFixedHeight(48);
    m_save->setAccessibleName(m_save->label());
    // With autoDefault a focused push button answers Enter as well as Space, outside a dialog too.
    m_save->setAutoDefault(true);
    column->addWidget(m_save);

    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_onBack)
            m_onBack();
    });
    connect(m_save, &QPushButton::clicked, this,
            [this] { runDetached(savePurchaseInvoice(), "[PurchaseEditor] save"); });
    // The panel is not shown yet while its constructor runs, so the focus waits for the event
    // loop. With `this` as context the call is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, [this] { m_product->field()->lineEdit()->setFocus(Qt::OtherFocusReason); });
}

QWidget* PurchaseInvoiceEditorPanel::buildReceiptSection(QWidget* parent)
{
    m_receipt = new QFrame(parent);
    m_receipt->setObjectName(QStringLiteral("purchaseReceiptSection"));
    auto* box = new QVBoxLayout(m_receipt);
    box->setContentsMargins(0, 4, 0, 4);
    auto* heading = new QLabel(T::receiptSection, m_receipt);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    box->addWidget(heading);
    auto* row = new QHBoxLayout;
    m_receivedSwitch = new QCheckBox(T::receivedNow, m_receipt);
    m_receivedSwitch->setObjectName(QStringLiteral("purchaseReceivedNow"));
    m_receivedSwitch->setAccessibleName(T::receivedNow);
    // Set before the signal is connected: a toggle at this point would reach setReceivedNow and
    // then render, while the discount field, the total and the save button do not exist yet.
    m_receivedSwitch->setChecked(m_receivedNow);
    row->addWidget(m_receivedSwitch);
    m_arrival = new QPushButton(T::pickArrival, m_receipt);
    m_arrival->setObjectName(QStringLiteral("purchaseArrivalButton"));
    m_arrival->setAccessibleName(T::pickArrival);
    row->addWidget(m_arrival);
    row->addStretch(1);
    box->addLayout(row);
    m_receiptNote = new QLabel(m_receipt);
    m_receiptNote->setProperty("role", QStringLiteral("muted"));
    box->addWidget(m_receiptNote);
    connect(m_receivedSwitch, &QCheckBox::toggled, this, [this](bool on) { setReceivedNow(on); });
    connect(m_arrival, &QPushButton::clicked, this, [this] { runDetached(pickArrival(), "[PurchaseEditor] arrival"); });
    return m_receipt;
}

bool PurchaseInvoiceEditorPanel::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* productLine = m_product ? m_product->field()->lineEdit() : nullptr;
    if (watched == productLine && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QString text = productLine->text().trimmed();
            // A scanner's code (or a text no product name matches) is looked up as a barcode.
            if (!text.isEmpty() && (looksLikeBarcode(text) || m_product->suggestedNames().isEmpty())) {
                // The text was copied above, so the field can be emptied at once and the next scan
                // starts from nothing. Returning true keeps this Enter from the field itself. A
                // name such as "milk" that still has suggestions is not caught here and goes on to
                // the picker.
                productLine->clear();
                runDetached(findPurchaseProductByBarcode(normalizeDigits(text)), "[PurchaseEditor] typed code");
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

const PurchaseInvoiceEditorPanel::Row* PurchaseInvoiceEditorPanel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

// This and the accessors below give null for a row that does not exist. The pointers hold only
// until the next rebuildRows, which replaces the controls of all rows, so they should be fetched
// anew after a change and not kept.
QLineEdit* PurchaseInvoiceEditorPanel::priceField(int row) const
{
    const Row* r = rowAt(row);
    return r ? r->price : nullptr;
}

QToolButton* PurchaseInvoiceEditorPanel::stepDownButton(int row) const
{
    const Row* r = rowAt(row);
    return r ? r->down : nullptr;
}

QPushButton* PurchaseInvoiceEditorPanel::quantityButton(int row) const
{
    const Row* r = rowAt(row);
    return r ? r->quantity : nullptr;
}

QToolButton* PurchaseInvoiceEditorPanel::stepUpButton(int row) const
{
    const Row* r = rowAt(row);
    return r ? r->up : nullptr;
}

UnitSelector* PurchaseInvoiceEditorPanel::unitSelector(int row) const
{
    const Row* r = rowAt(row);
    return r ? r->units : nullptr;
}

QLabel* PurchaseInvoiceEditorPanel::lineTotalLabel(int row) const
{
    const Row* r = rowAt(row);
    return r ? r->total : nullptr;
}

QToolButton* PurchaseInvoiceEditorPanel::removeButton(int row) const
{
    const Row* r = rowAt(row);
    return r ? r->remove : nullptr;
}

Decimal PurchaseInvoiceEditorPanel::discountValue() const
{
    // A recorded purchase keeps its stored amount (fractions included) until
    // the user changes the field, which shows the whole part only.
    if (m_invoice && !m_discountEdited)
        return m_invoice->discount;
    return parseAmountInput(m_discount->text());
}

Decimal PurchaseInvoiceEditorPanel::taxValue() const
{
    // Same rule as the discount, with its own flag. A stored tax of 1500.5 is shown as "1,500" but
    // still counted and sent as 1500.5 until the field is edited, after which the text decides.
    if (m_invoice && !m_taxEdited)
        return m_invoice->tax;
    return parseAmountInput(m_tax->text());
}

// Reads the state as it is now and checks nothing, so it can describe a purchase that may not be
// saved yet. Discount and tax come through discountValue and taxValue to keep stored fractions.
QJsonObject PurchaseInvoiceEditorPanel::currentBody() const
{
    PurchaseDraft draft;
    draft.isNew = isNew();
    draft.supplierId = m_supplierId;
    draft.discount = discountValue();
    draft.tax = taxValue();
    draft.lines = m_lines;
    draft.receivedNow = m_receivedNow;
    draft.expectedReceiptDate = m_expected;
    return purchaseSaveBody(draft);
}

// A caller that adds or removes a line must update m_lineIds and m_priceTexts before calling this,
// because the redraw reads both by the new indexes. The rows come before the discount check, which
// ends in render and tells listeners about the change.
void PurchaseInvoiceEditorPanel::setLines(QList<InvoiceLine> lines)
{
    m_lines = std::move(lines);
    rebuildRows();
    recheckDiscount();
}

void PurchaseInvoiceEditorPanel::rebuildRows()
{
    // The focused control is found again in its row after the rows are drawn anew.
    int focusRow = -1;
    int focusPart = -1;
    QWidget* focused = QApplication::focusWidget();
    for (int i = 0; i < m_rows.size() && focused; ++i) {
        const Row* r = m_rows.at(i);
        // The place in this list is what is remembered as focusPart, so the list that picks the
        // target at the end of this method must name the same controls in the same order.
        const QList<QWidget*> parts{r->down, r->quantity, r->up, r->price, r->remove};
        if (const qsizetype at = parts.indexOf(focused); at >= 0) {
            focusRow = i;
            focusPart = int(at);
        }
    }
    for (Row* row : std::as_const(m_rows)) {
        // A redraw often starts from a click on a button inside one of these rows, so deleting the
        // widget at once would destroy the sender during its own signal. It is hidden so the old
        // row does not show until the event loop deletes it. The record is plain data and can go
        // now.
        row->widget->hide();
        row->widget->deleteLater();
        delete row;
    }
    m_rows.clear();

    QWidget* parent = m_noLines->parentWidget();
    for (int i = 0; i < m_lines.size(); ++i) {
        const InvoiceLine& line = m_lines.at(i);
        const int lineId = m_lineIds.at(i);
        auto* r = new Row;
        r->widget = new QWidget(parent);
        auto* layout = new QHBoxLayout(r->widget);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(8);
        const QString name = shownName(line);
        r->name = new QLabel(name, r->widget);
        r->name->setWordWrap(true);
        layout->addWidget(r->name, 3);

        QWidget* unitCell = nullptr;
        if (line.unitGroup && !line.unitGroup->isEmpty()) {
            const QPointer<PurchaseInvoiceEditorPanel> self(this);
            const InvoiceLine shown = line;
            r->units = new UnitSelector(m_container, line.unitGroup, line.unitKey,
                                        [self, shown](const UnitOfMeasure& unit) {
                                            if (!self)
                                                return;
                                            // The line may have moved since the row was drawn.
                                            const int at = int(self->m_lines.indexOf(shown));
                                            if (at >= 0)
                                                self->changeLineUnit(at, unit);
                                        },
                                        r->widget);
            unitCell = r->units;
        } else {
            auto* label = new QLabel(line.unitLabel.value_or(T::noUnit), r->widget);
            label->setAlignment(Qt::AlignCenter);
            unitCell = label;
        }
        unitCell->setFixedWidth(170);
        layout->addWidget(unitCell);

        auto* quantityCell = new QWidget(r->widget);
        quantityCell->setFixedWidth(150);
        auto* quantityRow = new QHBoxLayout(quantityCell);
        quantityRow->setContentsMargins(0, 0, 0, 0);
        quantityRow->setSpacing(4);
        r->down = roundButton(QStringLiteral("−"), T::stepDown + u' ' + name, quantityCell);
        r->down->setEnabled(canStepDown(line));
        r->quantity = new QPushButton(formatQuantity(line.quantity), quantityCell);
        r->quantity->setAccessibleName(T::columnQuantity + u' ' + name);
        r->up = roundButton(QStringLiteral("+"), T::stepUp + u' ' + name, quantityCell);
        quantityRow->addWidget(r->down);
        quantityRow->addWidget(r->quantity, 1);
        quantityRow->addWidget(r->up);
        layout->addWidget(quantityCell);

        // Shows the text kept for the line, not its price, so a redraw gives back what was typed.
        // A new line has an empty text and shows the hint where a formatted 0 would otherwise
        // stand.
        r->price = new QLineEdit(m_priceTexts.value(lineId), r->widget);
        r->price->setFixedWidth(140);
        r->price->setPlaceholderText(T::priceHint);
        r->price->setAccessibleName(T::columnPrice + u' ' + name);
        layout->addWidget(r->price);
        // Bound by line id, since the index of a line shifts when one above it is removed.
        bindAmountEdit(r->price, [this, lineId](const QString& text) { priceEdited(lineId, text); });

        r->total = new QLabel(formatFaNumber(addLineTotal(Decimal(), line)), r->widget);
        r->total->setFixedWidth(130);
        r->total->setAlignment(Qt::AlignCenter);
        layout->addWidget(r->total);
        r->remove = roundButton(QStringLiteral("✕"), T::columnRemove + u' ' + name, r->widget);
        Theme::setStyleProperty(r->remove, "tone", QStringLiteral("danger"));
        auto* removeCell = new QWidget(r->widget);
        removeCell->setFixedWidth(60);
        auto* removeRow = new QHBoxLayout(removeCell);
        removeRow->setContentsMargins(0, 0, 0, 0);
        removeRow->addWidget(r->remove, 0, Qt::AlignCenter);
        r->remove->setParent(removeCell);
        layout->addWidget(removeCell);

        // The index is looked up at the moment of the click. A line that has gone gives -1, which
        // stepQuantity, askQuantity and removeLine ignore.
        const auto indexOfId = [this, lineId] { return int(m_lineIds.indexOf(lineId)); };
        connect(r->down, &QToolButton::clicked, this, [this, indexOfId] { stepQuantity(indexOfId(), false); });
        connect(r->up, &QToolButton::clicked, this, [this, indexOfId] { stepQuantity(indexOfId(), true); });
        connect(r->quantity, &QPushButton::clicked, this,
                [this, indexOfId] { runDetached(askQuantity(indexOfId()), "[PurchaseEditor] quantity"); });
        connect(r->remove, &QToolButton::clicked, this, [this, indexOfId] { removeLine(indexOfId()); });
        m_rowsLayout->addWidget(r->widget);
        m_rows.append(r);
    }
    m_noLines->setVisible(m_lines.isEmpty());
    if (focusRow >= 0) {
        // Removing a line leaves the focus at the same position, now held by the next line, or on
        // the last row if there is none. With three rows, removing row 2 moves the focus to row 1.
        // When no row is left it goes to the product field.
        const int row = std::min(focusRow, int(m_rows.size()) - 1);
        if (row >= 0) {
            const Row* r = m_rows.at(row);
            QWidget* target = QList<QWidget*>{r->down, r->quantity, r->up, r->price, r->remove}.at(focusPart);
            // A disabled control cannot take the focus. This happens when a step down reaches the
            // lowest quantity and the down button goes off, so the quantity button beside it takes
            // over.
            if (!target->isEnabled())
                target = r->quantity;
            target->setFocus(Qt::OtherFocusReason);
        } else {
            m_product->field()->lineEdit()->setFocus(Qt::OtherFocusReason);
        }
    }
}

// The one change to a line that does not go through setLines: a redraw would replace the field the
// user is typing in. The row's total label is therefore updated in place, and the text is stored
// so that a later redraw can show it again.
void PurchaseInvoiceEditorPanel::priceEdited(int lineId, const QString& text)
{
    const int at = int(m_lineIds.indexOf(lineId));
    if (at < 0)
        return;
    m_priceTexts.insert(lineId, text);
    m_lines[at].price = parseAmountInput(text);
    m_rows.at(at)->total->setText(formatFaNumber(addLineTotal(Decimal(), m_lines.at(at))));
    recheckDiscount();
}

void PurchaseInvoiceEditorPanel::recheckDiscount()
{
    // Compared with the sum of the lines before tax. With lines worth 500,000 a discount of
    // 500,000 still passes and 500,001 is an error. This has to run after a change to the lines as
    // well, since removing one can make an unchanged discount too high.
    m_discountError = discountValue() > linesSubtotal(m_lines) ? std::optional<QString>(T::discountTooHigh)
                                                               : std::nullopt;
    m_discount->setError(m_discountError);
    render();
}

// Brings everything outside the rows in line with the state and changes none of it. It relies on
// m_discountError being up to date, so a change to lines or amounts must come here through
// recheckDiscount.
void PurchaseInvoiceEditorPanel::render()
{
    const Decimal total = invoiceTotal(linesSubtotal(m_lines), discountValue(), taxValue());
    m_total->setText(formatToman(total));
    m_total->setAccessibleName(T::total + QStringLiteral(": ") + m_total->text());
    Theme::setStyleProperty(m_total, "error", m_discountError.has_value());
    const bool priced = std::all_of(m_lines.cbegin(), m_lines.cend(), [](const InvoiceLine& l) { return l.price > Decimal(); });
    // A recorded purchase needs no day, and neither does a new one whose goods have come;
    // otherwise one must have been picked.
    const bool dated = !isNew() || m_receivedNow || m_expected.has_value();
    // Covers the cases purchaseSaveRefusal turns down, plus a discount error and a save under way.
    // A new rule for saving belongs in both places, or the button and the message will disagree.
    m_save->setEnabled(!m_lines.isEmpty() && priced && !m_discountError && !m_saving && dated);
    m_save->setBusy(m_saving);
    if (m_receipt) {
        m_receiptNote->setText(m_receivedNow ? T::receivedNowNote : T::laterNote);
        m_arrival->setVisible(!m_receivedNow);
        const QString label = m_expected ? T::arrivalPrefix + jalaliShortDate(*m_expected) : T::pickArrival;
        m_arrival->setText(label);
        m_arrival->setAccessibleName(label);
    }
    Q_EMIT changed();
}

QCoro::Task<void> PurchaseInvoiceEditorPanel::addProductToPurchase(QJsonObject product)
{
    // The panel can be closed during either wait below, so `this` may be gone when the coroutine
    // resumes. Members are touched again only after self has been checked.
    const QPointer<PurchaseInvoiceEditorPanel> self(this);
    const QJsonValue idValue = product.value(QLatin1String("_id"));
    const QString id = idValue.isString() ? idValue.toString() : QString();
    if (id.isEmpty())
        co_return;
    const QString name = product.value(QLatin1String("name")).toString();

    std::optional<LineVariant> variant;
    if (product.value(QLatin1String("has_variants")).toBool()) {
        const std::optional<VariantChoice> chosen = co_await pickVariant(this, id, name);
        // Leaving the variant dialog without a choice adds nothing; a product with variants does
        // not go in without one.
        if (!self || !chosen)
            co_return;
        variant = LineVariant{chosen->id, chosen->title, std::nullopt};
    }

    std::optional<UnitOfMeasure> unit;
    const QString group = product.value(QLatin1String("unit_group")).toString();
    if (!group.isEmpty()) {
        try {
            const UnitGroupMap groups = co_await m_container.read(unitGroupsProvider).pending();
            // A group that is not in the map leaves the unit empty, and the line is added without
            // it, the same as when loading the groups fails.
            if (groups.contains(group))
                unit = productLineUnit(groups.value(group), product);
        } catch (...) {
            unit.reset();   // the line goes in without a unit
        }
        if (!self)
            co_return;
    }

    // Against the lines as they are now, after every wait.
    QList<InvoiceLine> next = m_lines;
    const qsizetype before = next.size();
    addOrMergeLine(next, purchaseLineFromProduct(product, variant, unit));
    // The list grows only when the product became a line of its own; merged into an existing line,
    // it keeps that line's id and typed price text. The new id is appended, so this counts on the
    // new line standing last.
    if (next.size() > before) {
        m_lineIds.append(m_nextLineId++);
        m_priceTexts.insert(m_lineIds.last(), QString());
    }
    setLines(std::move(next));
    m_product->field()->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Looks a code up on the server and passes the first product found to addProductToPurchase.
// Failure and absence are kept apart so that the user gets a different message for each.
QCoro::Task<void> PurchaseInvoiceEditorPanel::findPurchaseProductByBarcode(QString code)
{
    const QPointer<PurchaseInvoiceEditorPanel> self(this);
    std::optional<QJsonObject> found;
    bool failed = false;
    try {
        ApiClient& client = m_container.read(apiClientProvider);
        const QString path = QStringLiteral("/product");
        const QueryParams query{{QStringLiteral("barcode"), code}};
        const ApiResponse response = co_await client.get(path, query);
        QJsonArray list;
        // The list may be the whole answer or stand under "data"; both shapes are accepted.
        const QJsonValue data = response.body.isArray() ? response.body : response.body.toObject().value(QLatin1String("data"));
        if (data.isArray())
            list = data.toArray();
        else if (!data.isNull())
            failed = true;   // an answer of another shape
        if (!list.isEmpty()) {
            if (list.first().isObject())
                found = list.first().toObject();
            else
                failed = true;
        }
    } catch (...) {
        failed = true;
    }
    // Checked before the messages, which need the panel as their parent; a lookup that ends after
    // the editor has closed is dropped silently.
    if (!self)
        co_return;
    if (failed) {
        showSnackMessage(this, T::barcodeFailed);
        co_return;
    }
    if (!found) {
        showSnackMessage(this, T::barcodeNotFound);
        co_return;
    }
    // The product was found, but adding it waits on a dialog and on the unit groups and can still
    // throw. It is caught here so the user sees a message, and the panel is checked again because
    // those waits may have outlived it.
    try {
        co_await addProductToPurchase(*found);
    } catch (...) {
        if (self)
            showSnackMessage(self, T::barcodeFailed);
    }
}

QCoro::Task<void> PurchaseInvoiceEditorPanel::askQuantity(int index)
{
    if (index < 0 || index >= m_lines.size())
        co_return;
    const QPointer<PurchaseInvoiceEditorPanel> self(this);
    // The id is taken before the dialog opens, because the index may point to another line, or to
    // none, once it closes.
    const int lineId = m_lineIds.at(index);
    const std::optional<Decimal> quantity = co_await askLineQuantity(this, m_lines.at(index));
    if (!self || !quantity)
        co_return;
    // The line may have moved or gone while the dialog was open.
    const int at = int(self->m_lineIds.indexOf(lineId));
    if (at < 0)
        co_return;
    // Starts from the lines as they are after the dialog, so that other changes made meanwhile are
    // kept. The ids need no update, as the number and order of lines stay the same.
    QList<InvoiceLine> next = self->m_lines;
    next[at].quantity = *quantity;
    self->setLines(std::move(next));
}

void PurchaseInvoiceEditorPanel::stepQuantity(int index, bool up)
{
    if (index < 0 || index >= m_lines.size())
        return;
    QList<InvoiceLine> next = m_lines;
    // Replaces the line in place, so its id and price text still fit. The -1 of a vanished line
    // has already been turned away above.
    next[index] = steppedLine(next.at(index), up);
    setLines(std::move(next));
}

void PurchaseInvoiceEditorPanel::changeLineUnit(int index, const UnitOfMeasure& unit)
{
    // Choosing the unit the line already has ends here, which spares a redraw of all rows.
    if (index < 0 || index >= m_lines.size() || m_lines.at(index).unitKey == unit.key)
        return;
    QList<InvoiceLine> next = m_lines;
    next[index] = purchaseLineInUnit(next.at(index), unit);
    setLines(std::move(next));
}

void PurchaseInvoiceEditorPanel::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    QList<InvoiceLine> next = m_lines;
    next.removeAt(index);
    // The price text is found through the id, so it must go before the id is removed. Both go
    // before setLines, which expects the ids to match the shorter list.
    m_priceTexts.remove(m_lineIds.at(index));
    m_lineIds.removeAt(index);
    setLines(std::move(next));
}

void PurchaseInvoiceEditorPanel::setSupplier(const std::optional<QString>& supplierId)
{
    // Needs no render: neither the total nor the save button depends on the supplier, and a
    // purchase without one can be saved.
    m_supplierId = supplierId;
}

void PurchaseInvoiceEditorPanel::setReceivedNow(bool on)
{
    // The switch exists for a new purchase alone, so going on for a recorded one would use a null
    // pointer.
    if (!isNew())
        return;
    m_receivedNow = on;
    if (m_receivedSwitch->isChecked() != on) {
        // Reached both from the switch itself and from code. When code sets it, the blocker keeps
        // the toggled signal from calling this method a second time.
        const QSignalBlocker block(m_receivedSwitch);
        m_receivedSwitch->setChecked(on);
    }
    render();
}

void PurchaseInvoiceEditorPanel::setExpectedReceiptDate(const QDateTime& at)
{
    if (!isNew())
        return;
    // The day is kept if the goods are later marked as received, and returns when that is undone;
    // purchaseSaveBody leaves it out in between.
    m_expected = at;
    render();
}

QCoro::Task<void> PurchaseInvoiceEditorPanel::pickArrival()
{
    if (!isNew() || m_receivedNow)
        co_return;
    const QPointer<PurchaseInvoiceEditorPanel> self(this);
    // Both days are cut to their start so that they compare as whole days. The stored value is
    // noon, so a day picked as today would otherwise count as later than today.
    const JalaliDateTime today = JalaliDateTime::startOfDay(JalaliDateTime::now().date);
    const JalaliDateTime initial =
        m_expected ? JalaliDateTime::startOfDay(JalaliDateTime::fromDateTime(m_expected->toLocalTime()).date) : today;
    const std::optional<JalaliDateTime> picked =
        co_await showJalaliDatePicker(this, today, initial < today ? today : initial, today.addYears(1));
    if (!self || !picked)
        co_return;
    self->setExpectedReceiptDate(arrivalAtNoon(JalaliDateTime::startOfDay(picked->date).toLocalDateTime().date()));
}

// Checks the draft, sends it through m_onSave and keeps the save button busy meanwhile. The checks
// repeat what disables the button, so a call from elsewhere cannot get past them.
QCoro::Task<void> PurchaseInvoiceEditorPanel::savePurchaseInvoice()
{
    if (m_saving)
        co_return;
    // Supplier, discount and tax are left unset because purchaseSaveRefusal does not look at them;
    // the body sent is built by currentBody below.
    PurchaseDraft draft;
    draft.isNew = isNew();
    draft.lines = m_lines;
    draft.receivedNow = m_receivedNow;
    draft.expectedReceiptDate = m_expected;
    if (const std::optional<QString> refusal = purchaseSaveRefusal(draft)) {
        showSnackMessage(this, *refusal);
        co_return;
    }
    if (m_discountError)
        co_return;
    const QJsonObject body = currentBody();
    // Identifies what is being sent: "POST\n\n{…}" for a new purchase, "PATCH 42\n{…}" for the one
    // with id 42. The same body for another purchase thus gives a different text. QJsonObject
    // keeps its keys sorted, so an unchanged form gives the same bytes again.
    const QByteArray fingerprint = QByteArray(isNew() ? "POST\n" : "PATCH ") + (m_invoice ? m_invoice->id.toUtf8() : QByteArray())
        + '\n' + QJsonDocument(body).toJson(QJsonDocument::Compact);
    const QString key = QString::fromLatin1(m_press->keyFor(fingerprint));
    // The coroutine holds its own share of the press record, because a successful save closes the
    // editor and the record must still be settled if the panel is deleted.
    const auto press = m_press;
    const QPointer<PurchaseInvoiceEditorPanel> self(this);
    // Set before the wait so that a second click during the request returns at the top; render
    // then shows the button as busy.
    m_saving = true;
    render();
    try {
        co_await m_onSave(body, key);
        press->settle(true);
    } catch (...) {
        // A failure with a known outcome is settled like a success; settle gets false when it is
        // unclear whether the request took effect. The exception stops here, as
        // savePurchaseFromEditor has already dealt with the message.
        press->settle(!isOutcomeUnknown(std::current_exception()));
    }
    if (self) {
        self->m_saving = false;
        self->render();
    }
}

// A free function with its arguments taken by value, so it can finish after the editor that
// started it has gone. An id means update and none means create; an empty failurePrefix falls back
// to the general message.
QCoro::Task<void> savePurchaseFromEditor(QPointer<QWidget> host, AppContainer* container,
                                         std::optional<QString> editingId, QJsonObject body, QString idempotencyKey,
                                         std::function<void()> done, QString failurePrefix)
{
    // Watches the container across the request; once it has gone, there are no lists left to
    // refresh.
    const QPointer<AppContainer> alive(container);
    try {
        if (editingId)
            co_await PurchaseInvoiceListController(*container).update(*editingId, body, idempotencyKey);
        else
            co_await PurchaseInvoiceListController(*container).create(body, idempotencyKey);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        showErrorSnackIfMounted(host, serverErrorText(failure, failurePrefix.isEmpty() ? T::saveFailed : failurePrefix));
        // Passed on so that savePurchaseInvoice can settle its key and free the button. `done` is
        // not reached, so the editor stays open with what was entered.
        std::rethrow_exception(failure);
    }
    if (!alive)
        co_return;
    // Goods that came with the purchase are in stock: the products' lists fetch again.
    container->invalidate(productsProvider);
    if (host && done)
        done();
    // Started without waiting, so the save ends and its button is freed before the list has
    // loaded. It runs even if the tab has closed, since the container is still there.
    runDetached(PurchaseInvoiceListController(*container).load(), "[PurchaseEditor] after save");
}
