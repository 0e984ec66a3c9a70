/*
 * Collects the changes to a shipping in a bottom sheet and returns them as a JSON body with just
 * the fields that differ. initialShippingValues() turns the stored shipping into editable values,
 * the widgets write into m_values, and render() brings chips, address, date and hints in line with
 * it. finish() compares m_values with the stored state through buildShippingPatch() and closes the
 * sheet, and showShippingDialog() hands the patch to its caller. Nothing here saves to the server.
 * The free functions at the top hold the rules for status changes and field values and need no
 * widget.
 */
#include "invoices/shipping_dialog.h"

#include "core/util/date_format.h"
#include "invoices/invoice_detail_sections.h"
#include "invoices/invoice_detail_texts.h"
#include "invoices/invoice_shipping_section.h"
#include "money/customer_address_panel.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/resource_operations.h"
#include "widgets/common/dialog_await.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace D = DetailTexts;

namespace {

// These two are compared literally with the chosen carrier's label, so they work only while the
// options use exactly the same spelling.
const QString kCourier = QStringLiteral("پیک");
const QString kInPerson = QStringLiteral("تحویل حضوری");
// Counted in QString units, where a character outside the basic plane, such as many emoji, takes
// two.
constexpr int kShippingNoteLimit = 300;

// Treats a missing text and one of blanks alike, as the edit fields do, so that the two do not
// count as a difference in the patch.
QString shippingTextOrEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

// The counterpart for optional values: blank text becomes no value, which lets the stored carrier
// be compared directly with "no carrier".
std::optional<QString> storedShippingText(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// An emptied field is sent as an explicit null, which differs from leaving the key out: an absent
// key stands for an unchanged field.
QJsonValue shippingTextOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The delivery date as it is sent: its local day at 12:00, in UTC.
std::optional<QString> shippingDateText(const std::optional<QDate>& day)
{
    return day ? std::optional<QString>(deliveryDateText(*day)) : std::nullopt;
}

QLabel* shippingFieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("shippingFieldLabel"));
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

} // namespace

// Decides a change by these rules in order. Without a shipping any status but cancelled may be the
// start. Keeping the same status is allowed, except for cancelled. Delivered and cancelled are
// final; otherwise cancelling is open, and any other move must go forward. From step 3, for
// instance, steps 4 and 5 are allowed and step 2 is not.
bool canChangeShippingStatus(const std::optional<QString>& current, const QString& target)
{
    if (!current)
        return target != ShippingStatus::canceled;
    if (target == *current)
        return target != ShippingStatus::canceled;
    if (*current == ShippingStatus::delivered || *current == ShippingStatus::canceled)
        return false;
    if (target == ShippingStatus::canceled)
        return true;
    return shippingStepIndex(target) > shippingStepIndex(*current);
}

// The current status is among the results, so the dialog can show it as the checked chip. A
// delivered shipping therefore offers only delivered, and a cancelled one offers nothing, which
// removes the chip row altogether.
QList<QString> offeredShippingStatuses(const std::optional<QString>& current)
{
    QList<QString> offered;
    for (const QString& status : shippingStepOrder()) {
        if (canChangeShippingStatus(current, status))
            offered.append(status);
    }
    return offered;
}

// The lock follows the stored status, not the one picked in the dialog: choosing shipped does not
// lock the address until that has been saved.
bool shippingAddressLocked(const std::optional<InvoiceShipping>& shipping)
{
    if (!shipping)
        return false;
    const QString& status = shipping->status;
    return status == ShippingStatus::shipped || status == ShippingStatus::delivered || status == ShippingStatus::canceled;
}

// A free-text carrier counts as well, since its marker value differs from both constants; with no
// carrier chosen there is no hint.
bool showsTrackingHint(const QString& status, const std::optional<QString>& carrier)
{
    return status == ShippingStatus::shipped && carrier && *carrier != kCourier && *carrier != kInPerson;
}

