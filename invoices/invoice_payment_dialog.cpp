/*
 * Runs the payment form of one invoice. Picking a method starts that method's account list, and
 * each change of the list, the choice or the send guard goes through render(), which derives what
 * is visible from the stored values. submit() validates, takes the guard and builds the JSON body;
 * send() then hands the body and a key to the owner's callback. The bank and cash box ids are
 * stored apart, and the method value decides which one counts. The form never closes itself after
 * a send: that is left to the owner.
 */
#include "invoices/invoice_payment_dialog.h"

#include "core/async/detached.h"
#include "core/util/list_query.h"
#include "core/util/number_format.h"
#include "invoices/invoice_texts.h"
#include "money/accounts_resource.h"
#include "resources/list_gate.h"
#include "widgets/common/progress_ring.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace T = InvoiceTexts;

namespace {

// Both values serve twice: as the data behind the method entries and as "payment_method" in the
// request, so changing one changes what the server receives.
const QString kBank = QStringLiteral("bank");
const QString kCash = QStringLiteral("cash");

// The payment forms' account lists: page 1, limit 10, no search, no sort, no filters.
ListQuery paymentAccountsQuery()
{
    return ListQuery(1, 10, QString(), std::nullopt, true, {});
}

QLabel* errorLine(QWidget* parent)
{
    auto* label = makePlainLabel(QString(), parent);
    label->setObjectName(QStringLiteral("moneyFieldError"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

// No text hides the line as well as emptying it, so a cleared error takes no room in the layout.
void setErrorLine(QLabel* label, const std::optional<QString>& text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

// Pairs the shown name with the id behind it. Two accounts of the same name stay apart, since the
// choice is kept by id.
template <typename Row>
QList<std::pair<QString, QString>> choices(const QList<Row>& records)
{
    QList<std::pair<QString, QString>> entries;
    for (const Row& record : records)
        entries.append({record.name, record.id});
    return entries;
}

} // namespace

// Any method other than "bank" is written with "cashregister_id", so the caller must have checked
// the method first. Cash box "7" and amount 1500 give
// {"amount":1500,"method_details":{"cashregister_id":"7"},"payment_method":"cash"}.
QJsonObject invoicePaymentBody(const QString& method, const QString& accountId, const Decimal& amount)
{
    const QString idKey = method == kBank ? QStringLiteral("bank_id") : QStringLiteral("cashregister_id");
    return QJsonObject{{QStringLiteral("payment_method"), method},
                       {QStringLiteral("amount"), amount.toDouble()},
                       {QStringLiteral("method_details"), QJsonObject{{idKey, accountId}}}};
}

// The base class is initialised before the members, so the title can still read the invoice number
// before the invoice is moved into m_invoice.
InvoicePaymentPanelDialog::InvoicePaymentPanelDialog(AppContainer& container, SalesInvoice invoice, Submit onSubmit,
                                                     QWidget* parent)
    : MoneyDialogFrame(T::payTitle + invoiceDisplayNumber(invoice.invoiceNumber), 480, parent)
    , m_container(container)
    , m_invoice(std::move(invoice))
    , m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("invoicePaymentDialog"));
    QWidget* form = new QWidget(this);
    form->setFixedWidth(480 - 48);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* remainingRow = new QHBoxLayout;
    auto* remainingCaption = makePlainLabel(T::remaining, form);
    remainingCaption->setProperty("role", QStringLiteral("muted"));
    remainingRow->addWidget(remainingCaption);
    remainingRow->addStretch(1);
    m_remaining = makeBoldLabel(groupedNumberFormat().format(m_invoice.remainingAmount), form, 13);
    m_remaining->setObjectName(QStringLiteral("invoiceRemaining"));
    m_remaining->setAccessibleName(T::remaining + u' ' + m_remaining->text());
    remainingRow->addWidget(m_remaining);
    layout->addLayout(remainingRow);

    m_method = new MoneyChoice(T::method, form);
    m_method->setEntries({{T::bank, kBank}, {T::cash, kCash}});
    layout->addWidget(m_method);
    m_methodError = errorLine(form);
    layout->addWidget(m_methodError);

    m_ring = new ProgressRing(20, form);
    m_ring->setAccessibleName(T::accountsLoading);
    layout->addWidget(m_ring, 0, Qt::AlignHCenter);
    // errorLine() names every label "moneyFieldError"; this one is renamed so that a failed list
    // can be told from a field error.
    m_accountMessage = errorLine(form);
    m_accountMessage->setObjectName(QStringLiteral("invoiceAccountsFailed"));
    layout->addWidget(m_accountMessage);
    m_account = new MoneyChoice(T::chooseBankAccount, form);
    layout->addWidget(m_account);
    m_accountError = errorLine(form);
    layout->addWidget(m_accountError);

    m_amount = new MoneyField(MoneyField::Kind::wholeAmount, T::amount, QString(), form);
    m_amount->edit()->setText(groupedNumberFormat().format(m_invoice.remainingAmount));
    layout->addWidget(m_amount);

    m_submit = new MoneySubmitButton(T::submit, MoneySubmitButton::Tone::green, 44, form);
    layout->addWidget(m_submit);
    body()->addWidget(form);

    m_guard = new MoneySendGuard(this);
    // The notice goes in at the button's own index, which places it directly above the button. The
    // button must therefore be in the layout already.
    layout->insertWidget(layout->indexOf(m_submit), makeOutcomeNotice(m_guard, form));
    connect(m_guard, &MoneySendGuard::busyChanged, this, [this] { render(); });
    connect(m_method, &MoneyChoice::picked, this, [this](const QString& value) { pickMethod(value); });
    connect(m_account, &MoneyChoice::picked, this, [this](const QString& value) { pickAccount(value); });
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_amount->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
    // In a Qt dialog Return can press an auto-default button; without this, Return in the amount
    // field could close the form as well as submit it.
    closeButton()->setAutoDefault(false);
    // The form starts at the method, not at the close icon.
    QTimer::singleShot(0, m_method->box(), [box = m_method->box()] { box->setFocus(Qt::OtherFocusReason); });

    // The watches call render(), which uses the widgets and the guard, so they are made after
    // those. pickMethod() starts the one that is needed.
    const ListQuery query = paymentAccountsQuery();
    m_banks = std::make_unique<PreloadWatch<BankAccountRecord>>(container, bankAccountsProvider, query, this,
                                                               [this] { render(); });
    m_cashBoxes = std::make_unique<PreloadWatch<CashBoxRecord>>(container, cashBoxesProvider, query, this,
                                                               [this] { render(); });
    render();
}

// Defined here because the header only declares PreloadWatch, and unique_ptr needs the complete
// type to delete it.
InvoicePaymentPanelDialog::~InvoicePaymentPanelDialog() = default;

// An unknown value is ignored and leaves the form unchanged. Picking the same method again still
// clears the chosen account, so the user has to choose it anew.
void InvoicePaymentPanelDialog::pickMethod(const QString& method)
{
    if (method != kBank && method != kCash)
        return;
    m_methodValue = method;
    m_bankId.clear();
    m_cashBoxId.clear();
    setErrorLine(m_methodError, std::nullopt);
    setErrorLine(m_accountError, std::nullopt);
    if (method == kBank)
        m_banks->start();
    else
        m_cashBoxes->start();
    render();
}

// The id is not checked here; render() drops it if the ready list does not hold it. With no method
// picked the id is stored nowhere.
void InvoicePaymentPanelDialog::pickAccount(const QString& id)
{
    if (m_methodValue == kBank)
        m_bankId = id;
    else if (m_methodValue == kCash)
        m_cashBoxId = id;
    setErrorLine(m_accountError, std::nullopt);
    render();
}

void InvoicePaymentPanelDialog::render()
{
    // Index -1 leaves the box with nothing selected until a method is picked.
    m_method->box()->setCurrentIndex(m_methodValue.isEmpty() ? -1 : m_method->box()->findData(m_methodValue));
    const bool bank = m_methodValue == kBank;
    std::optional<QString> failure;
    QList<std::pair<QString, QString>> entries;
    if (m_methodValue.isEmpty()) {
        m_accounts = Accounts::none;
    } else if (bank ? !m_banks->started() : !m_cashBoxes->started()) {
        m_accounts = Accounts::loading;
    } else {
        // Generic because the bank and cash box states have different types. Data is asked for
        // before the error, so a state that has data counts as ready even if it also carries an
        // error.
        const auto read = [&](const auto& state) {
            if (state.hasData()) {
                m_accounts = Accounts::ready;
                entries = choices(state.value()->data());
            } else if (state.hasError()) {
                m_accounts = Accounts::failed;
                failure = T::errorPrefix + state.errorMessage();
            } else {
                m_accounts = Accounts::loading;
            }
        };
        if (bank)
            read(m_banks->state());
        else
            read(m_cashBoxes->state());
    }
    // A chosen account that the list no longer holds is no choice.
    QString& chosen = bank ? m_bankId : m_cashBoxId;
    // The check needs a ready list: entries is empty while loading or after a failure, and none_of
    // is true for an empty list, so the choice would be lost on every reload. With "7" chosen, a
    // list of "3" and "7" keeps it and a list of "3" and "4" clears it.
    if (m_accounts == Accounts::ready
        && std::none_of(entries.cbegin(), entries.cend(), [&chosen](const auto& e) { return e.second == chosen; }))
        chosen.clear();

    m_ring->setVisible(m_accounts == Accounts::loading);
    setErrorLine(m_accountMessage, failure);
    m_account->setVisible(m_accounts == Accounts::ready);
    if (m_accounts == Accounts::ready) {
        const QString label = bank ? T::chooseBankAccount : T::chooseCashBox;
        if (auto* caption = m_account->findChild<QLabel*>(QStringLiteral("moneyFieldLabel")))
            caption->setText(label);
        m_account->box()->setAccessibleName(label);
        // After the check above, chosen is either empty or the id of one of these entries.
        m_account->setEntries(entries, chosen);
    }
    m_submit->setBusy(m_guard->isBusy());
    m_submit->setEnabled(!m_guard->isBusy());
}

// Checks all three fields before returning, so the user sees every problem at once, and a field
// that is now right loses its old message.
bool InvoicePaymentPanelDialog::validate()
{
    std::optional<QString> methodError;
    std::optional<QString> accountError;
    std::optional<QString> amountError;
    if (m_methodValue.isEmpty()) {
        methodError = T::methodMissing;
    } else {
        // Loading, failed, empty or not chosen: no account, nothing is sent.
        const QString& chosen = m_methodValue == kBank ? m_bankId : m_cashBoxId;
        if (m_accounts != Accounts::ready || chosen.isEmpty())
            accountError = m_methodValue == kBank ? T::bankMissing : T::cashBoxMissing;
    }
    // Unreadable text, zero and negative amounts share one message. With 1500 remaining, 1500
    // passes and 1501 is refused.
    const std::optional<Decimal> amount = MoneyAmount::readWhole(m_amount->text());
    if (!amount || *amount <= Decimal())
        amountError = T::amountInvalid;
    else if (*amount > m_invoice.remainingAmount)
        amountError = m_aboveRemaining.value_or(T::amountAboveRemaining);
    setErrorLine(m_methodError, methodError);
    setErrorLine(m_accountError, accountError);
    m_amount->setError(amountError);
    return !methodError && !accountError && !amountError;
}

// Validation comes before begin(), so a refused form never takes the guard and the next press is
// free to try again.
void InvoicePaymentPanelDialog::submit()
{
    if (m_guard->isBusy())
        return;
    if (!validate())
        return;
    if (!m_guard->begin())
        return;
    const QString accountId = m_methodValue == kBank ? m_bankId : m_cashBoxId;
    const QJsonObject body =
        invoicePaymentBody(m_methodValue, accountId, MoneyAmount::readWhole(m_amount->text()).value_or(Decimal()));
    // The send may run after the form is gone, so the lambda holds a QPointer. The body is a copy
    // made at the press: later edits do not change what is sent.
    QPointer<InvoicePaymentPanelDialog> self(this);
    MoneySendGuard::Send sendNow = [self, body] { return send(self, body); };
    runDetached(m_guard->proceed(sendNow, true), "[InvoicePaymentPanelDialog] press");
}

// Static, with its arguments held by value in the coroutine, so it does not depend on the dialog
// outliving the wait.
QCoro::Task<void> InvoicePaymentPanelDialog::send(QPointer<InvoicePaymentPanelDialog> self, QJsonObject body)
{
    if (!self)
        co_return;
    // The press's key: kept while the outcome of the same payment is unknown.
    Submit submit = self->m_onSubmit;
    // Taken before the wait, because self may be null by the time a failure is handled.
    AppContainer* container = &self->m_container;
    // Identifies the payment by invoice id and body. QJsonObject keeps its keys sorted, so equal
    // entries give equal bytes; changing 1500 to 1400 makes it a different payment.
    const QByteArray fingerprint = self->m_invoice.id.toUtf8() + '\n' + QJsonDocument(body).toJson(QJsonDocument::Compact);
    std::function<QCoro::Task<void>(QByteArray)> sendWith = [submit, body](QByteArray key) {
        return submit(body, QString::fromLatin1(key));
    };
    try {
        QCoro::Task<void> sent = self->m_guard->keyed(fingerprint, sendWith);
        co_await std::move(sent);
    } catch (...) {
        // No answer: the payment may have been recorded; the balances are
        // fetched again and the notice stays. Any other failure leaves the
        // dialog as it is: the owner's list shows it.
        const bool bank = body.value(QLatin1String("payment_method")).toString() == kBank;
        // The places to refresh follow the method in the body, not the form, where another one may
        // be picked by now. The failure is not rethrown from here.
        reportOutcomeUnknown(self, *container,
                             MoneyPlace::customers | (bank ? MoneyPlace::banks : MoneyPlace::cashBoxes),
                             std::current_exception());
    }
}
