/*
 * Runs one money form for both directions, with a CustomerMoneySetup supplying the texts, path,
 * account rules and request body. Two watched account lists feed listsChanged(), which picks the
 * visible page and fills the choices. User input changes the stored method, account or error, and
 * refresh() then derives the visible state from those. A press goes through submit(), press() and
 * send(), with m_guard held from the checks to the answer. The last two are static coroutines that
 * hold the form by QPointer, since it can be closed while they wait.
 */
#include "money/customer_money_form.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "money/accounts_resource.h"
#include "money/money_form_texts.h"
#include "resources/list_gate.h"
#include "resources/engine_icons.h"
#include "resources/resource_operations.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"
#include "shell/app/app_slots.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace C = CustomerMoneyTexts;

namespace {
// The same strings are the method choice's entry values, the state in m_methodValue and the
// request's paymentMethod, so changing one also changes what is sent.
const QString kCash = QStringLiteral("cash");
const QString kBank = QStringLiteral("bank");
} // namespace

// The order matters: build() hands m_guard to the outcome notice, and listsChanged() writes to the
// widgets that build() makes.
CustomerMoneyForm::CustomerMoneyForm(AppContainer& container, CustomerMoneySetup setup, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("customerMoneyForm"));
    m_guard = new MoneySendGuard(this);
    build();
    connect(m_guard, &MoneySendGuard::busyChanged, this, [this] { refresh(); });
    // Both watches exist before either starts, because listsChanged() reads the state of both
    // whichever one calls it.
    m_cashWatch = std::make_unique<PreloadWatch<CashBoxRecord>>(m_container, cashBoxesProvider, accountChoiceQuery(),
                                                               this, [this] { listsChanged(); });
    m_bankWatch = std::make_unique<PreloadWatch<BankAccountRecord>>(
        m_container, bankAccountsProvider, accountChoiceQuery(), this, [this] { listsChanged(); });
    m_cashWatch->start();
    m_bankWatch->start();
    // Shows the state the lists have now, without waiting for a change to be reported.
    listsChanged();
}

// Defined here because the header only forward-declares PreloadWatch, and unique_ptr needs the
// complete type to delete it.
CustomerMoneyForm::~CustomerMoneyForm() = default;