// Used for a new shipping and for an existing one. A given initial status wins over the stored
// one, which is how the next-step button preselects its target; without either the status is
// registered. The picked address stays empty, meaning that the user has not chosen one.
ShippingDialogValues initialShippingValues(const std::optional<InvoiceShipping>& shipping,
                                           const std::optional<QDateTime>& deliveryDate,
                                           const ShippingOptions& options,
                                           const std::optional<QString>& initialStatus)
{
    ShippingDialogValues values;
    values.status = initialStatus ? *initialStatus : shipping ? shipping->status : ShippingStatus::registered;
    if (shipping) {
        values.trackingCode = shippingTextOrEmpty(shipping->trackingCode);
        values.note = shippingTextOrEmpty(shipping->note);
        if (const std::optional<QString> carrier = storedShippingText(shipping->carrier)) {
            const QString label = carrierLabel(options, carrier);
            // Only labels from the list can be selected in the combo box. An unlisted carrier, say
            // "Express", goes into the free-text field under the other-carrier entry, and
            // buildShippingPatch() reads it back from there, so opening and saving without an edit
            // leaves it unchanged.
            const bool listed = std::any_of(options.carriers.cbegin(), options.carriers.cend(),
                                            [&](const ShippingCarrier& c) { return c.label == label; });
            if (listed) {
                values.carrier = label;
            } else {
                values.carrier = kOtherCarrier;
                values.otherCarrier = *carrier;
            }
        }
    }
    if (deliveryDate)
        values.date = deliveryDate->date();
    return values;
}

// Compares each value with the stored one and adds a key just for a difference, so an empty object
// means that there is nothing to save. finish() relies on that.
QJsonObject buildShippingPatch(const ShippingDialogValues& values, const std::optional<InvoiceShipping>& shipping,
                               const std::optional<QDateTime>& deliveryDate, bool cancel)
{
    QJsonObject body;
    // Cancelling replaces the chosen status only; other edits made in the dialog travel in the
    // same body. A new shipping always sends its status, because that is what starts it.
    const QString status = cancel ? ShippingStatus::canceled : values.status;
    if (!shipping || status != shipping->status)
        body.insert(QStringLiteral("status"), status);

    // The marker for another carrier must not reach the server, so it is replaced by the typed
    // name. " Express " is sent as "Express"; an empty name counts as no carrier and clears a
    // stored one with null.
    std::optional<QString> carrier;
    if (values.carrier == kOtherCarrier) {
        if (!values.otherCarrier.trimmed().isEmpty())
            carrier = values.otherCarrier.trimmed();
    } else {
        carrier = values.carrier;
    }
    const std::optional<QString> storedCarrier = shipping ? storedShippingText(shipping->carrier) : std::nullopt;
    if (carrier != storedCarrier)
        body.insert(QStringLiteral("carrier"), carrier ? QJsonValue(*carrier) : QJsonValue(QJsonValue::Null));

    // Both sides are trimmed before the comparison, so added blanks at the ends alone do not count
    // as a change.
    const QString tracking = values.trackingCode.trimmed();
    if (tracking != (shipping ? shippingTextOrEmpty(shipping->trackingCode) : QString()))
        body.insert(QStringLiteral("tracking_code"), shippingTextOrNull(tracking));
    const QString note = values.note.trimmed();
    if (note != (shipping ? shippingTextOrEmpty(shipping->note) : QString()))
        body.insert(QStringLiteral("note"), shippingTextOrNull(note));

    // An address is sent by its id, and only when the user picked one that differs from the stored
    // id. There is no null here: the dialog cannot remove an address.
    if (values.pickedAddress && values.pickedAddress->id) {
        const std::optional<QString> storedId = shipping && shipping->address ? shipping->address->addressId : std::nullopt;
        if (values.pickedAddress->id != storedId)
            body.insert(QStringLiteral("address_id"), *values.pickedAddress->id);
    }

    // Both days pass through the same conversion, so a stored time of day has no effect: a
    // delivery date at 09:00 and the same day picked again give equal texts. Clearing a stored
    // date sends null.
    const std::optional<QString> chosen = shippingDateText(values.date);
    const std::optional<QString> before = shippingDateText(deliveryDate ? std::optional<QDate>(deliveryDate->date()) : std::nullopt);
    if (chosen != before)
        body.insert(QStringLiteral("delivery_date"), chosen ? QJsonValue(*chosen) : QJsonValue(QJsonValue::Null));
    return body;
}

