/*
 * Pays out an earning row from a funded cash box or bank account. The constructor picks a starting
 * method, and refresh then settles the account and the enabled state of the controls after each
 * choice and each busy change. A press goes through submit, which checks the input and claims the
 * guard, and then through send, which posts by way of the guard and handles the result. The send
 * works on values copied at the press, so later changes in the dialog do not alter it.
 */
#include "staff/staff_payout.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "staff/staff_earnings.h"
#include "staff/staff_screen.h"
#include "staff/staff_texts.h"
#include "widgets/feedback/feedback.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kCash = QStringLiteral("cash");
const QString kBank = QStringLiteral("bank");

// A body without a "data" array gives an empty list, which the dialog treats as a method that
// cannot be chosen.
QList<QJsonObject> funded(const QJsonValue& body)
{
    QList<QJsonObject> accounts;
    for (const QJsonValue& item : body.toObject().value(QLatin1String("data")).toArray())
        if (item.isObject() && accountBalance(item.toObject()) > Decimal())
            accounts.append(item.toObject());
    return accounts;
}

QString accountEntryText(const QJsonObject& account)
{
    const QString name = account.value(QLatin1String("name")).toString();
    return (name.isEmpty() ? StaffTexts::accountFallback : name) + StaffTexts::accountSeparator
        + groupedNumberFormat().format(accountBalance(account)) + StaffTexts::toman;
}

// The id may come as text or as a number. Seventeen significant digits let a double be written
// without loss, so the number 7 becomes "7" and a long id is not shortened to an exponent form.
QString idOf(const QJsonObject& account)
{
    const QJsonValue id = account.value(QLatin1String("_id"));
    return id.isString() ? id.toString() : QString::number(id.toDouble(), 'g', 17);
}

} // namespace

PayoutAccounts fundedPayoutAccounts(const QJsonValue& cashBody, const QJsonValue& bankBody)
{
    return {funded(cashBody), funded(bankBody)};
}

// The initialisers read m_row and m_accounts, not the parameters that were moved from, so those
// two members must stay declared before m_payable, m_method and m_key. Cash is the starting method
// when a funded cash box exists, otherwise bank.
StaffPayoutDialog::StaffPayoutDialog(AppContainer& container, QJsonObject row, PayoutAccounts accounts, QWidget* parent)
    : MoneyDialogFrame(StaffTexts::payoutTitle, 460, parent)
    , m_container(container)
    , m_row(std::move(row))
    , m_accounts(std::move(accounts))
    , m_payable(earningsAmount(m_row.value(QLatin1String("payable_amount"))))
    , m_method(m_accounts.cash.isEmpty() ? kBank : kCash)
    , m_key(makeStaffPayoutKey(m_row.value(QLatin1String("id")).toVariant().toString()))
{
    namespace T = StaffTexts;
    setObjectName(QStringLiteral("staffPayoutDialog"));
    // Created before the widgets because the outcome notice and refresh both use it.
    m_guard = new MoneySendGuard(this);
    // One key for this opening of the dialog: every press sends it.
    m_guard->keepOneKey(m_key.toLatin1());
    QVBoxLayout* column = staffDialogColumn(this, 460);
    QWidget* content = column->parentWidget();

    auto* remaining = makeBoldLabel(T::payable + earningsMoney(m_row.value(QLatin1String("payable_amount"))), content, 11);
    remaining->setObjectName(QStringLiteral("staffPayable"));
    column->addWidget(remaining);

    m_methodChoice = new MoneyChoice(T::payFrom, content);
    // A method without a funded account is not offered. If neither has one, no account id can be
    // set and the submit button stays disabled.
    QList<std::pair<QString, QString>> methods;
    if (!m_accounts.cash.isEmpty())
        methods.append({T::cashMethod, kCash});
    if (!m_accounts.banks.isEmpty())
        methods.append({T::bankMethod, kBank});
    m_methodChoice->setEntries(methods, m_method);
    connect(m_methodChoice, &MoneyChoice::picked, this, [this](const QString& value) {
        m_method = value;
        // An id of the old method means nothing in the new list; clearing it makes refresh take
        // the first account there.
        m_accountId.clear();
        refresh();
    });
    column->addWidget(m_methodChoice);

    m_accountChoice = new MoneyChoice(QString(), content);
    // Sizes the box by a fixed number of characters instead of its longest entry, so a long
    // account name does not widen the dialog.
    m_accountChoice->box()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_accountChoice->box()->setMinimumContentsLength(24);
    connect(m_accountChoice, &MoneyChoice::picked, this, [this](const QString& value) {
        m_accountId = value;
        refresh();
    });
    column->addWidget(m_accountChoice);

    m_amount = new MoneyField(MoneyField::Kind::text, T::payoutAmount, {}, content);
    m_amount->edit()->setLayoutDirection(Qt::LeftToRight);
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Starts with the whole part of the remaining amount: a remainder of 1500.75 is offered as
    // 1500, in grouped form.
    m_amount->edit()->setText(groupedNumberFormat().format(std::int64_t(m_payable.wholePart())));
    connect(m_amount->edit(), &QLineEdit::returnPressed, this, &StaffPayoutDialog::submit);
    column->addWidget(m_amount);
    column->addWidget(makeOutcomeNotice(m_guard, content));

    std::tie(m_submit, m_cancel) = addStaffDialogButtons(column, T::submitPayout);
    connect(m_submit, &QPushButton::clicked, this, &StaffPayoutDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &StaffPayoutDialog::reject);

    connect(m_guard, &MoneySendGuard::busyChanged, this, [this] { refresh(); });
    // The first call fills the account box, gives it its caption and selects an account.
    refresh();
    m_amount->edit()->setFocus();
    m_amount->edit()->selectAll();
}

