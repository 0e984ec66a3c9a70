/*
 * Shows the form that turns an appointment into an invoice, in a dialog or a sheet, and sends it
 * to the server. Payment clicks, amount edits and account loads end in refresh(), which redraws
 * the view from the form's state. issue() checks the input, then send() posts requestBody() under
 * the send guard and emits issued(), on which the surrounding window stores the result and
 * accepts. The sheet also loads bank accounts and cash boxes to choose from; the dialog sends just
 * the amounts and whether it is paid now.
 */
#include "appointments/appointment_invoice.h"

#include "appointments/booking_texts.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/list_query.h"
#include "core/util/number_format.h"
#include "money/accounts_resource.h"
#include "money/money_form_kit.h"
#include "resources/list_gate.h"
#include "resources/resource_operations.h"
#include "sales/invoices_notifier.h"
#include "widgets/common/dialog_await.h"
#include "widgets/theme/theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

namespace bt = BookingTexts;

const QString kBank = QStringLiteral("bank");
const QString kCash = QStringLiteral("cash");
// The total is kept within 0 and 2^40.
const Decimal kTotalCap = Decimal::fromInteger(std::int64_t(1) << 40);

// The first ten accounts of each kind are offered.
ListQuery checkoutAccountsQuery()
{
    return ListQuery(1, 10, QString(), std::nullopt, true, {});
}

QLabel* checkoutSection(const QString& text, QWidget* parent)
{
    QLabel* label = makePlainLabel(text, parent);
    Theme::setLook(label, QStringLiteral("caption"));
    return label;
}

// Checkable, but in no exclusive group: a click toggles this one button, and the click handlers
// rely on refresh() to set the checks of its neighbours.
QPushButton* segment(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setCheckable(true);
    Theme::setLook(button, QStringLiteral("choiceChip"));
    return button;
}

// The result read from a success answer, or none when it cannot be read.
std::optional<AppointmentInvoiceResult> readInvoiceAnswer(const QJsonValue& body)
{
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (!data.isObject())
        return std::nullopt;
    const QJsonObject object = data.toObject();
    const QJsonValue id = object.value(QLatin1String("invoice_id"));
    const QJsonValue error = object.value(QLatin1String("payment_error"));
    // payment_error may be text, null or absent. Another type, such as a number, makes the whole
    // answer unreadable, and send() then asks the appointment instead.
    if (!error.isString() && !error.isNull() && !error.isUndefined())
        return std::nullopt;
    // The id is accepted in several JSON shapes: "a7" stays as it is, the number 42 becomes "42",
    // and an object gives its _id. Seventeen significant digits are enough to write a double
    // without losing its value.
    QString text;
    if (id.isString())
        text = id.toString();
    else if (id.isDouble())
        text = QString::number(id.toDouble(), 'g', 17);
    else if (id.isBool())
        text = id.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (id.isObject())
        text = id.toObject().value(QLatin1String("_id")).toString();
    // A null, an array or an object without a text _id ends up empty here and counts as
    // unreadable, since the result is of no use without an invoice id.
    if (text.isEmpty())
        return std::nullopt;
    AppointmentInvoiceResult result{text, std::nullopt};
    if (error.isString())
        result.paymentError = error.toString();
    return result;
}

} // namespace