// ---------------------------------------------------------------- the dialog

ShippingDialog::ShippingDialog(std::optional<InvoiceShipping> shipping, std::optional<QDateTime> deliveryDate,
                               ShippingOptions options, std::optional<QString> initialStatus,
                               std::optional<QString> customerId, QWidget* parent)
    : BottomSheet(parent, 600, 1.0)
    , m_shipping(std::move(shipping))
    , m_deliveryDate(std::move(deliveryDate))
    , m_options(std::move(options))
    , m_customerId(std::move(customerId))
{
    // The values come first because the widgets below take their initial contents from them. The
    // members are passed, since the parameters have been moved from.
    m_values = initialShippingValues(m_shipping, m_deliveryDate, m_options, initialStatus);
    const QString title = m_shipping ? D::updateShipping : D::startShipping;
    setWindowTitle(title);
    setAccessibleName(title);
    setObjectName(QStringLiteral("shippingDialog"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* heading = new QLabel(title, content);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPixelSize(17);
    heading->setFont(headingFont);
    column->addWidget(heading);

    // Status chips.
    const std::optional<QString> current = m_shipping ? std::optional<QString>(m_shipping->status) : std::nullopt;
    const QList<QString> offered = offeredShippingStatuses(current);
    if (!offered.isEmpty()) {
        column->addWidget(shippingFieldLabel(D::status, content));
        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (const QString& status : offered) {
            auto* chip = new QPushButton(shippingStatusLabel(m_options, status), content);
            chip->setObjectName(QStringLiteral("shippingStatusChip"));
            chip->setCheckable(true);
            chip->setProperty("status", status);
            chip->setAccessibleName(chip->text());
            // Clicking a checkable button toggles it, so a click on the active chip would switch
            // it off; render() checks it again because its status is still the one in m_values.
            connect(chip, &QPushButton::clicked, this, [this, status] {
                m_values.status = status;
                render();
            });
            chips->addWidget(chip);
            m_chips.append(chip);
        }
        chips->addStretch(1);
        column->addLayout(chips);
    }

    // Carrier.
    column->addWidget(shippingFieldLabel(D::carrierChoice, content));
    m_carrier = new QComboBox(content);
    m_carrier->setObjectName(QStringLiteral("moneyChoiceBox"));
    m_carrier->setAccessibleName(D::carrierChoice);
    // The item data carries the value: empty for no carrier, the label for a listed one, and the
    // marker for the free-text entry.
    m_carrier->addItem(D::noCarrier, QString());
    for (const ShippingCarrier& carrier : m_options.carriers)
        m_carrier->addItem(carrier.label, carrier.label);
    m_carrier->addItem(D::otherCarrier, kOtherCarrier);
    // findData() gives -1 for a value that is not in the box, and max() turns that into the first
    // entry, no carrier. The signal is connected afterwards, because its handler calls render(),
    // which uses widgets that are created further down.
    m_carrier->setCurrentIndex(std::max(0, m_carrier->findData(m_values.carrier.value_or(QString()))));
    connect(m_carrier, &QComboBox::currentIndexChanged, this, [this] {
        const QString value = m_carrier->currentData().toString();
        m_values.carrier = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        render();
    });
    column->addWidget(m_carrier);

    m_otherRow = new QWidget(content);
    auto* otherLayout = new QVBoxLayout(m_otherRow);
    otherLayout->setContentsMargins(0, 0, 0, 0);
    otherLayout->addWidget(shippingFieldLabel(D::otherCarrierName, m_otherRow));
    m_otherCarrier = new QLineEdit(m_values.otherCarrier, m_otherRow);
    m_otherCarrier->setObjectName(QStringLiteral("moneyFieldEdit"));
    m_otherCarrier->setMaxLength(60);
    m_otherCarrier->setAccessibleName(D::otherCarrierName);
    // Typing only updates the value and needs no render(). Connecting after the text and its limit
    // are set means that a longer stored name, cut by the field, is not taken for an edit.
    connect(m_otherCarrier, &QLineEdit::textChanged, this, [this](const QString& text) { m_values.otherCarrier = text; });
    otherLayout->addWidget(m_otherCarrier);
    column->addWidget(m_otherRow);

    // Address, for a customer's invoice.
    if (m_customerId && !m_customerId->trimmed().isEmpty()) {
        column->addWidget(shippingFieldLabel(D::shippingAddress, content));
        m_address = new QPushButton(content);
        m_address->setObjectName(QStringLiteral("shippingAddressTile"));
        m_address->setAccessibleName(D::shippingAddress);
        // A QCoro task starts at once and goes on when its handle is discarded, so the result can
        // be ignored; pickAddress() checks by itself whether the dialog still exists.
        connect(m_address, &QPushButton::clicked, this, [this] { (void)pickAddress(); });
        column->addWidget(m_address);
        m_addressLock = new QLabel(D::addressLocked, content);
        m_addressLock->setStyleSheet(QStringLiteral("color: #757575;"));
        column->addWidget(m_addressLock);
    }

    // Tracking code.
    column->addWidget(shippingFieldLabel(D::trackingCode, content));
    m_tracking = new QLineEdit(m_values.trackingCode, content);
    m_tracking->setObjectName(QStringLiteral("moneyFieldEdit"));
    m_tracking->setMaxLength(60);
    // Tracking codes read from left to right, also inside a right-to-left dialog.
    m_tracking->setLayoutDirection(Qt::LeftToRight);
    m_tracking->setAccessibleName(D::trackingCode);
    connect(m_tracking, &QLineEdit::textChanged, this, [this](const QString& text) { m_values.trackingCode = text; });
    column->addWidget(m_tracking);
    m_hint = new QLabel(D::trackingHint, content);
    m_hint->setStyleSheet(QStringLiteral("color: #757575;"));
    column->addWidget(m_hint);

    // Date.
    column->addWidget(shippingFieldLabel(D::deliveryDate, content));
    auto* dateRow = new QHBoxLayout;
    m_date = new QPushButton(content);
    m_date->setObjectName(QStringLiteral("shippingDateTile"));
    m_date->setAccessibleName(D::deliveryDate);
    connect(m_date, &QPushButton::clicked, this, [this] { (void)pickDate(); });
    m_dateClear = new QToolButton(content);
    m_dateClear->setText(QStringLiteral("✕"));
    m_dateClear->setToolTip(D::clearDate);
    m_dateClear->setAccessibleName(D::clearDate);
    connect(m_dateClear, &QToolButton::clicked, this, [this] { setDate(std::nullopt); });
    dateRow->addWidget(m_date, 1);
    dateRow->addWidget(m_dateClear);
    column->addLayout(dateRow);

    // Note.
    column->addWidget(shippingFieldLabel(D::optionalNote, content));
    m_note = new QPlainTextEdit(m_values.note, content);
    m_note->setAccessibleName(D::optionalNote);
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 2 + 18);
    // QPlainTextEdit has no length limit of its own, so longer text is cut here: with 301 units
    // the last is dropped. The blocker keeps setPlainText() from calling this handler again, and
    // the cursor is moved because setPlainText() puts it back at the start.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        QString text = m_note->toPlainText();
        if (text.size() > kShippingNoteLimit) {
            text.truncate(kShippingNoteLimit);
            const QSignalBlocker block(m_note);
            m_note->setPlainText(text);
            m_note->moveCursor(QTextCursor::End);
        }
        m_values.note = text;
    });
    column->addWidget(m_note);

    m_save = new QPushButton(m_shipping ? D::save : D::startShipping, content);
    m_save->setObjectName(QStringLiteral("shippingSaveButton"));
    m_save->setMinimumHeight(50);
    m_save->setDefault(true);
    m_save->setAccessibleName(m_save->text());
    connect(m_save, &QPushButton::clicked, this, [this] { finish(false); });
    column->addSpacing(6);
    column->addWidget(m_save);

    // Shown just for a shipping that can still be cancelled, so not for a new, delivered or
    // already cancelled one.
    if (m_shipping && canChangeShippingStatus(m_shipping->status, ShippingStatus::canceled)) {
        m_cancelShipping = new QPushButton(invoiceLineIcon(QStringLiteral("cancel"), QColor(0xF4, 0x43, 0x36)),
                                           D::cancelShipping, content);
        m_cancelShipping->setObjectName(QStringLiteral("shippingCancelButton"));
        m_cancelShipping->setAccessibleName(D::cancelShipping);
        connect(m_cancelShipping, &QPushButton::clicked, this, [this] { (void)askCancel(); });
        column->addWidget(m_cancelShipping);
    }
    column->addStretch(1);
    // The sheet takes the height its fields need, up to the window's.
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), 600));

    setStyleSheet(QStringLiteral(
        "QPushButton#shippingStatusChip { border: 1px solid #BDBDBD; border-radius: 14px; padding: 4px 12px; background: white;"
        " color: #37474F; }"
        "QPushButton#shippingStatusChip:checked { background: %1; color: white; border-color: %1; }"
        "QPushButton#shippingSaveButton { background: %1; color: white; font-weight: 700; border-radius: 12px; }"
        "QPushButton#shippingCancelButton { color: #F44336; border: 1px solid #F44336; border-radius: 12px; min-height: 40px;"
        " max-height: 44px; background: white; font-weight: 600; }"
        "QPushButton#shippingAddressTile, QPushButton#shippingDateTile { text-align: right; padding: 8px 12px;"
        " border: 1px solid #BDBDBD; border-radius: 10px; background: white; color: #212121; }"
        "QPushButton#shippingAddressTile:disabled { background: #F5F5F5; color: #757575; }")
                      .arg(Theme::colors().primary.name()));
    // Sets the first visibility and texts; it has to come after all the widgets exist.
    render();
}