void CustomerMoneyForm::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* holder = new QWidget(this);
    const bool green = m_setup.tone == MoneySubmitButton::Tone::green;
    Q_UNUSED(green);
    // On the page the button sits in the frame's bottom bar, outside the stack, so setShown() has
    // to hide that bar itself. In a dialog m_bottom stays null and the button joins the form page
    // at the end of build(), so it comes and goes with the stack.
    if (isPage()) {
        auto* frame = new MoneyPageFrame(m_setup.title, this);
        outer->addWidget(frame);
        frame->column()->addWidget(holder);
        frame->column()->addStretch(1);
        m_bottom = frame->bottomBar()->parentWidget();
        m_submit = new MoneySubmitButton(m_setup.submitText, m_setup.tone, 50, this);
        frame->bottomBar()->addWidget(m_submit);
    } else {
        outer->addWidget(holder);
        m_submit = new MoneySubmitButton(m_setup.submitText, m_setup.tone, 46, this);
    }
    // The first widget added to a QStackedLayout becomes the current one. The ring therefore goes
    // in first, matching m_shown's initial value; setShown(loading) would return early and not
    // correct it.
    m_stack = new QStackedLayout(holder);
    m_loading = centredProgressRing(holder);
    if (!isPage())
        m_loading->setFixedHeight(200);
    m_stack->addWidget(m_loading);
    m_message = makePlainLabel(QString(), holder);
    m_message->setObjectName(QStringLiteral("moneyMuted"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    if (isPage())
        m_message->setMinimumHeight(240);
    else
        m_message->setFixedHeight(100);
    m_stack->addWidget(m_message);

    m_formPage = new QWidget(holder);
    auto* layout = new QVBoxLayout(m_formPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_stack->addWidget(m_formPage);

    // The customer.
    QWidget* who = isPage() ? static_cast<QWidget*>(makeMoneyCard(m_formPage)) : m_formPage;
    // In a dialog there is no card: the rows go straight into the form page's own layout, which is
    // why the page is only added to that layout when it is a card.
    QVBoxLayout* whoLayout = isPage() ? static_cast<QVBoxLayout*>(who->layout()) : layout;
    if (isPage())
        whoLayout->addWidget(makeBoldLabel(m_setup.customer.name, who));
    if (m_setup.showPhone)
        whoLayout->addWidget(makePlainLabel(C::phoneLine + m_setup.customer.phone, who));
    if (m_setup.debtShown) {
        m_debt = makePlainLabel(C::currentDebt + formatToman(*m_setup.debtShown), who);
        m_debt->setObjectName(QStringLiteral("moneyDanger"));
        whoLayout->addWidget(m_debt);
    }
    if (isPage())
        layout->addWidget(who);

    // The fields.
    QWidget* fields = isPage() ? static_cast<QWidget*>(makeMoneyCard(m_formPage)) : m_formPage;
    QVBoxLayout* fieldLayout = isPage() ? static_cast<QVBoxLayout*>(fields->layout()) : layout;
    m_amount = new MoneyField(MoneyField::Kind::wholeAmount, m_setup.amountLabel, {}, fields);
    m_amount->setObjectName(QStringLiteral("moneyAmount"));
    fieldLayout->addWidget(m_amount);
    // Without a debt to compare with, m_warning and m_warningText stay null, and refresh() tests
    // for that.
    if (m_setup.overDebtBase) {
        m_warning = new QFrame(fields);
        m_warning->setObjectName(QStringLiteral("moneyWarning"));
        m_warning->setAttribute(Qt::WA_StyledBackground);
        auto* warning = new QHBoxLayout(m_warning);
        warning->setContentsMargins(12, 10, 12, 10);
        auto* icon = new QLabel(m_warning);
        icon->setPixmap(tintedSvgIcon(QStringLiteral(":/money/icons/warning.svg"), QColor(0xEF, 0x6C, 0x00)).pixmap(22, 22));
        warning->addWidget(icon, 0, Qt::AlignTop);
        m_warningText = makePlainLabel(QString(), m_warning);
        m_warningText->setObjectName(QStringLiteral("moneyWarningText"));
        m_warningText->setWordWrap(true);
        warning->addWidget(m_warningText, 1);
        m_warning->hide();
        fieldLayout->addWidget(m_warning);
    }
    m_method = new MoneyChoice(m_setup.methodLabel, fields);
    fieldLayout->addWidget(m_method);
    // Both account choices start hidden; refresh() shows the one that belongs to the picked
    // method.
    m_cashChoice = new MoneyChoice(C::chooseCashBoxLabel, fields);
    m_cashChoice->hide();
    fieldLayout->addWidget(m_cashChoice);
    m_bankChoice = new MoneyChoice(C::chooseBankLabel, fields);
    m_bankChoice->hide();
    fieldLayout->addWidget(m_bankChoice);
    m_description = new MoneyField(MoneyField::Kind::text, MoneyFormTexts::descriptionLabel, {}, fields);
    fieldLayout->addWidget(m_description);
    m_summary = new MoneySummaryBox(fields);
    m_summary->hide();
    fieldLayout->addWidget(m_summary);
    fieldLayout->addWidget(makeOutcomeNotice(m_guard, fields));
    if (isPage())
        layout->addWidget(fields);
    else
        layout->addWidget(m_submit);

    // validate() comes first because refresh() shows the error it leaves in m_error and sets the
    // button by it.
    connect(m_amount, &MoneyField::edited, this, [this] {
        validate();
        refresh();
    });
    connect(m_method, &MoneyChoice::picked, this, &CustomerMoneyForm::pickMethod);
    connect(m_cashChoice, &MoneyChoice::picked, this, &CustomerMoneyForm::pickAccount);
    connect(m_bankChoice, &MoneyChoice::picked, this, &CustomerMoneyForm::pickAccount);
    connect(m_submit, &QPushButton::clicked, this, &CustomerMoneyForm::submit);
    // Enter in either field counts as a press only while the button is enabled. submit() tests
    // just the guard and the shown page, so it is the button's state that holds back an amount
    // with an error here.
    for (MoneyField* field : {m_amount, m_description})
        connect(field->edit(), &QLineEdit::returnPressed, this, [this] {
            if (m_submit->isEnabled())
                submit();
        });
}

// The one place that changes m_shown, so that stack page, bottom bar and signal stay in step. A
// repeated value returns early and emits nothing; callers set the failure text before calling.
void CustomerMoneyForm::setShown(Shown shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_stack->setCurrentWidget(shown == Shown::loading ? m_loading
                              : shown == Shown::failed ? static_cast<QWidget*>(m_message)
                                                       : m_formPage);
    if (m_bottom)
        m_bottom->setVisible(shown == Shown::form);
    Q_EMIT shownChanged();
}

// Cash boxes are judged before banks: if they failed, their message shows even while the banks
// still load, but a bank failure stays behind the ring until the cash boxes are in.
void CustomerMoneyForm::listsChanged()
{
    const auto& cash = m_cashWatch->state();
    const auto& banks = m_bankWatch->state();
    // A list fetched again after money moved keeps the form until it is in.
    const bool reloading = m_shown == Shown::form && (cash.isLoading() || banks.isLoading());
    if (!reloading) {
        if (cash.isLoading()) {
            setShown(Shown::loading);
        } else if (cash.hasError()) {
            m_message->setText(C::cashBoxesFailed);
            setShown(Shown::failed);
        } else if (banks.isLoading()) {
            setShown(Shown::loading);
        } else if (banks.hasError()) {
            m_message->setText(C::banksFailed);
            setShown(Shown::failed);
        }
    }
    // Until both lists have data the choices keep their former entries. refresh() still runs, so
    // the button follows the page now shown.
    if (!cash.hasData() || !banks.hasData()) {
        refresh();
        return;
    }
    // Only accounts the setup offers are kept, and chosenBalance() searches these filtered lists,
    // not the fetched ones.
    m_cashBoxes.clear();
    for (const CashBoxRecord& box : cash.value()->data())
        if (m_setup.offered(box.finalBalance))
            m_cashBoxes.append(box);
    m_banks.clear();
    for (const BankAccountRecord& bank : banks.value()->data())
        if (m_setup.offered(bank.finalBalance))
            m_banks.append(bank);

    // A kind without an offered account is left out. With two cash boxes and no bank account, for
    // example, cash is the single entry; with neither, no method can be picked and press() refuses
    // for want of one.
    QList<std::pair<QString, QString>> methods;
    if (!m_cashBoxes.isEmpty())
        methods.append({C::cashMethod, kCash});
    if (!m_banks.isEmpty())
        methods.append({C::bankMethod, kBank});
    // The current choice goes along with the new entries, here and for the accounts below; this
    // method writes none of the three stored values itself.
    m_method->setEntries(methods, m_methodValue);
    QList<std::pair<QString, QString>> entries;
    for (const CashBoxRecord& box : std::as_const(m_cashBoxes))
        entries.append({accountChoiceLabel(box.name, box.finalBalance), box.id});
    m_cashChoice->setEntries(entries, m_cashBoxId);
    entries.clear();
    for (const BankAccountRecord& bank : std::as_const(m_banks))
        entries.append({accountChoiceLabel(bank.name, bank.finalBalance), bank.id});
    m_bankChoice->setEntries(entries, m_bankId);
    setShown(Shown::form);
    // Fresh balances can change whether the amount fits, so it is checked again. An untouched
    // blank field is skipped, or the form would open with an error; one the user has emptied
    // counts as modified and is checked.
    if (m_amount->edit()->isModified() || !m_amount->isBlank())
        validate();
    refresh();
}

// Also called from code, not just by the choice's signal, so it sets the box itself. A method that
// is not among the entries gives index -1, which leaves the box without a selection.
void CustomerMoneyForm::pickMethod(const QString& method)
{
    // A new kind of account: both accounts and the error are cleared.
    m_methodValue = method;
    m_bankId.clear();
    m_cashBoxId.clear();
    m_cashChoice->box()->setCurrentIndex(-1);
    m_bankChoice->box()->setCurrentIndex(-1);
    m_method->box()->setCurrentIndex(m_method->box()->findData(method));
    // The old error may have concerned the former account's balance. The amount is checked again
    // on the next edit, or on picking an account when the cap applies, and press() refuses one
    // below 1 in any case.
    m_error.reset();
    refresh();
}

// The id is taken as belonging to the method picked last, so pickMethod() has to come first: it
// also clears both ids. With no method picked, the id is dropped.
void CustomerMoneyForm::pickAccount(const QString& id)
{
    if (m_methodValue == kBank) {
        m_bankId = id;
        m_bankChoice->box()->setCurrentIndex(m_bankChoice->box()->findData(id));
    } else if (m_methodValue == kCash) {
        m_cashBoxId = id;
        m_cashChoice->box()->setCurrentIndex(m_cashChoice->box()->findData(id));
    }
    // The account affects the amount's error only through the cap, so without one there is nothing
    // to check again.
    if (m_setup.capByAccount)
        validate();
    refresh();
}

// None when no method or account is picked, when the account is no longer among the offered ones,
// or when its balance is unknown. validate() applies no cap then.
std::optional<Decimal> CustomerMoneyForm::chosenBalance() const
{
    if (m_methodValue == kBank) {
        for (const BankAccountRecord& bank : m_banks)
            if (bank.id == m_bankId)
                return bank.finalBalance;
    } else if (m_methodValue == kCash) {
        for (const CashBoxRecord& box : m_cashBoxes)
            if (box.id == m_cashBoxId)
                return box.finalBalance;
    }
    return std::nullopt;
}

// Only sets or clears m_error; callers follow it with refresh() to show the result.
void CustomerMoneyForm::validate()
{
    const Decimal amount = m_amount->amount();
    if (amount <= Decimal()) {
        m_error = MoneyFormTexts::amountInvalid;
        return;
    }
    if (m_setup.capByAccount) {
        // The whole balance may be used: with 500,000 in the account, 500,000 passes and 500,001
        // is refused.
        if (const std::optional<Decimal> balance = chosenBalance(); balance && amount > *balance) {
            m_error = m_methodValue == kBank ? C::overBank : C::overCashBox;
            return;
        }
    }
    m_error.reset();
}

// Derives everything visible from the stored state and checks nothing itself, so it can be called
// after any change, in any number.
void CustomerMoneyForm::refresh()
{
    m_amount->setError(m_error);
    const Decimal amount = m_amount->amount();
    m_cashChoice->setVisible(m_methodValue == kCash);
    m_bankChoice->setVisible(m_methodValue == kBank);
    // The summary needs a positive amount and a method, but not yet an account.
    const bool summary = amount > Decimal() && !m_methodValue.isEmpty();
    if (summary)
        m_summary->setContent(m_setup.summaryHeading,
                              {C::personLine + m_setup.customer.name, m_setup.summaryAmountLine + formatToman(amount),
                               m_setup.summaryMethodLine + (m_methodValue == kCash ? C::cashMethod : C::bankMethod)});
    m_summary->setVisible(summary);
    // Shown only above a positive debt: for a debt of 200,000, an amount of 250,000 warns about
    // 50,000, while 200,000 exactly does not. A debt of zero or less never warns.
    if (m_warning) {
        const Decimal debt = *m_setup.overDebtBase;
        const bool due = debt > Decimal() && amount > debt;
        if (due)
            m_warningText->setText(overDebtWarningText(amount, debt));
        m_warning->setVisible(due);
    }
    m_submit->setBusy(m_guard->isBusy());
    // A missing method or account does not disable the button; press() says which one is missing
    // instead.
    m_submit->setEnabled(!m_error && !m_guard->isBusy() && m_shown == Shown::form);
}

// Names only the excess, so it expects an amount above the debt, as refresh() ensures.
QString CustomerMoneyForm::overDebtWarningText(const Decimal& amount, const Decimal& debt)
{
    return C::overDebtStart + formatToman(amount - debt) + C::overDebtEnd;
}

// For 250,000 against a debt of 200,000 it names both numbers, then the excess of 50,000 after a
// blank line.
QString CustomerMoneyForm::overDebtQuestion(const Decimal& amount, const Decimal& debt)
{
    return C::overDebtQuestion1 + formatToman(amount) + C::overDebtQuestion2 + formatToman(debt) + C::overDebtQuestion3
        + QStringLiteral("\n\n") + C::overDebtQuestion4 + formatToman(amount - debt) + C::overDebtQuestion5;
}

void CustomerMoneyForm::submit()
{
    if (m_guard->isBusy() || m_shown != Shown::form)
        return;
    runDetached(press(QPointer<CustomerMoneyForm>(this)), "[CustomerMoneyForm] press");
}

// Static, with a QPointer, because a member coroutine would go on using a deleted form after a
// wait. The refusals come before begin(), so they can return without releasing the guard.
QCoro::Task<void> CustomerMoneyForm::press(QPointer<CustomerMoneyForm> self)
{
    const CustomerMoneySetup& setup = self->m_setup;
    const Decimal amount = self->m_amount->amount();
    // Stricter than validate(), which accepts anything above zero: 0.5 would pass there but is
    // refused here, since whole tomans are sent.
    if (amount < Decimal::fromInteger(1)) {
        showErrorSnack(snackContext(self), C::amountRefused);
        co_return;
    }
    if (self->m_methodValue.isEmpty()) {
        showErrorSnack(snackContext(self), setup.chooseMethodText);
        co_return;
    }
    if (self->m_methodValue == kBank && self->m_bankId.isEmpty()) {
        showErrorSnack(snackContext(self), C::chooseBank);
        co_return;
    }
    if (self->m_methodValue == kCash && self->m_cashBoxId.isEmpty()) {
        showErrorSnack(snackContext(self), C::chooseCashBox);
        co_return;
    }
    // Taken before the question is asked, so the guard is already held while the user is deciding.
    if (!self->m_guard->begin())
        co_return;
    // The same condition as the warning in refresh(), so the question comes exactly for the
    // amounts that show it.
    if (setup.overDebtBase && *setup.overDebtBase > Decimal() && amount > *setup.overDebtBase) {
        QWidget* context = self.data();
        const QString title = C::overDebtTitle;
        const QString question = overDebtQuestion(amount, *setup.overDebtBase);
        const QString no = MoneyFormTexts::cancel;
        const QString yesLabel = C::overDebtYes;
        const bool yes = co_await confirmRowAction(context, title, question, no, yesLabel, false);
        // The form may have been closed behind the question. The setup reference points into it,
        // so nothing of either may be touched before this test.
        if (!self)
            co_return;
        // A "no" gives the guard back; otherwise the form would stay busy and could not be
        // submitted again.
        if (!yes) {
            self->m_guard->release();
            co_return;
        }
    }
    // The amount is the one read before the question, so what is sent is what the user agreed to.
    CustomerMoneyRequest request;
    request.customerId = self->m_setup.customer.id;
    request.amount = amount.wholePart();
    request.paymentMethod = self->m_methodValue;
    if (!self->m_bankId.isEmpty() && self->m_methodValue == kBank)
        request.bankId = self->m_bankId;
    if (!self->m_cashBoxId.isEmpty() && self->m_methodValue == kCash)
        request.cashBoxId = self->m_cashBoxId;
    request.description = self->m_description->text();
    // The send must not depend on the form, so it gets its own copy of the setup. The container
    // goes as a pointer and has to outlive the send.
    AppContainer* container = &self->m_container;
    const CustomerMoneySetup copy = self->m_setup;
    MoneySendGuard::Send sendNow = [self, container, copy, request] { return send(self, container, copy, request); };
    co_await self->m_guard->proceed(sendNow, false);
}

// The setup and request are taken by value: they live in the coroutine's frame and stay valid when
// the form and the callback that started it are gone.
QCoro::Task<void> CustomerMoneyForm::send(QPointer<CustomerMoneyForm> self, AppContainer* container,
                                          CustomerMoneySetup setup, CustomerMoneyRequest request)
{
    if (!self)
        co_return;
    try {
        const ApiBody body(setup.body(request));
        const QString path = setup.path;
        ApiClient& client = container->read(apiClientProvider);
        co_await self->m_guard->post(client, path, body);
    } catch (...) {
        const MoneyPlaces places = MoneyPlace::customers
            | (request.paymentMethod == kBank ? MoneyPlace::banks : MoneyPlace::cashBoxes);
        // When it is unknown whether the money moved, the report made here replaces the plain
        // failure message, which would wrongly suggest that nothing happened. The places tell it
        // which data the request may have changed.
        if (reportOutcomeUnknown(self, *container, places, std::current_exception()))
            co_return;
        if (self)
            showErrorSnack(snackContext(self), setup.failureText);
        co_return;
    }
    // The customer's balance and the account's changed: every list, history
    // and payments list that shows them fetches again, also when the form
    // has been closed meanwhile.
    refreshAfterMoneyMoved(*container, MoneyPlace::customers
                                           | (request.paymentMethod == kBank ? MoneyPlace::banks : MoneyPlace::cashBoxes));
    if (!self)
        co_return;
    // Only the page shows the done text here; the dialog closes through succeeded().
    if (setup.presentation == CustomerMoneySetup::Presentation::page)
        showSnackMessage(self, setup.doneText);
    Q_EMIT self->succeeded();
    // Reads the coroutine's own copy of the setup, not the form's, after the signal's receivers
    // have run. Without a navigator the page simply stays.
    if (setup.presentation == CustomerMoneySetup::Presentation::page) {
        if (Navigator* navigator = Navigator::of(self))
            navigator->replace(self, QString(RouteName::Customers));
    }
}

CustomerMoneyDialog::CustomerMoneyDialog(AppContainer& container, CustomerMoneySetup setup, QWidget* parent)
    : MoneyDialogFrame(setup.title, 480, parent)
{
    // Set whatever the caller passed, because a form set up as a page would build its own page
    // frame and navigate to the customers afterwards. The title was already read for the base
    // class, before the setup is moved.
    setup.presentation = CustomerMoneySetup::Presentation::dialog;
    m_form = new CustomerMoneyForm(container, std::move(setup), this);
    // 432 wide, which follows from the 480 given to the frame above; change the two together.
    m_form->setFixedWidth(480 - 48);
    body()->addWidget(m_form);
    connect(m_form, &CustomerMoneyForm::succeeded, this, &QDialog::accept);
}
