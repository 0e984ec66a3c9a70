/*
 * Runs one movement of money out of an account, as a dialog's content or a whole page, driven by
 * the AccountMoveSetup it is given. The constructor builds the widgets and, when a destination is
 * needed, watches the bank account list; each change of that list, of the fields or of the guard's
 * busy state ends in refresh(), which works out the errors, the summary and the button again. A
 * press goes through submit() to the coroutine press(), which checks, asks and takes the guard,
 * and then to send(), which posts and refreshes the lists. Both coroutines hold the form by
 * QPointer, because it can be closed while they wait.
 */
#include "money/account_move_form.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/error_text.h"
#include "money/accounts_resource.h"
#include "money/money_form_texts.h"
#include "resources/list_gate.h"
#include "resources/resource_operations.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor kDoneGreen(0x43, 0xA0, 0x47);

QWidget* progressArea(QWidget* parent, int height)
{
    // A height of 0 leaves the size to the layout, as on a page; a dialog passes 200 so that its
    // size is set while loading.
    QWidget* area = centredProgressRing(parent);
    if (height > 0)
        area->setFixedHeight(height);
    return area;
}

} // namespace

// The guard has to exist before build(), which hands it to the outcome notice, and busyChanged is
// connected after build() because refresh() touches the widgets made there.
AccountMoveForm::AccountMoveForm(AppContainer& container, AccountMoveSetup setup, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("accountMoveForm"));
    m_guard = new MoneySendGuard(this);
    build();
    connect(m_guard, &MoneySendGuard::busyChanged, this, [this] { refresh(); });
    if (m_setup.destination != AccountMoveSetup::Destination::none) {
        // The watch is stored before start() is called, since its callback goes through m_banks.
        // The direct call after start() shows the current state without waiting for a first
        // change. A withdrawal has no watch, so m_banks stays null and candidatesChanged() must
        // not run.
        m_banks = std::make_unique<PreloadWatch<BankAccountRecord>>(m_container, bankAccountsProvider,
                                                                    accountChoiceQuery(), this,
                                                                    [this] { candidatesChanged(); });
        m_banks->start();
        candidatesChanged();
    }
    refresh();
}

AccountMoveForm::~AccountMoveForm() = default;

