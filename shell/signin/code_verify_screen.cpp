/*
 * Connects the code boxes, the countdown and the verify notifier on one page. Input and notifier
 * changes lead to `render()`, which derives the buttons' state afresh from those three. Confirm
 * and resend only start a request; the outcome comes back through the listeners set up in the
 * constructor, which show errors or open the next page.
 */
#include "shell/signin/code_verify_screen.h"

#include "core/async/detached.h"
#include "widgets/feedback/feedback.h"
#include "core/i18n/app_localizations.h"
#include "widgets/nav/navigator.h"
#include "widgets/common/busy_button.h"
#include "shell/signin/code_boxes.h"
#include "shell/signin/code_verify_notifier.h"
#include "shell/signin/resend_countdown.h"
#include "shell/signin/signin_routes.h"
#include "shell/signin/signin_texts.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The variant picks the notifier once, and from then on the page works through the base class. The
// cast gives both branches of the choice a common pointer type. The tick source is moved into the
// countdown, which owns it from here.
CodeVerifyScreen::CodeVerifyScreen(Variant variant, std::unique_ptr<TickSource> ticks, QWidget* parent)
    : SigninPage(parent), m_variant(variant),
      m_notifier(variant == Variant::login
                     ? static_cast<CodeVerifyNotifier*>(&AppContainer::instance().read(loginVerifyProvider))
                     : &AppContainer::instance().read(registerVerifyProvider)),
      m_countdown(new ResendCountdown(std::move(ticks), this))
{
    setObjectName(variant == Variant::login ? QStringLiteral("CodeVerifyScreenLogin")
                                            : QStringLiteral("CodeVerifyScreenRegistration"));

    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("enterCode"));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    m_prompt->setProperty("role", QStringLiteral("signinIntro"));
    body()->addWidget(m_prompt);

    // Only registration lets Backspace step back into the previous box.
    m_boxes = new CodeBoxes(variant == Variant::registration, this);
    body()->addWidget(m_boxes);
    setFirstFocus(m_boxes->box(0));

    m_manualHint = addNote(QStringLiteral("manualEntryHint"));
    m_manualHint->setText(SigninTexts::manualEntryHint);

    m_confirm = new BusyButton(this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    body()->addWidget(m_confirm);

    m_resend = addLink(QStringLiteral("resendButton"));
    m_changePhone = addLink(QStringLiteral("changePhoneLink"));

    connect(m_boxes, &CodeBoxes::codeChanged, this, &CodeVerifyScreen::render);
    connect(m_confirm, &QPushButton::clicked, this, &CodeVerifyScreen::confirm);
    connect(m_boxes, &CodeBoxes::submitted, this, &CodeVerifyScreen::confirm);
    connect(m_resend, &QPushButton::clicked, this, &CodeVerifyScreen::resend);
    // The navigator is looked up at the click, when the page sits inside it, rather than stored at
    // construction.
    connect(m_changePhone, &QPushButton::clicked, this, [this] {
        if (auto* navigator = Navigator::of(this))
            navigator->pop();
    });
    connect(m_countdown, &ResendCountdown::changed, this, &CodeVerifyScreen::render);

    // Only what happens from now on counts: an earlier visit's outcome is not replayed.
    listenTransitions(m_notifier, this,
                      [this](const AsyncText& previous, const AsyncText& next) { onVerifyTransition(previous, next); });
    // The transition listener handles one-off effects such as messages and navigation, while this
    // connection only redraws, so it can run any number of times.
    connect(m_notifier, &Notifier::changed, this, &CodeVerifyScreen::render);
    // A resend that succeeds stays silent; only its failure is shown.
    listenTransitions(m_notifier->resendState(), this, [this](const AsyncText&, const AsyncText& next) {
        if (next.hasError())
            showErrorSnack(this, next.errorMessage());
    });

    m_countdown->restart();
    followTranslations();
}

void CodeVerifyScreen::retranslate()
{
    const auto& t = translations();
    headerSubtitle()->setText(t.translate("app_subtitle"));
    headerTitle()->setText(t.translate("app_title"));
    m_prompt->setText(t.translate("enter_verification_code"));
    // Each box says what it takes and which digit it is.
    for (int i = 0; i < CodeBoxes::boxCount; ++i)
        m_boxes->box(i)->setAccessibleName(QStringLiteral("%1 %2").arg(m_prompt->text()).arg(i + 1));
    m_confirm->setLabel(t.translate("confirm"));
    m_changePhone->setText(t.translate("change_phone"));
    // The confirm label and resend text depend on state as well as language, so they are refreshed
    // here too.
    render();
}

QString CodeVerifyScreen::phone() const
{
    const auto* navigator = Navigator::of(this);
    const auto settings = navigator ? navigator->settingsOf(this) : std::nullopt;
    // An empty result covers both a missing navigator and missing route settings, so callers need
    // a single test.
    return settings ? settings->argument.toString() : QString();
}

void CodeVerifyScreen::render()
{
    const bool loading = m_notifier->state().isLoading();
    m_confirm->setBusy(loading);
    // The button is disabled here as well, since being busy does not do that by itself.
    m_confirm->setEnabled(m_boxes->isComplete() && !loading);
    // Depends on the countdown alone, so a resend stays possible while a verification is running.
    m_resend->setEnabled(m_countdown->canResend());
    m_resend->setText(m_countdown->canResend() ? SigninTexts::resendCode
                                               : SigninTexts::resendCountdown(m_countdown->remainingSeconds()));
}

void CodeVerifyScreen::confirm()
{
    // Enter in a box gets here without passing the button, so its disabled state is no protection:
    // four digits and Enter must stop at this check, and a second Enter must not start a second
    // request.
    if (!m_boxes->isComplete() || m_notifier->state().isLoading())
        return;
    const QString number = phone();
    if (number.isEmpty()) {
        showErrorSnack(this, SigninTexts::invalidPhoneArgument);
        return;
    }
    // The outcome arrives through the listener.
    runDetached(m_notifier->verify(m_boxes->code(), number), "[CodeVerifyNotifier] verify");
}

void CodeVerifyScreen::resend()
{
    // Repeats the button's condition because the method is public and can be called without a
    // click.
    if (!m_countdown->canResend())
        return;
    const QString number = phone();
    if (number.isEmpty()) {
        showErrorSnack(this, SigninTexts::invalidPhoneArgument);
        return;
    }
    runDetached(m_notifier->resend(number), "[CodeVerifyNotifier] resend");
    // Restarts as soon as the request is under way, not when it is answered, so a second click
    // meets a running countdown. A failed resend therefore also waits for the full countdown.
    m_countdown->restart();
}

void CodeVerifyScreen::onVerifyTransition(const AsyncText& previous, const AsyncText& next)
{
    // Errors are shown whatever the previous state was; a rejected code leaves the page and its
    // boxes as they are.
    if (next.hasError()) {
        showErrorSnack(this, next.errorMessage());
        return;
    }
    // Only loading followed by data counts as a fresh success. Data arriving from another state,
    // or the step into loading, must not navigate.
    if (!previous.isLoading() || !next.hasData())
        return;
    auto* navigator = Navigator::of(this);
    if (m_variant == Variant::login) {
        // Replacing instead of pushing takes this page out of the history, so going back does not
        // return to a used code.
        if (navigator)
            navigator->replace(this, SigninRoutes::dashboard);
        return;
    }
    // The message stays on screen over the next page.
    showColoredSnack(this, translations().translate("verify_success"), Theme::colors().success);
    if (navigator)
        navigator->replace(this, SigninRoutes::completeProfile);
}
