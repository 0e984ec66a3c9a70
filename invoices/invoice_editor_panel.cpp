/*
 * Runs the form for a new or stored invoice and hands the finished request body to the host's
 * submit callback. Products come from the picker, the scan button or Return in the product field,
 * and all end in addProductToInvoice. Changed lines go through setLines, which updates the
 * subtotal and the table and then calls checkDiscount; that ends in render, which sets the total
 * and the buttons and emits changed. Dialogs and requests are awaited, so the panel may be gone or
 * its lines different afterwards, and the code checks for this before going on.
 */
#include "invoices/invoice_editor_panel.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/net/idempotent_send.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "invoices/invoice_line_editing.h"
#include "invoices/invoice_lines_table.h"
#include "invoices/invoice_quantity_dialog.h"
#include "invoices/invoice_shipping_section.h"
#include "invoices/invoice_texts.h"
#include "money/customer_picker.h"
#include "money/money_form_kit.h"
#include "printing/receipt_printing.h"
#include "products/barcode_scan.h"
#include "products/product_picker.h"
#include "products/unit_groups_provider.h"
#include "products/variant_picker.h"
#include "resources/suggestion_field.h"
#include "widgets/common/busy_button.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QApplication>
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
#include <QVBoxLayout>

#include <algorithm>

namespace T = InvoiceTexts;

