/*
 * Builds the phone-and-password page and carries a login from the button press to the workspace.
 * Typing writes the trimmed phone into a holder in the app container; the password stays in its
 * field. signIn checks both fields, waits for a connection, and hands the values to the shared
 * notifier without waiting for its answer. The answer comes back as state changes: render follows
 * the loading flag on the button, and onTransition shows the message and moves on. The submitted
 * flag lives in the container, so it outlasts the page.
 */
#include "shell/signin/password_login_screen.h"

#include "core/async/detached.h"
#include "widgets/feedback/feedback.h"
#include "core/i18n/app_localizations.h"
#include "widgets/nav/navigator.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/common/busy_button.h"
#include "shell/signin/digits_validator.h"
#include "shell/signin/login_notifiers.h"
#include "shell/signin/signin_field.h"
#include "shell/signin/signin_icons.h"
#include "shell/signin/signin_routes.h"
#include "shell/signin/signin_texts.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
bool submitted()
{
    return AppContainer::instance().read(passwordLoginSubmittedProvider).state();
}
} // namespace

// The widgets come first, then the signals, then the first render; followTranslations stands last
// because retranslate touches the widgets made here.
PasswordLoginScreen::PasswordLoginScreen(QWidget* parent)
    : SigninPage(parent), m_notifier(&AppContainer::instance().read(passwordLoginProvider))
{
    setObjectName(QStringLiteral("PasswordLoginScreen"));
    m_intro = new QLabel(this);
    m_intro->setObjectName(QStringLiteral("loginSubtitle"));
    m_intro->setAlignment(Qt::AlignCenter);
    m_intro->setWordWrap(true);
    m_intro->setProperty("role", QStringLiteral("signinIntro"));
    body()->addWidget(m_intro);

    m_phone = new SigninField(SigninField::Prefix::none, {}, this);
    m_phone->setObjectName(QStringLiteral("phoneField"));
    m_phone->lineEdit()->setObjectName(QStringLiteral("phoneInput"));
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->lineEdit()->setValidator(new DigitsValidator(11, m_phone->lineEdit()));
    body()->addWidget(m_phone);
    setFirstFocus(m_phone->lineEdit());

    m_password = new SigninField(SigninField::Prefix::none, {}, this);
    m_password->setObjectName(QStringLiteral("passwordField"));
    auto* password = m_password->lineEdit();
    password->setObjectName(QStringLiteral("passwordInput"));
    password->setEchoMode(QLineEdit::Password);
    m_reveal = password->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_reveal->setObjectName(QStringLiteral("revealPassword"));
    body()->addWidget(m_password);

    m_login = new BusyButton(this);
    m_login->setObjectName(QStringLiteral("loginButton"));
    body()->addSpacing(4);
    body()->addWidget(m_login);

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addStretch(1);
    m_noAccount = new QLabel(this);
    m_noAccount->setObjectName(QStringLiteral("noAccount"));
    row->addWidget(m_noAccount);
    m_registerLink = addLink(QStringLiteral("registerLink"), row);
    row->addStretch(1);
    body()->addLayout(row);
    m_otpLink = addLink(QStringLiteral("otpLink"));
    m_otpLink->setText(SigninTexts::otpLoginLink);

    // The field starts empty, and so does what it writes.
    AppContainer::instance().read(passwordLoginPhoneProvider).set(QString());
    // Runs for every change of the text, by typing or by code, so the holder that signIn reads
    // stays in step with the field.
    connect(m_phone->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        AppContainer::instance().read(passwordLoginPhoneProvider).set(text.trimmed());
        if (submitted())
            validate();
    });
    connect(password, &QLineEdit::textChanged, this, [this] {
        if (submitted())
            validate();
    });
    connect(m_reveal, &QAction::triggered, this, [this] { setObscure(!m_obscure); });
    // Enter reaches login even while the button is disabled, which is why signIn tests the loading
    // state itself.
    connect(password, &QLineEdit::returnPressed, this, &PasswordLoginScreen::login);
    connect(m_login, &QPushButton::clicked, this, &PasswordLoginScreen::login);
    connect(m_registerLink, &QPushButton::clicked, this, [this] {
        if (auto* navigator = Navigator::of(this))
            navigator->pushNamed(SigninRoutes::phone);
    });
    connect(m_otpLink, &QPushButton::clicked, this, [this] {
        if (auto* navigator = Navigator::of(this))
            navigator->pushNamed(SigninRoutes::loginOtp);
    });

    // Two subscriptions with different jobs: this one gets the state before and after, which
    // onTransition needs to recognise a finished request; the changed signal only redraws the
    // button.
    listenTransitions(m_notifier, this,
                      [this](const AsyncText& previous, const AsyncText& next) { onTransition(previous, next); });
    connect(m_notifier, &Notifier::changed, this, &PasswordLoginScreen::render);
    // m_obscure is already true, but the reveal action was made with an empty icon and gets its
    // first one here.
    setObscure(true);
    render();
    followTranslations();
}