// Goes one way, from m_values to the widgets, and may be called after any change. It leaves the
// text fields alone, so the cursor does not jump while typing, and setChecked() does not emit
// clicked, so the chips do not call back into it.
void ShippingDialog::render()
{
    for (QPushButton* chip : m_chips)
        chip->setChecked(chip->property("status").toString() == m_values.status);
    m_otherRow->setVisible(m_values.carrier == kOtherCarrier);
    m_hint->setVisible(showsTrackingHint(m_values.status, m_values.carrier));
    // The converter wants a time as well; noon lies far from both ends of the day.
    m_date->setText(m_values.date ? jalaliLongDate(QDateTime(*m_values.date, QTime(12, 0))) : D::chooseDate);
    m_dateClear->setVisible(m_values.date.has_value());
    if (m_address) {
        QString text;
        // The address picked in this dialog goes first, then the stored one. If neither gives a
        // text, an existing shipping says that none is recorded, while a new one names the
        // customer's default address.
        if (m_values.pickedAddress) {
            text = addressTitle(*m_values.pickedAddress) + u'\n' + formatAddressLine(*m_values.pickedAddress);
        } else {
            text = m_shipping && m_shipping->address ? shippingAddressText(*m_shipping->address) : QString();
            if (text.isEmpty())
                text = m_shipping ? D::notRecorded : D::customerDefaultAddress;
        }
        const bool locked = shippingAddressLocked(m_shipping);
        // Keeps the first four lines, so a long address cannot stretch the button any further.
        m_address->setText(text.section(u'\n', 0, 3));
        m_address->setEnabled(!locked);
        m_addressLock->setVisible(locked);
    }
}

