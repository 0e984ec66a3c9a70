/*
 * Builds the one-time-code page, where the number goes from the field to a trimmed holder in the
 * app container and, normalised, to the shared notifier. sendCode checks the field, waits for a
 * connection and starts the request without awaiting it; the notifier's state then drives render
 * and onTransition. Errors stay hidden until the user has typed or pressed send. The number is
 * normalised on leaving the holder, both for the request and for the code page.
 */
#include "shell/signin/phone_login_screen.h"

#include "core/async/detached.h"
#include "widgets/feedback/feedback.h"
#include "core/i18n/app_localizations.h"
#include "widgets/nav/navigator.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/common/busy_button.h"
#include "shell/signin/digits_validator.h"
#include "shell/signin/login_notifiers.h"
#include "shell/signin/phone_validation.h"
#include "shell/signin/signin_field.h"
#include "shell/signin/signin_routes.h"
#include "shell/signin/signin_texts.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PhoneLoginScreen::PhoneLoginScreen(QWidget* parent)
    : SigninPage(parent), m_notifier(&AppContainer::instance().read(otpLoginProvider))
{
    setObjectName(QStringLiteral("PhoneLoginScreen"));
    m_intro = new QLabel(this);
    m_intro->setObjectName(QStringLiteral("registerSubtitle"));
    m_intro->setAlignment(Qt::AlignCenter);
    m_intro->setWordWrap(true);
    m_intro->setProperty("role", QStringLiteral("signinIntro"));
    body()->addWidget(m_intro);

    m_phone = new SigninField(SigninField::Prefix::box, SigninTexts::countryPrefix, this);
    m_phone->setObjectName(QStringLiteral("phoneField"));
    auto* edit = m_phone->lineEdit();
    edit->setObjectName(QStringLiteral("phoneInput"));
    edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    edit->setValidator(new DigitsValidator(10, edit));
    body()->addWidget(m_phone);
    setFirstFocus(edit);

    m_send = new BusyButton(this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    body()->addWidget(m_send);
    m_passwordLink = addLink(QStringLiteral("passwordLink"));

    // The field starts empty, and so does what it writes.
    AppContainer::instance().read(otpLoginPhoneProvider).set(QString());
    // textEdited comes from the user's typing and not from setText, so a change made by code alone
    // brings up no error.
    connect(edit, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        AppContainer::instance().read(otpLoginPhoneProvider).set(text.trimmed());
        if (m_edited)
            showError();
    });
    connect(edit, &QLineEdit::returnPressed, this, &PhoneLoginScreen::send);
    connect(m_send, &QPushButton::clicked, this, &PhoneLoginScreen::send);
    connect(m_passwordLink, &QPushButton::clicked, this, [this] {
        if (auto* navigator = Navigator::of(this))
            navigator->pushNamed(SigninRoutes::loginWithPassword);
    });

    listenTransitions(m_notifier, this,
                      [this](const AsyncText& previous, const AsyncText& next) { onTransition(previous, next); });
    connect(m_notifier, &Notifier::changed, this, &PhoneLoginScreen::render);
    render();
    followTranslations();
}

void PhoneLoginScreen::retranslate()
{
    const auto& t = translations();
    headerSubtitle()->setText(t.translate("app_subtitle"));
    headerTitle()->setText(t.translate("app_title"));
    m_intro->setText(t.translate("register_subtitle"));
    m_phone->setHint(t.translate("phone_hint"));
    m_send->setLabel(t.translate("send_button"));
    m_passwordLink->setText(t.translate("login_with_password_link"));
    // The error can be there without any typing, after Enter or send on an untouched field; both
    // cases need the text again in the new language.
    if (m_edited || m_phone->error())
        showError();
}

// Sets or clears: a valid number yields no text, which removes the error. sendCode then reads the
// field's error as the result of the check.
void PhoneLoginScreen::showError()
{
    m_phone->setError(phoneValidationText(validatePhone(m_phone->lineEdit()->text()), translations()));
}

void PhoneLoginScreen::render()
{
    const bool loading = m_notifier->state().isLoading();
    m_send->setBusy(loading);
    m_send->setEnabled(!loading);
}

void PhoneLoginScreen::send()
{
    runDetached(sendCode(), "[PhoneLoginScreen] send");
}

QCoro::Task<void> PhoneLoginScreen::sendCode()
{
    // Enter still gets here while the button is disabled, so a running request is turned away by
    // this test.
    if (m_notifier->state().isLoading())
        co_return;
    showError();
    if (m_phone->error())
        co_return;
    // The page can be destroyed during the wait, so self is tested before its members are used
    // again.
    const QPointer<PhoneLoginScreen> self(this);
    const bool online = co_await ensureConnected(this);
    if (!online || !self)
        co_return;
    // The field holds the number without its leading 0, so "9120000000" leaves as "09120000000".
    const QString phone = normalizePhone(AppContainer::instance().read(otpLoginPhoneProvider).state());
    // The outcome arrives through the state listener.
    runDetached(m_notifier->requestLoginCode(phone), "[OtpLoginNotifier] requestLoginCode");
}

void PhoneLoginScreen::onTransition(const AsyncText& previous, const AsyncText& next)
{
    if (next.hasError()) {
        showErrorSnack(this, next.errorMessage());
        return;
    }
    // Only loading followed by data opens the code page; data that was already there when the page
    // was opened does not.
    if (previous.isLoading() && next.hasData()) {
        const QString phone = normalizePhone(AppContainer::instance().read(otpLoginPhoneProvider).state());
        if (auto* navigator = Navigator::of(this))
            navigator->pushNamed(SigninRoutes::verifyLoginOtp, phone);
    }
}