namespace {

// The bar keeps the two parts apart. Product "p1" without a variant gives "p1|" and with variant
// "v2" gives "p1|v2", so each has its own remembered price.
QString priceKey(const QString& productId, const std::optional<QString>& variantId)
{
    return productId + u'|' + variantId.value_or(QString());
}

// A code a scanner typed: digits only (of any script), at least four.
bool looksLikeBarcode(const QString& text)
{
    // Digits are normalised before the test, so Persian ones pass too: "۱۲۳۴" counts as a code,
    // while "123" is too short and "12a4" has a letter.
    const QString plain = normalizeDigits(text);
    if (plain.size() < 4)
        return false;
    return std::all_of(plain.cbegin(), plain.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QJsonObject invoiceSaveBody(const std::optional<QString>& customerId, Decimal discount, Decimal tax,
                            const QList<InvoiceLine>& lines)
{
    QJsonArray items;
    for (const InvoiceLine& line : lines)
        items.append(invoiceLineSaveJson(line));
    // A missing, empty or blank customer is sent as an explicit null; the key is never left out
    // and never holds an empty string.
    const QString customer = customerId ? customerId->trimmed() : QString();
    return QJsonObject{
        {QStringLiteral("customer_id"), customer.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(customer)},
        {QStringLiteral("discount"), discount.toJson()},
        {QStringLiteral("tax"), tax.toJson()},
        {QStringLiteral("items"), items},
    };
}

// A whole amount gets a decimal ending, so 500 shows as "500.0" while 12.5 stays "12.5". The text
// only fills the fields of a stored invoice; until the user edits them, the stored amounts are
// sent and this text is not parsed back.
QString storedAmountText(Decimal amount)
{
    const QString text = amount.toString();
    return amount.isWhole() ? text + QStringLiteral(".0") : text;
}

InvoiceEditorPanel::InvoiceEditorPanel(AppContainer& container, std::optional<SalesInvoice> invoice, Submit submit,
                                       std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_container(container), m_invoice(std::move(invoice)), m_submit(std::move(submit)),
      m_close(std::move(close)), m_press(std::make_shared<PressKey>())
{
    setObjectName(QStringLiteral("invoiceEditorPanel"));
    // The order matters. The customer is copied before build(), which passes it to the picker, and
    // setLines comes after build() because it writes to the table, the total label and the buttons
    // created there.
    if (m_invoice) {
        m_customerId = m_invoice->customerId;
        m_lines = m_invoice->items;
    }
    build();
    setLines(m_lines);
    focusProductField();
}

InvoiceEditorPanel::~InvoiceEditorPanel() = default;

void InvoiceEditorPanel::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("invoiceEditorScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_scroll);

    // Made without a parent because the scroll area takes ownership in setWidget below.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("invoiceEditorPage"));
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 16, 16, 16);
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("invoiceEditorCard"));
    applyCardDecoration(card);
    pageColumn->addWidget(card);
    // The stretch takes the spare height, so on a tall window the card stays at the top with its
    // natural size.
    pageColumn->addStretch(1);
    m_scroll->setWidget(page);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(14);

    // 1. The title and "بازگشت به لیست".
    auto* titleRow = new QHBoxLayout;
    const QString titleText = isEditing() ? T::editorEditTitle : T::editorNewTitle;
    auto* title = new QLabel(titleText, card);
    title->setObjectName(QStringLiteral("invoiceEditorTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    title->setAccessibleName(titleText);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    m_back = new QPushButton(QStringLiteral("→ ") + T::backToList, card);
    m_back->setObjectName(QStringLiteral("invoiceEditorBack"));
    m_back->setFlat(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setAccessibleName(T::backToList);
    titleRow->addWidget(m_back);
    column->addLayout(titleRow);

    // 2. Customer | product with the camera button.
    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(16);
    // The callbacks below hold this guarded pointer instead of `this`, so one that arrives after
    // the panel is destroyed does nothing.
    const QPointer<InvoiceEditorPanel> self(this);
    m_customer = new CustomerPicker(T::columnCustomer, m_customerId,
                                    [self](std::optional<QString> id, std::optional<QString>) {
                                        if (self)
                                            self->setCustomer(id);
                                    },
                                    card);
    pickers->addWidget(m_customer, 1, Qt::AlignTop);
    auto* productRow = new QHBoxLayout;
    productRow->setSpacing(6);
    m_product = new ProductPicker(T::columnProduct, [self](const QJsonObject& product) {
        if (self)
            runDetached(self->addProductToInvoice(product), "[InvoiceEditor] add product");
    }, card);
    productRow->addWidget(m_product, 1);
    m_scan = new BarcodeScanButton([self](const QString& code) {
        if (self)
            runDetached(self->addProductByBarcode(code), "[InvoiceEditor] scanned code");
    }, card);
    productRow->addWidget(m_scan, 0, Qt::AlignTop);
    pickers->addLayout(productRow, 1);
    column->addLayout(pickers);
    // A scanner types the code into the product field and ends with Return.
    m_product->field()->lineEdit()->installEventFilter(this);

    // 3. The lines.
    m_table = new InvoiceLinesTable(m_container, card);
    column->addWidget(m_table);
    // The table reports row numbers and leaves the invoice's lines to the panel. The methods
    // called here check the number against the current list first, so a row that no longer exists
    // is ignored.
    connect(m_table, &InvoiceLinesTable::stepRequested, this, [this](int row, bool up) { stepQuantity(row, up); });
    connect(m_table, &InvoiceLinesTable::quantityRequested, this, [this](int row) {
        runDetached(showQuantityDialog(row), "[InvoiceEditor] quantity");
    });
    connect(m_table, &InvoiceLinesTable::unitChosen, this,
            [this](int row, const UnitOfMeasure& unit) { changeLineUnit(row, unit); });
    connect(m_table, &InvoiceLinesTable::removeRequested, this, [this](int row) { removeLine(row); });

    // 4. Shipping, for a new invoice.
    if (!isEditing()) {
        auto* divider = new QFrame(card);
        divider->setFrameShape(QFrame::HLine);
        divider->setObjectName(QStringLiteral("invoiceEditorDivider"));
        column->addWidget(divider);
        // Exists only for a new invoice. When a stored one is edited, currentBody adds no shipping
        // fields and setCustomer has no section to inform, which is why both test the pointer.
        m_shipping = new InvoiceShippingSection(m_container, card);
        m_shipping->setCustomer(m_customerId);
        column->addWidget(m_shipping);
    }

    // 5. Discount, tax and the total.
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(16);
    m_discount = new MoneyField(MoneyField::Kind::text, T::discount, QString(), card);
    m_tax = new MoneyField(MoneyField::Kind::text, T::tax, QString(), card);
    for (MoneyField* field : {m_discount, m_tax})
        field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Filled before the edited signals are connected below, so these first texts cannot mark the
    // amounts as changed by the user. If they did, a stored invoice would send the parsed text in
    // place of its stored amounts.
    m_discount->edit()->setText(m_invoice ? storedAmountText(m_invoice->discount) : QStringLiteral("0"));
    m_tax->edit()->setText(m_invoice ? storedAmountText(m_invoice->tax) : QStringLiteral("0"));
    amounts->addWidget(m_discount, 1, Qt::AlignTop);
    amounts->addWidget(m_tax, 1, Qt::AlignTop);
    auto* totalBox = new QWidget(card);
    auto* totalColumn = new QVBoxLayout(totalBox);
    totalColumn->setContentsMargins(0, 0, 0, 0);
    totalColumn->setSpacing(2);
    auto* totalCaption = new QLabel(T::grandTotal, totalBox);
    m_total = new QLabel(totalBox);
    m_total->setObjectName(QStringLiteral("invoiceEditorTotal"));
    m_total->setTextFormat(Qt::PlainText);
    QFont totalFont = m_total->font();
    totalFont.setBold(true);
    totalFont.setPointSizeF(totalFont.pointSizeF() * 1.2);
    m_total->setFont(totalFont);
    totalColumn->addWidget(totalCaption);
    totalColumn->addWidget(m_total);
    amounts->addWidget(totalBox, 1, Qt::AlignTop);
    column->addLayout(amounts);
    // From the first edit on, the typed text counts instead of the stored discount. The old error
    // is cleared first, whatever its kind, and checkDiscount puts one back if the new amount still
    // breaks the discount rule.
    connect(m_discount, &MoneyField::edited, this, [this] {
        m_discountEdited = true;
        m_discount->setError(std::nullopt);
        checkDiscount();
    });
    // The discount rule does not look at the tax, but checkDiscount ends in render, and that
    // brings the total up to date.
    connect(m_tax, &MoneyField::edited, this, [this] {
        m_taxEdited = true;
        m_tax->setError(std::nullopt);
        checkDiscount();
    });

    m_message = new QLabel(card);
    m_message->setObjectName(QStringLiteral("invoiceEditorMessage"));
    m_message->setWordWrap(true);
    m_message->hide();
    column->addWidget(m_message);

    // 6. Save | save and print, 3 to 2.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_save = new BusyButton(isEditing() ? T::saveChanges : T::createInvoice, BusyButton::Look::Filled, card);
    m_save->setObjectName(QStringLiteral("invoiceSaveButton"));
    m_savePrint = new BusyButton(isEditing() ? T::saveAndPrint : T::createAndPrint, BusyButton::Look::Outlined, card);
    m_savePrint->setObjectName(QStringLiteral("invoiceSavePrintButton"));
    for (BusyButton* button : {m_save, m_savePrint}) {
        button->setFixedHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(button->label());
        // Qt turns this on by itself only for buttons inside a dialog; here it lets Return press
        // the focused button on a page as well.
        button->setAutoDefault(true);
    }
    buttons->addWidget(m_save, 3);
    buttons->addWidget(m_savePrint, 2);
    column->addLayout(buttons);

    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { runDetached(saveInvoice(false), "[InvoiceEditor] save"); });
    connect(m_savePrint, &QPushButton::clicked, this,
            [this] { runDetached(saveInvoice(true), "[InvoiceEditor] save and print"); });
}

// Sees Return before the product field does. Typing "۱۲۳۴" and Return looks up 1234 as a barcode;
// a word with product names on offer is passed on, and the picker handles it. Returning true
// swallows the key, so the picker does not act on the same press.
bool InvoiceEditorPanel::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* productLine = m_product ? m_product->field()->lineEdit() : nullptr;
    if (watched == productLine && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QString text = productLine->text().trimmed();
            // A code (or any text no product name matches) is looked up as a
            // barcode; otherwise Return picks the name offered.
            if (!text.isEmpty() && (looksLikeBarcode(text) || m_product->suggestedNames().isEmpty())) {
                // The text was copied above, so the field can be emptied before the lookup starts
                // and the next scan does not run on from this code.
                productLine->clear();
                runDetached(addProductByBarcode(normalizeDigits(text)), "[InvoiceEditor] typed code");
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InvoiceEditorPanel::focusProductField()
{
    // After the current event: the picker takes the focus from its field
    // once its callback (which may add the line at once) has returned.
    QTimer::singleShot(0, this, [this] {
        // During a save the focus stays where it is. The timer is bound to the panel, so it does
        // not fire once the panel is destroyed.
        if (!m_product || m_busy)
            return;
        // Back from a dialog or sheet: the editor's window takes the keys again.
        if (isVisible() && !window()->isActiveWindow() && !QApplication::activeModalWidget())
            window()->activateWindow();
        m_product->field()->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
}

Decimal InvoiceEditorPanel::discountValue() const
{
    // An edited invoice sends its stored amount until the user changes it.
    if (m_invoice && !m_discountEdited)
        return m_invoice->discount;
    return parseAmountInput(m_discount->text());
}

// Follows the same rule as the discount: opening and saving a stored invoice sends its tax exactly
// as it was, without a detour through the field's text.
Decimal InvoiceEditorPanel::taxValue() const
{
    if (m_invoice && !m_taxEdited)
        return m_invoice->tax;
    return parseAmountInput(m_tax->text());
}

QJsonObject InvoiceEditorPanel::currentBody() const
{
    QJsonObject body = invoiceSaveBody(m_customerId, discountValue(), taxValue(), m_lines);
    if (m_shipping)
        addShippingToBody(body, m_shipping->choices());
    return body;
}

// After construction this is the one place where the lines change. The subtotal must be renewed
// before checkDiscount, which compares the discount with it, so removing a line can bring up a
// discount error and adding one can clear it.
void InvoiceEditorPanel::setLines(QList<InvoiceLine> lines)
{
    m_lines = std::move(lines);
    m_subtotal = linesSubtotal(m_lines);
    m_table->setLines(m_lines);
    checkDiscount();
}

void InvoiceEditorPanel::checkDiscount()
{
    m_discountError = discountError(m_subtotal, discountValue());
    // The field has one error slot with two users. An invalid number is reported by
    // validateAmounts and is left standing here; only a discount error that no longer applies is
    // removed.
    if (m_discountError)
        m_discount->setError(m_discountError);
    else if (m_discount->error() && m_discount->error() != T::invalidNumber)
        m_discount->setError(std::nullopt);
    render();
}

void InvoiceEditorPanel::render()
{
    const Decimal total = invoiceTotal(m_subtotal, discountValue(), taxValue());
    m_total->setText(formatToman(total));
    m_total->setAccessibleName(T::grandTotal + QStringLiteral(": ") + m_total->text());
    Theme::setStyleProperty(m_total, "error", m_discountError.has_value());
    // An empty invoice, a discount error or a running save each disable both buttons. An
    // unreadable amount does not; it is reported when a button is pressed.
    const bool canSave = !m_lines.isEmpty() && !m_discountError && !m_busy;
    m_save->setEnabled(canSave);
    m_savePrint->setEnabled(canSave);
    Q_EMIT changed();
}

void InvoiceEditorPanel::setBusy(bool busy, bool print)
{
    // Set before render() runs at the end, because that reads it to enable or disable the buttons.
    // With `busy` false both rings stop, whatever `print` says.
    m_busy = busy;
    // The ring turns in the button pressed; both are disabled while busy.
    m_save->setBusy(busy && !print);
    m_savePrint->setBusy(busy && print);
    render();
}

// Works in three steps: the user picks a variant if the product has any, the unit is looked up if
// it has a unit group, and then the line is added or merged. The first two may wait, and nothing
// is changed before the last, so leaving early leaves the invoice as it was.
QCoro::Task<void> InvoiceEditorPanel::addProductToInvoice(QJsonObject product)
{
    const QPointer<InvoiceEditorPanel> self(this);
    // A product whose id is missing or not a string is dropped without a message.
    const QJsonValue idValue = product.value(QLatin1String("_id"));
    const QString id = idValue.isString() ? idValue.toString() : QString();
    if (id.isEmpty())
        co_return;
    const QString name = product.value(QLatin1String("name")).toString();

    std::optional<LineVariant> variant;
    if (product.value(QLatin1String("has_variants")).toBool()) {
        const std::optional<VariantChoice> chosen = co_await pickVariant(this, id, name);
        // Reached when the panel has gone or the user closed the choice without picking. In the
        // second case no line is added and the product field gets the focus back.
        if (!self || !chosen) {
            if (self)
                self->focusProductField();
            co_return;
        }
        variant = LineVariant{chosen->id, chosen->title, chosen->sellPrice};
    }

    std::optional<UnitOfMeasure> unit;
    const QString group = product.value(QLatin1String("unit_group")).toString();
    if (!group.isEmpty()) {
        try {
            const UnitGroupMap groups = co_await m_container.read(unitGroupsProvider).pending();
            // A group the server no longer lists leaves the unit empty, just as a failed request
            // does; neither stops the product from being added.
            if (groups.contains(group))
                unit = productLineUnit(groups.value(group), product);
        } catch (...) {
            unit.reset();   // the line goes in without a unit
        }
        if (!self)
            co_return;
    }

    const InvoiceLine line = lineFromProduct(product, variant, unit);
    // Remembered for changeLineUnit, which later has the line but not the product record this
    // price comes from.
    m_smallestPrices.insert(priceKey(line.productId, line.variantId), smallestUnitPrice(product, variant));
    // On the list as it is now, after every wait.
    QList<InvoiceLine> next = m_lines;
    // The merge works on a copy; m_lines itself changes in setLines, so the subtotal, the table
    // and the discount check follow.
    addOrMergeLine(next, line);
    setLines(std::move(next));
    focusProductField();
}

QCoro::Task<void> InvoiceEditorPanel::addProductByBarcode(QString code)
{
    const QPointer<InvoiceEditorPanel> self(this);
    std::optional<QJsonObject> found;
    // A failure is only noted inside the catch block. The message waits until the panel is known
    // to exist, as the user may have left during the request.
    bool failed = false;
    try {
        ApiClient& client = m_container.read(apiClientProvider);
        // (Built before the wait: GCC 12 cannot take QStringLiteral inside co_await.)
        const QString path = QStringLiteral("/product");
        const QueryParams query{{QStringLiteral("barcode"), code}};
        const ApiResponse response = co_await client.get(path, query);
        // Two reply shapes are accepted: a bare array, or an object with the array under "data".
        // Anything else leaves the list empty and counts as not found. With several matches the
        // first is taken.
        QJsonArray list;
        if (response.body.isArray())
            list = response.body.toArray();
        else if (response.body.toObject().value(QLatin1String("data")).isArray())
            list = response.body.toObject().value(QLatin1String("data")).toArray();
        if (!list.isEmpty() && list.first().isObject())
            found = list.first().toObject();
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        showSnackMessage(this, T::barcodeFailed);
        co_return;
    }
    if (!found) {
        showSnackMessage(this, T::barcodeNotFound);
        focusProductField();
        co_return;
    }
    // Adding may open the variant choice and wait again, so its failures are caught separately and
    // the panel is tested once more before the message.
    try {
        co_await addProductToInvoice(*found);
    } catch (...) {
        if (self)
            showSnackMessage(self, T::barcodeFailed);
    }
}

QCoro::Task<void> InvoiceEditorPanel::showQuantityDialog(int index)
{
    if (index < 0 || index >= m_lines.size())
        co_return;
    const QPointer<InvoiceEditorPanel> self(this);
    // A copy, not a reference: the list can be replaced while the dialog is open, and the copy is
    // used afterwards to find the line again.
    const InvoiceLine line = m_lines.at(index);
    const std::optional<Decimal> quantity = co_await askLineQuantity(this, line);
    if (!self)
        co_return;
    // The counter goes on with the next product.
    self->focusProductField();
    if (!quantity)
        co_return;
    // The line may have moved or gone while the dialog was open.
    const int at = int(self->m_lines.indexOf(line));
    // The search compares whole lines, so one that was altered in the meantime also counts as gone
    // and the entered quantity is dropped.
    if (at < 0)
        co_return;
    InvoiceLine changed = self->m_lines.at(at);
    changed.quantity = *quantity;
    self->replaceLine(at, changed);
}

void InvoiceEditorPanel::stepQuantity(int index, bool up)
{
    if (index < 0 || index >= m_lines.size())
        return;
    replaceLine(index, steppedLine(m_lines.at(index), up));
}

void InvoiceEditorPanel::changeLineUnit(int index, const UnitOfMeasure& unit)
{
    if (index < 0 || index >= m_lines.size())
        return;
    const InvoiceLine& line = m_lines.at(index);
    const QString key = priceKey(line.productId, line.variantId);
    // Known only for products added in this panel. A line loaded with a stored invoice has no
    // entry unless the same product and variant are added again, and lineInUnit is then told that
    // the price is missing.
    const std::optional<double> smallest =
        m_smallestPrices.contains(key) ? std::optional<double>(m_smallestPrices.value(key)) : std::nullopt;
    replaceLine(index, lineInUnit(line, unit, smallest));
}

void InvoiceEditorPanel::replaceLine(int index, const InvoiceLine& line)
{
    if (index < 0 || index >= m_lines.size())
        return;
    // The line keeps its position, and going through setLines renews the subtotal, the table and
    // the discount check along with it.
    QList<InvoiceLine> next = m_lines;
    next[index] = line;
    setLines(std::move(next));
}

void InvoiceEditorPanel::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    QList<InvoiceLine> next = m_lines;
    next.removeAt(index);
    setLines(std::move(next));
    focusProductField();
}

void InvoiceEditorPanel::setCustomer(const std::optional<QString>& customerId)
{
    // Choosing the same customer again ends here, so the shipping section hears only of real
    // changes. Nothing is rendered either way, as the customer affects neither the total nor the
    // buttons.
    if (customerId == m_customerId)
        return;
    m_customerId = customerId;
    if (m_shipping)
        m_shipping->setCustomer(customerId);
}

// Checks both fields without stopping at the first bad one, so both errors can show at once.
bool InvoiceEditorPanel::validateAmounts()
{
    bool ok = true;
    for (MoneyField* field : {m_discount, m_tax}) {
        // A stored amount the user has not touched is sent from the record, so its field's text is
        // not judged.
        const bool stored = m_invoice && !(field == m_discount ? m_discountEdited : m_taxEdited);
        if (!stored && !validAmountInput(field->text())) {
            field->setError(T::invalidNumber);
            ok = false;
        }
    }
    return ok;
}

// The checks run before the form turns busy, so an early return has nothing to undo. After that
// the body and its key are fixed, the host's submit is awaited, and the key is settled before the
// panel is touched again.
QCoro::Task<void> InvoiceEditorPanel::saveInvoice(bool print)
{
    // Stops a second press while a save is running, since setBusy is called before the first wait.
    if (m_busy || m_lines.isEmpty())
        co_return;
    if (!validateAmounts() || m_discountError)
        co_return;
    // A line without a positive quantity (a stored line may have lost it) is
    // never sent.
    for (const InvoiceLine& line : std::as_const(m_lines)) {
        if (line.quantity <= Decimal()) {
            m_message->setText(T::zeroQuantity.arg(lineDisplayName(line)));
            m_message->show();
            co_return;
        }
    }
    m_message->hide();
    const QJsonObject body = currentBody();
    // The fingerprint joins the method, the invoice id and the body. A new invoice starts with
    // "POST " and an edit of invoice 7 with "PATCH 7". Pressing again on an unchanged form gives
    // the same bytes, and a changed quantity gives others. Printing is not part of it, so both
    // buttons share a fingerprint for the same entries.
    const QByteArray fingerprint = QByteArray(isEditing() ? "PATCH " : "POST ") + (m_invoice ? m_invoice->id.toUtf8() : QByteArray())
        + '\n' + QJsonDocument(body).toJson(QJsonDocument::Compact);
    const QString key = QString::fromLatin1(m_press->keyFor(fingerprint));
    // This shared copy keeps the key alive through the wait, so it can be settled even if the
    // panel is closed meanwhile.
    const auto press = m_press;
    const QPointer<InvoiceEditorPanel> self(this);
    setBusy(true, print);
    try {
        co_await m_submit(body, print, key);
        press->settle(true);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A definite refusal settles the key. When the outcome is unknown, as the server may have
        // saved the invoice without its answer arriving, false is passed instead.
        press->settle(!isOutcomeUnknown(failure));
        if (self)
            self->setBusy(false);
        co_return;   // the host showed the failure; everything entered stays
    }
    // The host may have closed the panel after a successful save, so it is tested before the
    // buttons are released.
    if (self)
        self->setBusy(false);
}
