/*
 * Edits the shipping part of a new invoice and turns it into JSON. The widgets write into one
 * ShippingChoices, and render copies the switch, address and date back from it to the screen; the
 * tracking and note fields are not written back. Address and date come from coroutines that wait
 * for a picker and then go through the same setters as outside callers. addShippingToBody later
 * reads the finished choices and decides what is sent.
 */
#include "invoices/invoice_shipping_section.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "invoices/invoice_texts.h"
#include "money/customer_address_panel.h"
#include "money/money_form_kit.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/jalali_date_time.h"
#include "resources/toggle_switch.h"
#include "sales/shipping_options_provider.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = InvoiceTexts;

// Noon keeps the UTC date on the chosen calendar day for zones less than 12 hours from UTC. At
// UTC+03:30, 2024-05-01 becomes "2024-05-01T08:30:00.000Z". The Z is appended by hand and is true
// only because toUTC() runs first.
QString deliveryDateText(QDate day)
{
    return QDateTime(day, QTime(12, 0)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

void addShippingToBody(QJsonObject& body, const ShippingChoices& choices)
{
    // The choices keep their values while the switch is off, so this test is what holds them back
    // from the request.
    if (!choices.on)
        return;
    QJsonObject shipping;
    if (choices.carrier && !choices.carrier->isEmpty())
        shipping.insert(QStringLiteral("carrier"), *choices.carrier);
    // The stored text is raw, and trimming happens here: " 12 " is sent as "12", and a text of
    // blanks counts as no code.
    if (const QString code = choices.trackingCode.trimmed(); !code.isEmpty())
        shipping.insert(QStringLiteral("tracking_code"), code);
    if (const QString note = choices.note.trimmed(); !note.isEmpty())
        shipping.insert(QStringLiteral("note"), note);
    // An address without an id is left out, just like no address, so the body then names none.
    if (choices.address && choices.address->id && !choices.address->id->isEmpty())
        shipping.insert(QStringLiteral("address_id"), *choices.address->id);
    // insert stores the object's present content, so it has to come after the fields are filled
    // in.
    body.insert(QStringLiteral("shipping"), shipping);
    // The date goes beside "shipping" at the top level of the body, not inside it.
    if (choices.deliveryDate)
        body.insert(QStringLiteral("delivery_date"), deliveryDateText(*choices.deliveryDate));
}

// Builds the widgets, connects them, and only then fills the carriers and renders. render and
// fillCarriers use the member widgets without null tests, so each of those must exist before the
// first call.
InvoiceShippingSection::InvoiceShippingSection(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("invoiceShippingSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The heading row: "ارسال", then the switch and its text.
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel(T::shippingTitle, this);
    title->setObjectName(QStringLiteral("sectionTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    heading->addWidget(title);
    heading->addSpacing(16);
    m_switch = new ToggleSwitch(this);
    m_switch->setCheckable(true);
    m_switch->setAccessibleName(T::hasShipping);
    m_switch->setFocusPolicy(Qt::StrongFocus);
    heading->addWidget(m_switch);
    auto* switchText = new QLabel(T::hasShipping, this);
    switchText->setBuddy(m_switch);
    heading->addWidget(switchText);
    heading->addStretch(1);
    column->addLayout(heading);

    m_hint = new QLabel(T::chooseCustomerForAddress, this);
    m_hint->setObjectName(QStringLiteral("invoiceShippingHint"));
    column->addWidget(m_hint);

    // The inputs share this one parent, so hiding it hides them together and their own visibility
    // can follow other rules.
    m_fields = new QWidget(this);
    auto* grid = new QGridLayout(m_fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    m_address = new QPushButton(m_fields);
    m_address->setObjectName(QStringLiteral("invoiceAddressTile"));
    m_address->setCursor(Qt::PointingHandCursor);
    m_address->setMinimumHeight(48);
    m_carrier = new MoneyChoice(T::carrier, m_fields);
    m_tracking = new MoneyField(MoneyField::Kind::text, T::trackingCode, QString(), m_fields);
    m_tracking->edit()->setMaxLength(60);
    auto* dateBox = new QWidget(m_fields);
    auto* dateColumn = new QVBoxLayout(dateBox);
    dateColumn->setContentsMargins(0, 0, 0, 0);
    dateColumn->setSpacing(4);
    auto* dateLabel = new QLabel(T::deliveryDate, dateBox);
    dateColumn->addWidget(dateLabel);
    auto* dateRow = new QHBoxLayout;
    m_date = new QPushButton(dateBox);
    m_date->setObjectName(QStringLiteral("invoiceDateTile"));
    m_date->setCursor(Qt::PointingHandCursor);
    dateLabel->setBuddy(m_date);
    m_dateClear = new QToolButton(dateBox);
    m_dateClear->setText(QStringLiteral("✕"));
    m_dateClear->setToolTip(T::clearDate);
    m_dateClear->setAccessibleName(T::clearDate);
    dateRow->addWidget(m_date, 1);
    dateRow->addWidget(m_dateClear);
    dateColumn->addLayout(dateRow);
    m_note = new MoneyField(MoneyField::Kind::text, T::shippingNote, QString(), m_fields);
    m_note->edit()->setMaxLength(300);
    // Row 1: address (3 parts) and carrier (2); row 2: code (1), date (1), note (2).
    grid->addWidget(m_address, 0, 0, 1, 3, Qt::AlignBottom);
    grid->addWidget(m_carrier, 0, 3, 1, 2, Qt::AlignBottom);
    grid->addWidget(m_tracking, 1, 0, 1, 1, Qt::AlignBottom);
    grid->addWidget(dateBox, 1, 1, 1, 2, Qt::AlignBottom);
    grid->addWidget(m_note, 1, 3, 1, 2, Qt::AlignBottom);
    // Equal stretch turns column spans into shares of the width: 3:2 in the first row and 1:2:2 in
    // the second, apart from the spacing.
    for (int c = 0; c < 5; ++c)
        grid->setColumnStretch(c, 1);
    column->addWidget(m_fields);

    // The choice is stored before render runs, because render sets the switch and the visibility
    // from m_choices.
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        m_choices.on = on;
        render();
    });
    // The "بعداً" entry carries an empty string, which is stored as no carrier so that the request
    // leaves the key out.
    connect(m_carrier, &MoneyChoice::picked, this, [this](const QString& value) {
        m_choices.carrier = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    });
    connect(m_tracking, &MoneyField::edited, this, [this] { m_choices.trackingCode = m_tracking->text(); });
    connect(m_note, &MoneyField::edited, this, [this] { m_choices.note = m_note->text(); });
    // The click handler cannot wait for the picker, so the coroutine runs detached and has to
    // check for itself that the section still exists afterwards.
    connect(m_address, &QPushButton::clicked, this, [this] { runDetached(pickAddress(), "[InvoiceShipping] address"); });
    connect(m_date, &QPushButton::clicked, this, [this] { runDetached(pickDate(), "[InvoiceShipping] date"); });
    connect(m_dateClear, &QToolButton::clicked, this, [this] { setDeliveryDate(std::nullopt); });

    // The carriers: the built-in ones until the server's arrive.
    auto& options = m_container.read(ShippingOptionsProvider);
    // With this as the context object, the connection ends when the section is destroyed, even if
    // the provider lives on.
    connect(&options, &Notifier::changed, this, [this] { fillCarriers(); });
    fillCarriers();
    render();
}

// Rebuilds the drop-down from the provider's current options, at construction and after each
// change it reports. A carrier's label serves as both the shown text and the value, because the
// label is what the choices store and the request sends.
void InvoiceShippingSection::fillCarriers()
{
    const ShippingOptions& options = m_container.read(ShippingOptionsProvider).options();
    QList<std::pair<QString, QString>> entries{{T::later, QString()}};
    for (const ShippingCarrier& carrier : options.carriers)
        entries.append({carrier.label, carrier.label});
    m_carrier->setEntries(entries, m_choices.carrier.value_or(QString()));
    // "بعداً" (no carrier) is an entry too: the box shows it rather than nothing.
    const QSignalBlocker block(m_carrier->box());
    m_carrier->box()->setCurrentIndex(std::max(0, m_carrier->box()->findData(m_choices.carrier.value_or(QString()))));
}

void InvoiceShippingSection::setCustomer(const std::optional<QString>& customerId)
{
    // The comparison must come before the assignment below. Setting "7" over "7" keeps the
    // address, while "8" or no customer drops it, since an address belongs to one customer.
    if (customerId != m_customerId)
        m_choices.address.reset();
    m_customerId = customerId;
    render();
}

// No value returns the tile to the default-address text. Nothing here checks that the address
// belongs to the current customer; pickAddress does that before it calls.
void InvoiceShippingSection::setAddress(const std::optional<CustomerAddress>& address)
{
    m_choices.address = address;
    render();
}

void InvoiceShippingSection::setDeliveryDate(const std::optional<QDate>& day)
{
    m_choices.deliveryDate = day;
    render();
}

QCoro::Task<void> InvoiceShippingSection::pickAddress()
{
    if (!m_customerId)
        co_return;
    // The section can be destroyed while the panel is open. After the co_await, members are
    // reached through this pointer, and only once it has tested non-null.
    QPointer<InvoiceShippingSection> self(this);
    // A copy of the id, since m_customerId may hold another customer by the time the panel closes.
    const QString customer = m_customerId->trimmed();
    const std::optional<QString> selected = m_choices.address ? m_choices.address->id : std::nullopt;
    const std::optional<CustomerAddress> address = co_await showCustomerAddressesPanel(this, customer, selected);
    // Closing the panel without a pick leaves the present address as it was.
    if (!self || !address)
        co_return;
    // The customer may have changed while the sheet was open.
    if (self->m_customerId && self->m_customerId->trimmed() == customer)
        self->setAddress(address);
}

// Offers days from one year before today to two years after, starting at the chosen day or,
// without one, today. The picker's time of day is dropped, because the choice is a calendar day.
QCoro::Task<void> InvoiceShippingSection::pickDate()
{
    QPointer<InvoiceShippingSection> self(this);
    const JalaliDateTime today = JalaliDateTime::startOfDay(JalaliDateTime::now().date);
    const JalaliDateTime initial = m_choices.deliveryDate
        ? JalaliDateTime::fromDateTime(QDateTime(*m_choices.deliveryDate, QTime(12, 0)))
        : today;
    const std::optional<JalaliDateTime> picked =
        co_await showJalaliDatePicker(this, today.addYears(-1), initial, today.addYears(2));
    if (!self || !picked)
        co_return;
    self->setDeliveryDate(picked->toLocalDateTime().date());
}

// Brings the widgets in line with m_choices and m_customerId. It changes neither, so it can be
// called after any change to them and as often as needed.
void InvoiceShippingSection::render()
{
    const bool on = m_choices.on;
    // An id made of blanks counts as no customer.
    const bool customer = m_customerId && !m_customerId->trimmed().isEmpty();
    {
        // setChecked emits toggled when the state changes, and that handler calls render; the
        // blocker prevents this nested call.
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(on);
    }
    // The hint and the address tile take turns: with shipping on, one or the other shows. The tile
    // needs no test of the switch because its parent is hidden when the switch is off.
    m_hint->setVisible(on && !customer);
    m_fields->setVisible(on);
    m_address->setVisible(customer);
    if (m_choices.address) {
        const QString title = addressTitle(*m_choices.address);
        const QString line = formatAddressLine(*m_choices.address);
        m_address->setText(T::shippingAddress + QStringLiteral(": ") + title + u'\n' + line);
        // The accessible name repeats the tile's text on one line, with a Persian comma where the
        // visible text breaks.
        m_address->setAccessibleName(T::shippingAddress + QStringLiteral(": ") + title + QStringLiteral("، ") + line);
        Theme::setStyleProperty(m_address, "placeholder", false);
    } else {
        m_address->setText(T::shippingAddress + QStringLiteral(": ") + T::defaultAddress);
        m_address->setAccessibleName(T::shippingAddress + QStringLiteral(": ") + T::defaultAddress);
        Theme::setStyleProperty(m_address, "placeholder", true);
    }
    if (m_choices.deliveryDate) {
        m_date->setText(persianDigits(jalaliLongDate(QDateTime(*m_choices.deliveryDate, QTime(12, 0)))));
    } else {
        m_date->setText(T::chooseDate);
    }
    // Reads the button's text back, so it must follow the branch above that sets it.
    m_date->setAccessibleName(T::deliveryDate + QStringLiteral(": ") + m_date->text());
    m_dateClear->setVisible(m_choices.deliveryDate.has_value());
}