// Puts three layers in one stack: progress, message and form. On a page the submit button sits in
// the bottom bar, outside the stack, so setShown() has to hide that bar itself; in a dialog the
// button is part of the form layer and disappears with it.
void AccountMoveForm::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* stackHolder = nullptr;
    if (isPage()) {
        auto* frame = new MoneyPageFrame(m_setup.title, this);
        outer->addWidget(frame);
        stackHolder = new QWidget(this);
        frame->column()->addWidget(stackHolder);
        frame->column()->addStretch(1);
        m_bottom = frame->bottomBar()->parentWidget();
        m_submit = new MoneySubmitButton(m_setup.submitText, MoneySubmitButton::Tone::green,
                                         m_setup.amountKind == MoneyField::Kind::realAmount ? 52 : 50, this);
        frame->bottomBar()->addWidget(m_submit);
    } else {
        stackHolder = new QWidget(this);
        outer->addWidget(stackHolder);
        m_submit = new MoneySubmitButton(m_setup.submitText, MoneySubmitButton::Tone::green, 46, this);
    }
    m_stack = new QStackedLayout(stackHolder);
    m_loading = progressArea(stackHolder, isPage() ? 0 : 200);
    m_stack->addWidget(m_loading);
    m_message = makePlainLabel(QString(), stackHolder);
    m_message->setObjectName(QStringLiteral("moneyMuted"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    if (isPage())
        m_message->setMinimumHeight(240);
    else
        m_message->setFixedHeight(100);
    m_stack->addWidget(m_message);
    m_formPage = buildForm(stackHolder);
    m_stack->addWidget(m_formPage);
    // Matches the initial m_shown. setShown() returns early for an equal value, so a different
    // start layer here would stay in place.
    m_stack->setCurrentWidget(m_formPage);
    // The button was created before the form layer existed; adding it now moves it into that
    // layer, below the outcome notice.
    if (!isPage())
        m_formPage->layout()->addWidget(m_submit);

    connect(m_submit, &QPushButton::clicked, this, &AccountMoveForm::submit);
    connect(m_amount, &MoneyField::edited, this, &AccountMoveForm::amountEdited);
    for (MoneyField* field : {m_amount, m_description})
        connect(field->edit(), &QLineEdit::returnPressed, this, [this] {
            // Return does not pass through the button, so its enabled state is tested here to give
            // both ways the same conditions.
            if (m_submit->isEnabled())
                submit();
        });
}

// Creates the fields first, then lays them out flat for a dialog or in cards for a page. The
// destination widgets stay null where they do not apply: the drop-down for a withdrawal, the
// message in any dialog, the ring and retry button everywhere but on a deposit page.
QWidget* AccountMoveForm::buildForm(QWidget* parent)
{
    auto* form = new QWidget(parent);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    const bool hasDestination = m_setup.destination != AccountMoveSetup::Destination::none;
    m_amount = new MoneyField(m_setup.amountKind, m_setup.amountLabel, m_setup.amountHint, form);
    m_amount->setObjectName(QStringLiteral("moneyAmount"));
    m_description = new MoneyField(MoneyField::Kind::text, MoneyFormTexts::descriptionLabel, {}, form);
    m_description->setObjectName(QStringLiteral("moneyDescription"));
    m_summary = new MoneySummaryBox(form);
    m_summary->hide();
    if (hasDestination) {
        m_destinationChoice = new MoneyChoice(m_setup.destinationLabel, form);
        connect(m_destinationChoice, &MoneyChoice::picked, this, [this](const QString& id) {
            m_destinationId = id;
            refresh();
        });
    }

    if (!isPage()) {
        layout->addWidget(makeBoldLabel(m_setup.sourceName, form));
        layout->addWidget(makeBalanceLine(m_setup.balance, form));
        if (m_destinationChoice)
            layout->addWidget(m_destinationChoice);
        layout->addWidget(m_amount);
        layout->addWidget(m_description);
        layout->addWidget(m_summary);
        layout->addWidget(makeOutcomeNotice(m_guard, form));
        return form;
    }

    // Page: the source card, the destination card, the amount card.
    QFrame* source = makeMoneyCard(form, m_setup.sourceNameAsCardTitle ? m_setup.sourceName : QString());
    if (!m_setup.sourceNameAsCardTitle)
        source->layout()->addWidget(makeBoldLabel(m_setup.sourceName, source));
    source->layout()->addWidget(makeBalanceLine(m_setup.balance, source));
    layout->addWidget(source);
    if (hasDestination) {
        QFrame* destination = makeMoneyCard(form, m_setup.destinationLabel);
        destination->setObjectName(QStringLiteral("moneyDestinationCard"));
        m_destinationMessage = makePlainLabel(QString(), destination);
        m_destinationMessage->setObjectName(m_setup.noDestinationIsError ? QStringLiteral("moneyDanger")
                                                                        : QStringLiteral("moneyMuted"));
        m_destinationMessage->setWordWrap(true);
        m_destinationMessage->hide();
        destination->layout()->addWidget(m_destinationMessage);
        // Only the deposit page shows loading and failure inside the destination card, with the
        // rest of the form still visible. The other forms with a destination swap the whole stack
        // layer instead.
        if (m_setup.destination == AccountMoveSetup::Destination::deposit) {
            m_destinationLoading = new ProgressRing(22, destination);
            destination->layout()->addWidget(m_destinationLoading);
            m_retry = new QPushButton(MoneyFormTexts::retry, destination);
            m_retry->setProperty("variant", QStringLiteral("text"));
            m_retry->setAccessibleName(MoneyFormTexts::retry);
            m_retry->hide();
            destination->layout()->addWidget(m_retry);
            connect(m_retry, &QPushButton::clicked, this, [this] {
                // Uses the same provider and query as the watch in the constructor; with a
                // different query the retry would not concern the list shown here.
                m_container.invalidate(bankAccountsProvider, accountChoiceQuery());
            });
        }
        destination->layout()->addWidget(m_destinationChoice);
        layout->addWidget(destination);
    }
    QFrame* amountCard = makeMoneyCard(form, m_setup.amountCardTitle);
    amountCard->layout()->addWidget(m_amount);
    amountCard->layout()->addWidget(m_description);
    amountCard->layout()->addWidget(m_summary);
    amountCard->layout()->addWidget(makeOutcomeNotice(m_guard, amountCard));
    layout->addWidget(amountCard);
    return form;
}

// Switches the layer and signals real changes only, so callers may repeat a state freely.
void AccountMoveForm::setShown(Shown shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_stack->setCurrentWidget(shown == Shown::loading ? m_loading : shown == Shown::failed ? static_cast<QWidget*>(m_message)
                                                                                            : m_formPage);
    if (m_bottom)
        m_bottom->setVisible(shown == Shown::form);
    Q_EMIT shownChanged();
}

// Brings the form in line with the watched bank list: first the loading or failed display, then
// the candidates and the preselection, then the page's destination card. It may run many times, so
// a destination already chosen is not replaced.
void AccountMoveForm::candidatesChanged()
{
    const auto& state = m_banks->state();
    const bool inCard = isPage() && m_setup.destination == AccountMoveSetup::Destination::deposit;
    const bool loaded = state.hasData();
    // A list fetched again after a change elsewhere keeps the form as it is
    // until the new answer is in.
    const bool keep = !loaded && !m_candidates.isEmpty() && state.isLoading();
    if (!inCard && !keep) {
        if (state.isLoading())
            setShown(Shown::loading);
        else if (state.hasError()) {
            m_message->setText(MoneyFormTexts::errorPrefix + state.errorMessage());
            setShown(Shown::failed);
        }
    }
    if (inCard && !keep) {
        m_destinationLoading->setVisible(state.isLoading());
        m_retry->setVisible(state.hasError());
        if (state.hasError()) {
            m_destinationMessage->setObjectName(QStringLiteral("moneyMuted"));
            m_destinationMessage->setText(MoneyFormTexts::banksLoadFailed);
        }
    }
    if (loaded) {
        m_candidates.clear();
        // A transfer leaves out its own source: with accounts A, B and C and source A, the
        // candidates are B and C, and B is preselected. A deposit keeps the whole list.
        for (const BankAccountRecord& account : state.value()->data())
            if (m_setup.destination != AccountMoveSetup::Destination::transfer || account.id != m_setup.sourceId)
                m_candidates.append(account);
        // Preselects only while nothing is chosen, so a list fetched again does not override the
        // user's pick. On a deposit page one candidate is chosen, two or more leave the choice
        // open; a deposit dialog never preselects.
        if (m_destinationId.isEmpty()) {
            if (m_setup.destination == AccountMoveSetup::Destination::transfer && !m_candidates.isEmpty())
                m_destinationId = m_candidates.first().id;
            if (inCard && m_candidates.size() == 1)
                m_destinationId = m_candidates.first().id;
        }
        QList<std::pair<QString, QString>> entries;
        for (const BankAccountRecord& account : std::as_const(m_candidates))
            entries.append({account.name, account.id});
        m_destinationChoice->setEntries(entries, m_destinationId);
        setShown(Shown::form);
    }
    // Dialogs have no destination message, so this part must stay limited to pages.
    if (isPage()) {
        const bool none = loaded && m_candidates.isEmpty();
        if (loaded) {
            // Sets the name again because a failed load may have changed it to the muted one.
            m_destinationMessage->setObjectName(m_setup.noDestinationIsError ? QStringLiteral("moneyDanger")
                                                                            : QStringLiteral("moneyMuted"));
            m_destinationMessage->setText(m_setup.noDestinationText);
        }
        // A style sheet rule that selects by object name is not applied again when the name
        // changes; unpolish and polish make the style look at the widget anew.
        m_destinationMessage->style()->unpolish(m_destinationMessage);
        m_destinationMessage->style()->polish(m_destinationMessage);
        m_destinationMessage->setVisible(none || (inCard && state.hasError()));
        m_destinationChoice->setVisible(loaded && !none);
        if (inCard && loaded) {
            m_destinationLoading->hide();
            m_retry->hide();
        }
    }
    refresh();
}

// The error as it follows from the field's present content. Blank is tested before zero, so an
// untouched or emptied field shows no error, while a typed 0 does.
std::optional<QString> AccountMoveForm::computedError() const
{
    const Decimal amount = m_amount->amount();
    if (m_amount->isBlank())
        return std::nullopt;
    if (amount <= Decimal())
        return MoneyFormTexts::amountInvalid;
    return capError(amount);
}

std::optional<QString> AccountMoveForm::capError(const Decimal& amount) const
{
    // An unknown balance caps nothing: every amount is refused.
    if (!m_setup.balance)
        return MoneyFormTexts::balanceUnknown;
    // The full balance may be moved: with a balance of 500, an amount of 500 passes and 501 gives
    // the over-balance text.
    if (amount > *m_setup.balance)
        return m_setup.overBalanceText;
    return std::nullopt;
}

// A whole-amount form shows the error stored at the last edit, so it starts without one but
// complains once the field has been emptied. The other kind computes it afresh and stays silent on
// a blank field.
std::optional<QString> AccountMoveForm::amountError() const
{
    return wholeForm() ? m_storedError : computedError();
}

void AccountMoveForm::amountEdited()
{
    if (wholeForm()) {
        // Set on every change the user makes; an emptied field reads 0.
        const Decimal amount = m_amount->amount();
        if (amount <= Decimal())
            m_storedError = MoneyFormTexts::amountInvalid;
        else
            m_storedError = capError(amount);
    }
    refresh();
}

// Also serves as the test for a valid destination: an id that is no longer among the candidates
// gives an empty name, which refresh() and press() treat as nothing chosen.
QString AccountMoveForm::destinationName() const
{
    for (const BankAccountRecord& account : m_candidates)
        if (account.id == m_destinationId)
            return account.name;
    return {};
}

// Derives the whole display from the current state and keeps none of its own, so it can be called
// after any change. It must follow each change to the amount, destination, busy state or shown
// layer.
void AccountMoveForm::refresh()
{
    const std::optional<QString> error = amountError();
    m_amount->setError(error);
    const Decimal amount = m_amount->amount();
    const bool hasDestination = m_setup.destination != AccountMoveSetup::Destination::none;
    const bool destinationSet = !hasDestination || !destinationName().isEmpty();
    const bool busy = m_guard->isBusy();

    // A whole-amount form shows the summary from 1 upwards, even when the amount exceeds the
    // balance. The other kind shows it for any positive amount without an error, so 0.5 is enough
    // there.
    bool summary = amount >= Decimal::fromInteger(1) && destinationSet;
    if (!wholeForm())
        summary = amount > Decimal() && !error && destinationSet;
    if (summary)
        m_summary->setContent(m_setup.summaryHeading, m_setup.summaryLines(destinationName(), amount));
    m_summary->setVisible(summary);

    // In a dialog, no error and no running request are enough: a blank amount or missing
    // destination leaves the button enabled, and press() answers with a message. A page also
    // demands a positive amount and a destination.
    bool enabled = !error && !busy;
    if (isPage()) {
        if (wholeForm())
            enabled = enabled && amount > Decimal() && destinationSet;
        else
            enabled = !busy && destinationSet && amount > Decimal() && !capError(amount);
    }
    m_submit->setBusy(busy);
    m_submit->setEnabled(enabled && m_shown == Shown::form);
}

void AccountMoveForm::submit()
{
    // submit() is public and can be called while the button is disabled, so the state is tested
    // here too.
    if (m_guard->isBusy() || m_shown != Shown::form)
        return;
    runDetached(press(QPointer<AccountMoveForm>(this)), "[AccountMoveForm] press");
}

// Checks, asks for confirmation if the setup wants it, then hands the request to the guard. The
// checks come before begin(), so their early returns have nothing to release; after begin(), a
// refusal has to release the guard.
QCoro::Task<void> AccountMoveForm::press(QPointer<AccountMoveForm> self)
{
    // A reference into the form: after a co_await it may be used only once self has been tested.
    const AccountMoveSetup& setup = self->m_setup;
    const Decimal amount = self->m_amount->amount();
    const bool hasDestination = setup.destination != AccountMoveSetup::Destination::none;
    const QString destinationId = self->destinationName().isEmpty() ? QString() : self->m_destinationId;
    if (hasDestination && destinationId.isEmpty()) {
        showErrorSnack(snackContext(self), setup.chooseDestinationText);
        co_return;
    }
    if (!setup.balance) {
        showErrorSnack(snackContext(self), MoneyFormTexts::balanceUnknown);
        co_return;
    }
    // Stricter than the button, which on a real-amount page accepts anything above 0: an amount of
    // 0.5 gets this far and is refused here.
    if (amount < Decimal::fromInteger(1) || amount > *setup.balance) {
        showErrorSnack(snackContext(self), setup.amountRefusedText);
        co_return;
    }
    // Taken before the question is asked, so a second press while the question is open does not
    // start another movement.
    if (!self->m_guard->begin())
        co_return;
    if (!setup.confirmTitle.isEmpty()) {
        QWidget* context = self.data();
        const QString title = setup.confirmTitle;
        const QString question = setup.confirmText(self->destinationName(), amount);
        const QString no = MoneyFormTexts::cancel;
        const QString yesLabel = setup.confirmYes;
        const bool yes = co_await confirmRowAction(context, title, question, no, yesLabel, false);
        // The form can be destroyed while the question is open; its guard is a child and goes with
        // it, so there is nothing to release.
        if (!self)
            co_return;
        if (!yes) {
            self->m_guard->release();
            co_return;
        }
    }
    // Destination, amount and setup are fixed as copies at this point, so what was checked and
    // confirmed is what gets sent, even if the fields change while the guard waits. Only the
    // description is read later.
    const QPointer<AppContainer> container(&self->m_container);
    const AccountMoveSetup copy = self->m_setup;
    MoneySendGuard::Send sendNow = [self, container, copy, destinationId, amount] {
        // The description as it reads when the request leaves.
        const QString description = self ? self->m_description->text() : QString();
        return send(self, container, copy, destinationId, amount, description);
    };
    co_await self->m_guard->proceed(sendNow, setup.checkConnectivity);
}

// Static and with parameters by value, so the coroutine owns what it needs after the form is gone.
// Both pointers have to be tested again after the await before they are used.
QCoro::Task<void> AccountMoveForm::send(QPointer<AccountMoveForm> self, QPointer<AppContainer> container, AccountMoveSetup setup,
                                        QString destinationId, Decimal amount, QString description)
{
    if (!self || !container)
        co_return;
    try {
        const ApiBody body(setup.body(destinationId, amount, description));
        const QString path = setup.path;
        ApiClient& client = container->read(apiClientProvider);
        co_await self->m_guard->post(client, path, body);
    } catch (...) {
        // The program's state may be gone meanwhile (signed out, ending).
        if (!container)
            co_return;
        // Comes before the failure text: when it returns true the outcome has been reported there,
        // and a plain failure message must not follow. It is given the container, not the form, as
        // its firm ground, since self may be null by now.
        if (reportOutcomeUnknown(self, *container, setup.places, std::current_exception()))
            co_return;
        if (self)
            showErrorSnack(snackContext(self), setup.failureWithServerMessage ? serverErrorText(std::current_exception(), setup.failureText)
                                                               : setup.failureText);
        co_return;
    }
    // The money moved: every list and history that shows these balances
    // fetches again, also when the form has been closed meanwhile.
    if (!container)
        co_return;
    refreshAfterMoneyMoved(*container, setup.places);
    if (!self)
        co_return;
    // A page announces its success itself; a dialog leaves that to whoever listens to succeeded().
    if (setup.presentation == AccountMoveSetup::Presentation::page) {
        if (setup.greenDone)
            showColoredSnack(self, setup.doneText, kDoneGreen);
        else
            showSnackMessage(self, setup.doneText);
    }
    Q_EMIT self->succeeded();
    // Reads the coroutine's own copy of the setup, as a slot on succeeded() may have closed the
    // form. Without a list route the page stays where it is.
    if (setup.presentation == AccountMoveSetup::Presentation::page && !setup.listRoute.isEmpty()) {
        if (Navigator* navigator = Navigator::of(self))
            navigator->replace(self, setup.listRoute);
    }
}

// The presentation is forced to dialog before the form is made, because the form's constructor
// already lays itself out by it. The setup is moved into the form, so the width is read back from
// there: 480 gives a form 432 wide. Success accepts the dialog.
AccountMoveDialog::AccountMoveDialog(AppContainer& container, AccountMoveSetup setup, QWidget* parent)
    : MoneyDialogFrame(setup.title, setup.dialogWidth, parent)
{
    setup.presentation = AccountMoveSetup::Presentation::dialog;
    m_form = new AccountMoveForm(container, std::move(setup), this);
    m_form->setFixedWidth(m_form->setup().dialogWidth - 48);
    body()->addWidget(m_form);
    connect(m_form, &AccountMoveForm::succeeded, this, &QDialog::accept);
}