// The patch must be stored before accept(), because the handler of the accepted signal reads it
// during that call. With nothing changed the dialog is rejected, so the caller sends no request.
void ShippingDialog::finish(bool cancel)
{
    m_patch = buildShippingPatch(m_values, m_shipping, m_deliveryDate, cancel);
    if (m_patch.isEmpty())
        reject();
    else
        accept();
}

void ShippingDialog::setDate(const std::optional<QDate>& day)
{
    m_values.date = day;
    render();
}

void ShippingDialog::setPickedAddress(const CustomerAddress& address)
{
    m_values.pickedAddress = address;
    render();
}

// The panel opens with the address picked earlier in this dialog, or else the stored one. Closing
// it without a choice keeps the current selection.
QCoro::Task<void> ShippingDialog::pickAddress()
{
    if (!m_customerId || shippingAddressLocked(m_shipping))
        co_return;
    QPointer<ShippingDialog> self(this);
    std::optional<QString> selected = m_values.pickedAddress ? m_values.pickedAddress->id : std::nullopt;
    if (!selected && m_shipping && m_shipping->address)
        selected = m_shipping->address->addressId;
    const std::optional<CustomerAddress> address = co_await showCustomerAddressesPanel(this, *m_customerId, selected);
    if (self && address)
        self->setPickedAddress(*address);
}