// An error under a field is stored as finished text, so validate has to run again to put it in the
// new language.
void PasswordLoginScreen::retranslate()
{
    const auto& t = translations();
    headerSubtitle()->setText(t.translate("app_subtitle"));
    headerTitle()->setText(t.translate("login_title"));
    m_intro->setText(t.translate("login_subtitle"));
    m_phone->setCaption(t.translate("phone_label"));
    m_phone->setHint(t.translate("phone_hint"));
    m_password->setCaption(t.translate("password_label"));
    m_password->setHint(t.translate("password_hint"));
    m_login->setLabel(t.translate("login_button"));
    m_noAccount->setText(t.translate("no_account"));
    m_registerLink->setText(t.translate("register"));
    // Once the login button has been pressed (on this visit or an earlier one)
    // the fields are checked all the time.
    if (submitted())
        validate();
}

// Only emptiness counts as an error: a phone of "912" or a password of one space passes and is
// left to the server. Both fields are set before returning, so both errors show at once and a
// corrected field loses its own.
bool PasswordLoginScreen::validate()
{
    const auto& t = translations();
    const bool phoneOk = !m_phone->lineEdit()->text().isEmpty();
    const bool passwordOk = !m_password->lineEdit()->text().isEmpty();
    m_phone->setError(phoneOk ? std::nullopt : std::optional<QString>(t.translate("invalid_phone")));
    m_password->setError(passwordOk ? std::nullopt : std::optional<QString>(t.translate("invalid_password")));
    return phoneOk && passwordOk;
}

// Keeps the flag, the echo mode and the icon in step; the reveal action toggles from the flag, so
// the three must change together.
void PasswordLoginScreen::setObscure(bool obscure)
{
    m_obscure = obscure;
    m_password->lineEdit()->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
    m_reveal->setIcon(SigninIcons::eye(Theme::colors().onSurfaceVariant, obscure));
}

// The constructor calls this too, so a page opened while the shared notifier is still loading
// starts with a busy button.
void PasswordLoginScreen::render()
{
    const bool loading = m_notifier->state().isLoading();
    m_login->setBusy(loading);
    m_login->setEnabled(!loading);
}

void PasswordLoginScreen::login()
{
    runDetached(signIn(), "[PasswordLoginScreen] login");
}

QCoro::Task<void> PasswordLoginScreen::signIn()
{
    if (m_notifier->state().isLoading())
        co_return;
    AppContainer::instance().read(passwordLoginSubmittedProvider).set(true);
    if (!validate())
        co_return;
    // The page may be closed while the connection check waits; self must be tested before any
    // member is used again.
    const QPointer<PasswordLoginScreen> self(this);
    const bool online = co_await ensureConnected(this);
    if (!online || !self)
        co_return;
    const QString phone = AppContainer::instance().read(passwordLoginPhoneProvider).state();
    // Exactly what was checked: the field's text, not trimmed.
    const QString password = m_password->lineEdit()->text();
    // validate ran before the wait, and the fields could still be edited during it, so emptiness
    // is tested once more on the values to be sent.
    if (phone.isEmpty() || password.isEmpty())
        co_return;
    // The outcome arrives through the state listener.
    runDetached(m_notifier->login(phone, password), "[PasswordLoginNotifier] login");
}

void PasswordLoginScreen::onTransition(const AsyncText& previous, const AsyncText& next)
{
    if (next.hasError()) {
        showErrorSnack(this, next.errorMessage());
        return;
    }
    // Data counts as a success only when it follows loading; an error is shown whatever came
    // before.
    if (previous.isLoading() && next.hasData()) {
        // The message stays on screen over the workspace.
        showColoredSnack(this, next.value().value_or(QString()), Theme::colors().success);
        if (auto* navigator = Navigator::of(this))
            navigator->replace(this, SigninRoutes::dashboard);
    }
}