// Builds the same widgets for both presentations and leaves it to refresh() to show or hide them,
// apart from the customer hint, which depends on the record alone.
AppointmentCheckoutForm::AppointmentCheckoutForm(AppContainer& container, BookingPresentation presentation,
                                                 AppointmentRecord record, QWidget* parent)
    : QWidget(parent), m_container(&container), m_presentation(presentation), m_record(std::move(record))
{
    setObjectName(QStringLiteral("appointmentCheckoutForm"));
    m_guard = new MoneySendGuard(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    const QDateTime start = m_record.startAt.toLocalTime();
    QLabel* summary = makePlainLabel(
        m_record.serviceTitle + QStringLiteral(" · ") + jalaliShortDate(start) + u' ' + formatClock(start), this);
    summary->setObjectName(QStringLiteral("checkoutSummary"));
    Theme::setLook(summary, QStringLiteral("strong"));
    column->addWidget(summary);
    QLabel* customer = makePlainLabel(
        m_record.customerId ? bt::customerLine + m_record.customerName.value_or(QString()) : bt::walkIn, this);
    customer->setObjectName(QStringLiteral("checkoutCustomer"));
    Theme::setLook(customer, QStringLiteral("muted"));
    column->addWidget(customer);

    m_price = new MoneyField(MoneyField::Kind::wholeAmount, bt::amount, bt::priceHint, this);
    m_price->setObjectName(QStringLiteral("checkoutPrice"));
    m_price->edit()->setAccessibleName(bt::amount + QStringLiteral(" (") + bt::tomanSuffix + u')');
    // A starting value the user can change. The field takes whole amounts, so 1499.6 is filled in
    // as 1500. Without a booked price nothing is filled in, and issue() refuses a blank field.
    if (m_record.servicePrice)
        m_price->edit()->setText(groupedNumberFormat().format(std::llround(*m_record.servicePrice)));
    column->addWidget(m_price);
    m_discount = new MoneyField(MoneyField::Kind::wholeAmount, bt::discount, bt::discountHint, this);
    m_discount->setObjectName(QStringLiteral("checkoutDiscount"));
    m_discount->edit()->setAccessibleName(bt::discount);
    column->addWidget(m_discount);
    connect(m_price, &MoneyField::edited, this, [this] { refresh(); });
    connect(m_discount, &MoneyField::edited, this, [this] { refresh(); });

    column->addWidget(checkoutSection(bt::payment, this));
    auto* segments = new QHBoxLayout;
    m_paid = segment(bt::paid, QStringLiteral("checkoutPaid"), this);
    m_onAccount = segment(bt::onAccount, QStringLiteral("checkoutOnAccount"), this);
    segments->addWidget(m_paid, 1);
    segments->addWidget(m_onAccount, 1);
    column->addLayout(segments);
    // In the sheet, paying now needs an account to pay into. The button is also enabled while the
    // lists load, and a click has toggled it by then, so refresh() puts the checks back to match
    // m_payNow.
    connect(m_paid, &QPushButton::clicked, this, [this] {
        if (!isSheet() || m_hasBanks || m_hasCash)
            setPayNow(true);
        else
            refresh();
    });
    connect(m_onAccount, &QPushButton::clicked, this, [this] { setPayNow(false); });

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->hide();
    column->addWidget(m_progress);
    m_note = makePlainLabel(QString(), this);
    m_note->setObjectName(QStringLiteral("checkoutNote"));
    m_note->setWordWrap(true);
    Theme::setLook(m_note, QStringLiteral("note"));
    column->addWidget(m_note);

    m_methods = new QWidget(this);
    auto* methods = new QVBoxLayout(m_methods);
    methods->setContentsMargins(0, 0, 0, 0);
    auto* cards = new QHBoxLayout;
    m_bankCard = segment(bt::bank, QStringLiteral("checkoutBankCard"), m_methods);
    m_bankCard->setIcon(QIcon::fromTheme(QStringLiteral("bank")));
    m_cashCard = segment(bt::cashBox, QStringLiteral("checkoutCashCard"), m_methods);
    cards->addWidget(m_bankCard, 1);
    cards->addWidget(m_cashCard, 1);
    methods->addLayout(cards);
    m_bankChoice = new MoneyChoice(bt::bankAccount, m_methods);
    m_bankChoice->setObjectName(QStringLiteral("checkoutBankAccount"));
    m_bankChoice->box()->setAccessibleName(bt::bankAccount);
    methods->addWidget(m_bankChoice);
    m_cashChoice = new MoneyChoice(bt::cashBox, m_methods);
    m_cashChoice->setObjectName(QStringLiteral("checkoutCashBox"));
    m_cashChoice->box()->setAccessibleName(bt::cashBox);
    methods->addWidget(m_cashChoice);
    column->addWidget(m_methods);
    m_methods->setVisible(false);
    connect(m_bankCard, &QPushButton::clicked, this, [this] { setMethod(kBank); });
    connect(m_cashCard, &QPushButton::clicked, this, [this] { setMethod(kCash); });
    // A pick is just stored; the next refresh() passes the id back to setEntries() when it refills
    // the list.
    connect(m_bankChoice, &MoneyChoice::picked, this, [this](const QString& id) { m_bankId = id; });
    connect(m_cashChoice, &MoneyChoice::picked, this, [this](const QString& id) { m_cashBoxId = id; });

    m_customerHint = makePlainLabel(bt::needsCustomer, this);
    m_customerHint->setWordWrap(true);
    Theme::setLook(m_customerHint, QStringLiteral("note"));
    m_customerHint->setVisible(!m_record.customerId);
    column->addWidget(m_customerHint);

    auto* totalRow = new QHBoxLayout;
    QLabel* totalCaption = makePlainLabel(bt::total, this);
    Theme::setLook(totalCaption, QStringLiteral("strong"));
    m_total = makePlainLabel(QString(), this);
    m_total->setObjectName(QStringLiteral("checkoutTotal"));
    Theme::setLook(m_total, QStringLiteral("accent"));
    totalRow->addWidget(totalCaption);
    totalRow->addStretch(1);
    totalRow->addWidget(m_total);
    column->addLayout(totalRow);

    m_error = makePlainLabel(QString(), this);
    m_error->setObjectName(QStringLiteral("checkoutError"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    Theme::setLook(m_error, QStringLiteral("error"));
    m_error->hide();
    column->addWidget(m_error);

    m_submit = new MoneySubmitButton(bt::issueInvoice, MoneySubmitButton::Tone::green, 48, this);
    m_submit->setObjectName(QStringLiteral("checkoutSubmit"));
    m_submit->setAccessibleName(bt::issueInvoice);
    column->addWidget(m_submit);
    connect(m_submit, &QPushButton::clicked, this, [this] { runDetached(issue(), "[AppointmentCheckout] issue"); });
    connect(m_guard, &MoneySendGuard::busyChanged, this, [this](bool busy) { m_submit->setBusy(busy); });

    if (isSheet()) {
        // Both watches must exist before either starts, because their shared callback
        // listsChanged() reads both. The direct call afterwards takes in the state they have right
        // after starting. The dialog creates neither, so code that reads them must run in the
        // sheet only.
        m_bankWatch = std::make_unique<PreloadWatch<BankAccountRecord>>(
            container, bankAccountsProvider, checkoutAccountsQuery(), this, [this] { listsChanged(); });
        m_cashWatch = std::make_unique<PreloadWatch<CashBoxRecord>>(container, cashBoxesProvider,
                                                                   checkoutAccountsQuery(), this, [this] { listsChanged(); });
        m_bankWatch->start();
        m_cashWatch->start();
        listsChanged();
    }
    refresh();
}

AppointmentCheckoutForm::~AppointmentCheckoutForm() = default;

QString AppointmentCheckoutForm::errorText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the window is not shown yet, and an error already set would be reported as none.
    return m_error->isHidden() ? QString() : m_error->text();
}

void AppointmentCheckoutForm::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void AppointmentCheckoutForm::setPayNow(bool payNow)
{
    if (!payNow && !m_record.customerId)
        return;
    m_payNow = payNow;
    if (isSheet()) {
        setError(QString());
        // On account has no method. Coming back to paying now therefore starts from the default
        // again, bank before cash, even when cash was chosen earlier.
        if (!payNow)
            m_method.reset();
        else if (!m_method && (m_hasBanks || m_hasCash))
            m_method = m_hasBanks ? kBank : kCash;
    }
    refresh();
}

void AppointmentCheckoutForm::setMethod(const QString& method)
{
    m_method = method;
    // Both picks are dropped on each click of a card, even the one already chosen, so issue() asks
    // for an account of the current method and no id from the other list is left behind.
    m_bankId.reset();
    m_cashBoxId.reset();
    setError(QString());
    refresh();
}

void AppointmentCheckoutForm::listsChanged()
{
    const auto& banks = m_bankWatch->state();
    const auto& cash = m_cashWatch->state();
    m_loading = banks.isLoading() || cash.isLoading();
    m_hasBanks = banks.hasData() && banks.value() && !banks.value()->data().isEmpty();
    m_hasCash = cash.hasData() && cash.value() && !cash.value()->data().isEmpty();
    // The payment choice is left alone until both lists have finished. If the banks came back
    // empty while the cash boxes were still on the way, deciding now would move the user to on
    // account although a cash box could take the money.
    if (!m_loading) {
        if (!m_hasBanks && !m_hasCash && m_payNow) {
            // Set directly, because setPayNow() would refuse it for a booking without a customer.
            // Such a booking can then not be recorded, and issue() stops it with bt::cannotRecord.
            m_payNow = false;
            m_method.reset();
        }
        // Fills in a method only when there is none, so a later reload does not overwrite a choice
        // of cash.
        if (m_payNow && !m_method && (m_hasBanks || m_hasCash))
            m_method = m_hasBanks ? kBank : kCash;
    }
    refresh();
}

void AppointmentCheckoutForm::refresh()
{
    const bool hasAny = m_hasBanks || m_hasCash;
    m_paid->setChecked(m_payNow);
    m_onAccount->setChecked(!m_payNow);
    m_onAccount->setEnabled(m_record.customerId.has_value());
    // The dialog names no account, so paying now is open there whatever exists. In the sheet it is
    // closed once loading has ended with both lists empty.
    m_paid->setEnabled(!isSheet() || hasAny || m_loading);

    m_progress->setVisible(isSheet() && m_loading);
    bool showMethods = false;
    QString note;
    // The first match wins: the dialog's note, the progress bar alone while loading, the note
    // about missing accounts, the method cards, the debt note. showMethods turns true only in the
    // sheet, and the block below depends on that when it reads the watches.
    if (!isSheet()) {
        note = m_payNow ? bt::cashNote : bt::debtNote;
    } else if (m_loading) {
    } else if (!hasAny) {
        note = bt::noAccounts;
    } else if (m_payNow) {
        showMethods = true;
    } else {
        note = bt::debtNote;
    }
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    m_methods->setVisible(showMethods);
    if (showMethods) {
        m_bankCard->setVisible(m_hasBanks);
        m_cashCard->setVisible(m_hasCash);
        m_bankCard->setChecked(m_method == kBank);
        m_cashCard->setChecked(m_method == kCash);
        QList<std::pair<QString, QString>> banks;
        if (m_bankWatch->state().value())
            for (const BankAccountRecord& account : m_bankWatch->state().value()->data())
                banks.append({account.name, account.id});
        QList<std::pair<QString, QString>> boxes;
        if (m_cashWatch->state().value())
            for (const CashBoxRecord& box : m_cashWatch->state().value()->data())
                boxes.append({box.name, box.id});
        m_bankChoice->setVisible(m_method == kBank);
        m_cashChoice->setVisible(m_method == kCash);
        m_bankChoice->setEntries(banks, m_bankId.value_or(QString()));
        m_cashChoice->setEntries(boxes, m_cashBoxId.value_or(QString()));
    }

    // For display only; the request carries price and discount. 900 less 250 shows 650. 200 less
    // 250 gives -50 and shows 0, yet issue() still refuses it, because it compares the two amounts
    // and not this clamped total.
    Decimal total = m_price->amount() - m_discount->amount();
    if (total < Decimal())
        total = Decimal();
    if (kTotalCap < total)
        total = kTotalCap;
    m_total->setText(groupedNumberFormat().format(total) + bt::toman);
    Q_EMIT contentChanged();
}

QJsonObject AppointmentCheckoutForm::requestBody() const
{
    QJsonObject body;
    // Whole amounts go out as doubles, which hold whole numbers exactly up to 2^53.
    body.insert(QStringLiteral("price"), double(m_price->amount().wholePart()));
    const std::int64_t discount = m_discount->amount().wholePart();
    if (discount > 0)
        body.insert(QStringLiteral("discount"), double(discount));
    body.insert(QStringLiteral("pay_now"), m_payNow);
    // The dialog never sends a method. The sheet sends one account key to match it: bank_id for a
    // bank, cashregister_id for a cash box. issue() has checked by then that the account was
    // picked.
    if (isSheet() && m_payNow && m_method) {
        body.insert(QStringLiteral("payment_method"), *m_method);
        body.insert(QStringLiteral("method_details"),
                    *m_method == kBank ? QJsonObject{{QStringLiteral("bank_id"), m_bankId.value_or(QString())}}
                                       : QJsonObject{{QStringLiteral("cashregister_id"), m_cashBoxId.value_or(QString())}});
    }
    return body;
}

QCoro::Task<void> AppointmentCheckoutForm::issue()
{
    if (m_guard->isBusy())
        co_return;
    // Looks at the text and not the amount, so a typed 0 can pass while a blank field cannot. A
    // discount equal to the price passes the next check as well: 500 less 500 leaves 0.
    if (m_price->text().trimmed().isEmpty()) {
        setError(bt::enterAmount);
        co_return;
    }
    if (m_price->amount() < m_discount->amount()) {
        setError(bt::discountTooBig);
        co_return;
    }
    if (isSheet() && m_payNow) {
        // There can still be no method while the lists load, as listsChanged() picks the default
        // only after that.
        if (!m_method) {
            setError(bt::chooseMethod);
            co_return;
        }
        if ((m_method == kBank && !m_bankId) || (m_method == kCash && !m_cashBoxId)) {
            setError(bt::chooseAccount);
            co_return;
        }
    }
    // A debt needs a customer to carry it: without an account to pay into
    // and without a customer nothing could be recorded.
    if (!m_payNow && !m_record.customerId) {
        setError(bt::cannotRecord);
        co_return;
    }
    setError(QString());
    co_await m_guard->run([this] { return send(); }, false);
}

QCoro::Task<void> AppointmentCheckoutForm::send()
{
    // The form may be closed while the request runs. What is needed after the wait is copied into
    // the coroutine or held by QPointer, and no member is touched again until self has been
    // tested.
    QPointer<AppointmentCheckoutForm> self(this);
    QPointer<AppContainer> container(m_container);
    const QString id = m_record.id;
    // The appointment may still link an earlier, cancelled invoice. If this holds "a1" and the
    // appointment later says "a1", nothing new was made; "b2" is taken as the new invoice.
    const std::optional<QString> heldInvoice = m_record.invoiceId;
    std::optional<AppointmentInvoiceResult> result;
    QString failure;
    // The handler below just sets this flag, since C++ does not allow co_await inside a catch
    // block; the second request runs after it.
    bool askAgain = false;
    try {
        ApiClient& client = container->read(apiClientProvider);
        const ApiResponse response = co_await m_guard->post(
            client, QStringLiteral("/appointment/") + recordPathSegment(id) + QStringLiteral("/invoice"), requestBody());
        result = readInvoiceAnswer(response.body);
        // The server answered but said nothing readable: it may have made
        // the invoice, so the appointment tells.
        askAgain = !result;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        failure = serverErrorMessage(error, bt::issueFailed);
        askAgain = isOutcomeUnknown(error);
    }
    if (askAgain && container) {
        try {
            const ApiResponse again =
                co_await container->read(apiClientProvider).get(QStringLiteral("/appointment/") + recordPathSegment(id));
            const AppointmentRecord now = AppointmentRecord::fromJson(again.object().value(QLatin1String("data")).toObject());
            // Only the invoice id is taken from the appointment, so a result recovered this way
            // carries no payment error.
            if (now.invoiceId && now.invoiceId != heldInvoice)
                result = AppointmentInvoiceResult{*now.invoiceId, std::nullopt};
        } catch (...) {
        }
        // The failure is still empty when the first answer arrived but could not be read. An error
        // of the second request is dropped, so a message from the first one stays.
        if (!result && failure.isEmpty())
            failure = bt::issueFailed;
    }
    if (result && container) {
        // Comes before the test of self: the invoice exists on the server even if the form is
        // gone, and other screens would otherwise go on showing old balances and invoices.
        refreshAfterMoneyMoved(*container, MoneyPlace::banks | MoneyPlace::cashBoxes | MoneyPlace::customers);
        container->invalidate(InvoicesProvider);
    }
    if (!self)
        co_return;
    if (result) {
        Q_EMIT issued(*result);
        co_return;
    }
    setError(failure);
}

// ---------------------------------------------------------------- frames

AppointmentCheckoutDialog::AppointmentCheckoutDialog(AppContainer& container, const AppointmentRecord& record,
                                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("appointmentCheckoutDialog"));
    setWindowTitle(bt::issueInvoice);
    setAccessibleName(bt::issueInvoice);
    setMaximumWidth(480);
    setMinimumWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->addLayout(makeFormHead(this, bt::issueInvoice, true));
    m_form = new AppointmentCheckoutForm(container, BookingPresentation::dialog, record, this);
    column->addWidget(m_form);
    keepReturnForSubmit(this, m_form->submitButton());
    connect(m_form, &AppointmentCheckoutForm::issued, this, [this](AppointmentInvoiceResult result) {
        // accept() finishes the dialog, so the result has to be in place first for whoever waits
        // on it.
        m_result = std::move(result);
        accept();
    });
}

AppointmentCheckoutSheet::AppointmentCheckoutSheet(AppContainer& container, const AppointmentRecord& record,
                                                   QWidget* parent)
    : BottomSheet(parent, 600, 0.95)
{
    setObjectName(QStringLiteral("appointmentCheckoutSheet"));
    setWindowTitle(bt::issueInvoice);
    setAccessibleName(bt::issueInvoice);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 16);
    column->addLayout(makeFormHead(this, bt::issueInvoice, false));
    m_form = new AppointmentCheckoutForm(container, BookingPresentation::sheet, record);
    QScrollArea* scroll = makeFormScroll(m_form, this);
    column->addWidget(scroll, 1);
    // Notes, cards and account boxes come and go with refresh(), so the scroll area is refitted
    // after each one. The sheet itself is placed again only while it is on screen.
    connect(m_form, &AppointmentCheckoutForm::contentChanged, this, [this, scroll] {
        fitScrollToContent(scroll, m_form);
        if (isVisible())
            place();
    });
    keepReturnForSubmit(this, m_form->submitButton());
    connect(m_form, &AppointmentCheckoutForm::issued, this, [this](AppointmentInvoiceResult result) {
        m_result = std::move(result);
        accept();
    });
}

// A plain function, not a coroutine: the window is built during the call, so the record is already
// copied into the form when the task is returned. The form keeps a pointer to the container, which
// must live as long as the window.
QCoro::Task<std::optional<AppointmentInvoiceResult>> showAppointmentCheckout(QWidget* context, AppContainer& container,
                                                                             BookingPresentation presentation,
                                                                             AppointmentRecord record)
{
    if (presentation == BookingPresentation::dialog)
        return awaitWindowResult<AppointmentCheckoutDialog, AppointmentInvoiceResult>(
            new AppointmentCheckoutDialog(container, record, context->window()));
    return awaitWindowResult<AppointmentCheckoutSheet, AppointmentInvoiceResult>(
        new AppointmentCheckoutSheet(container, record, BottomSheet::anchorWindow(context)));
}