QCoro::Task<void> ShippingDialog::pickDate()
{
    QPointer<ShippingDialog> self(this);
    // The picker covers one year back to two years ahead, counted from the start of today, and
    // opens on the chosen day or on today.
    const JalaliDateTime today = JalaliDateTime::startOfDay(JalaliDateTime::now().date);
    const JalaliDateTime initial =
        m_values.date ? JalaliDateTime::fromDateTime(QDateTime(*m_values.date, QTime(12, 0))) : today;
    const std::optional<JalaliDateTime> picked =
        co_await showJalaliDatePicker(this, today.addYears(-1), initial, today.addYears(2));
    if (self && picked)
        self->setDate(picked->toLocalDateTime().date());
}

QCoro::Task<void> ShippingDialog::askCancel()
{
    QPointer<ShippingDialog> self(this);
    const bool yes = co_await confirmRowAction(this, D::cancelShipping, D::cancelShippingQuestion, D::no,
                                               D::cancelShipping, true);
    // The dialog may have been closed while the question was open without being deleted yet; the
    // visibility check keeps a late yes from finishing it a second time.
    if (yes && self && self->isVisible())
        self->finish(true);
}

// The parameters are taken by value because the coroutine goes on after the caller's expression
// has ended. The result is empty when the dialog was rejected, which includes saving without a
// change.
QCoro::Task<std::optional<QJsonObject>> showShippingDialog(QWidget* context, std::optional<QString> customerId,
                                                           std::optional<QDateTime> deliveryDate,
                                                           std::optional<QString> initialStatus,
                                                           ShippingOptions options,
                                                           std::optional<InvoiceShipping> shipping)
{
    QPointer<ShippingDialog> dialog = new ShippingDialog(std::move(shipping), std::move(deliveryDate), std::move(options),
                                                        std::move(initialStatus), std::move(customerId), context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The body is taken when the dialog closes, before it is deleted.
    auto body = std::make_shared<std::optional<QJsonObject>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [body, raw = dialog.data()] { *body = raw->patch(); });
    dialog->open();
    co_await dialogFinished(dialog.data());
    co_return *body;
}