// The reference points into m_accounts, which is not changed after construction.
const QList<QJsonObject>& StaffPayoutDialog::methodAccounts() const
{
    return m_method == kCash ? m_accounts.cash : m_accounts.banks;
}

void StaffPayoutDialog::refresh()
{
    const QList<QJsonObject>& accounts = methodAccounts();
    // A selection that is still in the list is kept, so a refresh caused by a busy change does not
    // move the user to another account.
    const bool known = std::any_of(accounts.begin(), accounts.end(),
                                   [this](const QJsonObject& account) { return idOf(account) == m_accountId; });
    if (!known)
        m_accountId = accounts.isEmpty() ? QString() : idOf(accounts.first());
    QList<std::pair<QString, QString>> entries;
    for (const QJsonObject& account : accounts)
        entries.append({accountEntryText(account), idOf(account)});
    const QString label = m_method == kCash ? StaffTexts::chooseCashBox : StaffTexts::chooseBank;
    if (auto* caption = m_accountChoice->findChild<QLabel*>(QStringLiteral("moneyFieldLabel")))
        caption->setText(label);
    m_accountChoice->box()->setAccessibleName(label);
    m_accountChoice->setEntries(entries, m_accountId);

    // While a request runs, the choices, the amount and the ways out are locked, so the dialog
    // keeps showing what was sent.
    const bool busy = m_guard->isBusy();
    m_methodChoice->setEnabled(!busy);
    m_accountChoice->setEnabled(!busy);
    m_amount->edit()->setReadOnly(busy);
    m_cancel->setEnabled(!busy);
    closeButton()->setEnabled(!busy);
    m_submit->setBusy(busy);
    m_submit->setEnabled(!busy && !m_accountId.isEmpty());
}

// Guards dismissal here as well as on the buttons, because reject can be reached without pressing
// one of them.
void StaffPayoutDialog::reject()
{
    if (!m_guard->isBusy())
        MoneyDialogFrame::reject();
}

void StaffPayoutDialog::submit()
{
    // Enter in the amount field also leads here, so the disabled button alone would not stop a
    // second send.
    if (m_guard->isBusy() || m_accountId.isEmpty())
        return;
    const std::optional<Decimal> amount = readPayoutAmount(m_amount->text(), m_payable);
    if (!amount) {
        showErrorSnack(snackContext(this), StaffTexts::amountRefused);
        return;
    }
    // Claimed after the amount is accepted, so a refused amount does not leave the guard busy.
    if (!m_guard->begin())
        return;
    const QString path = staffPayoutPath(m_row.value(QLatin1String("id")).toVariant().toString());
    const QJsonObject body = staffPayoutBody(*amount, m_method, m_accountId);
    // The send may run later, when the dialog is gone. It therefore captures a QPointer and copies
    // of the path, body and method rather than this.
    QPointer<StaffPayoutDialog> self(this);
    AppContainer* container = &m_container;
    const bool cash = m_method == kCash;
    MoneySendGuard::Send sendNow = [self, container, path, body, cash] { return send(self, container, path, body, cash); };
    runDetached(m_guard->proceed(sendNow, true), "[StaffPayoutDialog] pay");
}

QCoro::Task<void> StaffPayoutDialog::send(QPointer<StaffPayoutDialog> self, AppContainer* container, QString path,
                                          QJsonObject body, bool cash)
{
    // If the dialog closed before the send began, nothing is posted.
    if (!self)
        co_return;
    // The same place is refreshed on success and passed on when the outcome is unknown.
    const MoneyPlaces places = cash ? MoneyPlaces(MoneyPlace::cashBoxes) : MoneyPlaces(MoneyPlace::banks);
    std::exception_ptr failure;
    try {
        // The key goes in the header and in the body.
        ApiClient& client = container->read(apiClientProvider);
        const ApiBody payload(body);
        co_await self->m_guard->post(client, path, payload, KeyPlacement::headerAndBody);
    } catch (...) {
        failure = std::current_exception();
    }
    // reportOutcomeUnknown is asked first, even when the dialog is gone; the plain failure text
    // appears only if it returns false. The dialog is not accepted on this path, so another press
    // sends the same key.
    if (failure) {
        // No answer: it may have been paid, so it is not called a failure.
        if (!reportOutcomeUnknown(self, *container, places, failure) && self)
            showErrorSnack(snackContext(self), StaffTexts::payoutFailed);
        co_return;
    }
    // The money left the account: every list and history that shows its
    // balance fetches again, also when the dialog is gone.
    refreshAfterMoneyMoved(*container, places);
    if (self)
        self->accept();
}
