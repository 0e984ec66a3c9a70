/*
 * Builds the registration page in two presentations that share the widgets but not the request
 * path. Routed starts the request on a notifier the container keeps, does not await it, and reacts
 * in onRoutedTransition. First start takes a new notifier at each change of the number, awaits the
 * request itself and opens the code page from the same coroutine; its failures appear in a box on
 * the page instead of a snack. Both keep the trimmed number in a container holder of their own,
 * and both use renderRequestState for the send button.
 */
#include "shell/signin/register_screen.h"

#include "core/async/detached.h"
#include "widgets/feedback/feedback.h"
#include "core/i18n/app_localizations.h"
#include "core/i18n/language_notifier.h"
#include "widgets/nav/navigator.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/common/busy_button.h"
#include "shell/signin/clamped_label.h"
#include "shell/signin/digits_validator.h"
#include "shell/signin/first_start_code_notifier.h"
#include "shell/signin/phone_validation.h"
#include "shell/signin/register_code_notifier.h"
#include "shell/signin/signin_field.h"
#include "shell/signin/signin_icons.h"
#include "shell/signin/signin_routes.h"
#include "shell/signin/signin_texts.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
AppContainer& container()
{
    return AppContainer::instance();
}
} // namespace

// Anything but the first-start argument gives the routed page.
RegisterScreen::Presentation RegisterScreen::presentationFor(const QVariant& routeArgument)
{
    return routeArgument.toString() == SigninRoutes::firstStartArgument ? Presentation::firstStart
                                                                        : Presentation::routed;
}

// The order matters: the widgets first, then the request notifier of the chosen presentation, then
// renderRequestState, which dereferences that notifier, and followTranslations at the end.
RegisterScreen::RegisterScreen(Presentation presentation, QWidget* parent)
    : SigninPage(parent), m_presentation(presentation)
{
    setObjectName(presentation == Presentation::routed ? QStringLiteral("RegisterScreen")
                                                       : QStringLiteral("RegisterScreenFirstStart"));
    const bool routed = presentation == Presentation::routed;
    const auto& c = Theme::colors();

    // The box and its text are made for first start only, so code that touches them must first
    // rule out the routed presentation.
    if (!routed) {
        m_errorBox = new QFrame(this);
        m_errorBox->setObjectName(QStringLiteral("errorBox"));
        m_errorBox->setAttribute(Qt::WA_StyledBackground);
        auto* boxLayout = new QHBoxLayout(m_errorBox);
        boxLayout->setContentsMargins(12, 10, 12, 10);
        boxLayout->setSpacing(10);
        auto* icon = new QLabel(m_errorBox);
        icon->setPixmap(SigninIcons::error(c.error).pixmap(22, 22));
        icon->setAlignment(Qt::AlignTop);
        boxLayout->addWidget(icon, 0, Qt::AlignTop);
        m_errorText = new ClampedLabel(3, m_errorBox);
        m_errorText->setObjectName(QStringLiteral("errorBoxText"));
        boxLayout->addWidget(m_errorText, 1);
        m_errorBox->hide();
        body()->addWidget(m_errorBox);
    }

    m_intro = new QLabel(this);
    m_intro->setObjectName(QStringLiteral("registerSubtitle"));
    m_intro->setAlignment(Qt::AlignCenter);
    m_intro->setWordWrap(true);
    m_intro->setProperty("role", QStringLiteral("signinIntro"));
    body()->addWidget(m_intro);

    m_phone = new SigninField(routed ? SigninField::Prefix::inline_ : SigninField::Prefix::box,
                              SigninTexts::countryPrefix, this);
    m_phone->setObjectName(QStringLiteral("phoneField"));
    auto* edit = m_phone->lineEdit();
    edit->setObjectName(QStringLiteral("phoneInput"));
    edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    if (routed)
        edit->setValidator(new DigitsValidator(10, edit));
    else
        edit->setValidator(new LocalDigitsValidator(edit));
    body()->addWidget(m_phone);
    setFirstFocus(m_phone->lineEdit());

    m_send = new BusyButton(this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    body()->addWidget(m_send);

    m_privacy = addNote(QStringLiteral("privacyNotice"));
    m_loginLink = addLink(QStringLiteral("loginLink"));

    // The field starts empty, and so does what it writes.
    TextHolder& holder = container().read(routed ? registerPhoneProvider : firstStartPhoneProvider);
    holder.set(QString());
    connect(edit, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(edit, &QLineEdit::textChanged, this, &RegisterScreen::onPhoneChanged);
    connect(edit, &QLineEdit::returnPressed, this, &RegisterScreen::send);
    connect(m_send, &QPushButton::clicked, this, &RegisterScreen::send);
    connect(m_loginLink, &QPushButton::clicked, this, [this] {
        if (auto* navigator = Navigator::of(this))
            navigator->pushNamed(SigninRoutes::loginWithPassword);
    });

    if (routed) {
        // A plain pointer does here, because this page never invalidates registerCodeProvider;
        // first start does replace its notifier and holds a shared one.
        m_routedRequest = &container().read(registerCodeProvider);
        listenTransitions(m_routedRequest, this,
                          [this](const AsyncText& previous, const AsyncText& next) { onRoutedTransition(previous, next); });
        connect(m_routedRequest, &Notifier::changed, this, &RegisterScreen::renderRequestState);
    } else {
        followFirstStartNotifier();
        // A press of send in an earlier visit keeps the check on.
        connect(&container().read(firstStartSubmittedProvider), &Notifier::changed, this,
                &RegisterScreen::showFirstStartError);
    }
    renderRequestState();
    followTranslations();
}

void RegisterScreen::retranslate()
{
    const auto& t = translations();
    headerSubtitle()->setText(t.translate("app_subtitle"));
    headerTitle()->setText(t.translate("app_title"));
    m_intro->setText(t.translate("register_subtitle"));
    m_phone->setHint(t.translate("phone_hint"));
    m_send->setLabel(t.translate("send_button"));
    m_privacy->setText(t.translate("privacy_notice"));
    m_loginLink->setText(t.translate("login_link"));
    if (m_presentation == Presentation::routed) {
        if (m_edited || m_phone->error())
            showRoutedError();
    } else {
        // Needs no condition like the routed branch, since it shows an error only once send has
        // been pressed.
        showFirstStartError();
    }
}

void RegisterScreen::onPhoneChanged(const QString& text)
{
    if (m_presentation == Presentation::routed) {
        container().read(registerPhoneProvider).set(text.trimmed());
        if (m_edited)
            showRoutedError();
        return;
    }
    container().read(firstStartPhoneProvider).set(text.trimmed());
    // A new number starts afresh: the error box of the last request goes.
    container().invalidate(firstStartCodeProvider);
    // After the invalidate this fetches and connects a new notifier, and only then may rendering
    // read the state. The replacement itself sends this page no changed signal, so rendering is
    // called by hand. An earlier request that is still running stays with its old notifier, and
    // its late outcome no longer reaches the box.
    followFirstStartNotifier();
    renderRequestState();
    showFirstStartError();
}

void RegisterScreen::showRoutedError()
{
    m_phone->setError(phoneValidationText(validatePhone(m_phone->lineEdit()->text()), translations()));
}

// With the flag still off an unfinished number stays without an error. With it on, "912000" gets
// one, and completing it to "9120000000" clears it.
void RegisterScreen::showFirstStartError()
{
    const bool submitted = container().read(firstStartSubmittedProvider).state();
    const bool valid = isTenDigitMobile(m_phone->lineEdit()->text());
    m_phone->setError(submitted && !valid ? std::optional<QString>(translations().translate("invalid_phone"))
                                          : std::nullopt);
}

void RegisterScreen::send()
{
    if (m_presentation == Presentation::routed)
        runDetached(sendRouted(), "[RegisterScreen] send");
    else
        runDetached(sendFirstStart(), "[RegisterScreen] send");
}

QCoro::Task<void> RegisterScreen::sendRouted()
{
    // Enter reaches this while the send button is disabled, so a second request is stopped here.
    if (m_routedRequest->state().isLoading())
        co_return;
    showRoutedError();
    if (m_phone->error())
        co_return;
    const QPointer<RegisterScreen> self(this);
    const bool online = co_await ensureConnected(this);
    if (!online || !self)
        co_return;
    // The holder keeps what stands in the field, such as "9120000000"; the server gets
    // "09120000000".
    const QString phone = normalizePhone(container().read(registerPhoneProvider).state());
    // The outcome arrives through the state listener.
    runDetached(m_routedRequest->requestCode(phone), "[RegisterCodeNotifier] requestCode");
}

void RegisterScreen::onRoutedTransition(const AsyncText& previous, const AsyncText& next)
{
    if (next.hasError()) {
        showErrorSnack(this, next.errorMessage());
        return;
    }
    // Data is acted on only straight after loading, so other state changes do not open the code
    // page. The number is normalised again because the holder still has the form without the 0.
    if (previous.isLoading() && next.hasData()) {
        const QString phone = normalizePhone(container().read(registerPhoneProvider).state());
        if (auto* navigator = Navigator::of(this))
            navigator->pushNamed(SigninRoutes::verify, phone);
    }
}

QCoro::Task<void> RegisterScreen::sendFirstStart()
{
    const QPointer<RegisterScreen> self(this);
    // Set before the check, so that a refused number shows its error now and at later edits, also
    // on a later visit.
    container().read(firstStartSubmittedProvider).set(true);
    showFirstStartError();
    const QString phone = container().read(firstStartPhoneProvider).state().trimmed();
    if (!isTenDigitMobile(phone))
        co_return;
    const bool online = co_await ensureConnected(this);
    if (!online || !self)
        co_return;
    const QString language = container().read(selectedLanguageProvider).state().value_or(QStringLiteral("fa"));
    // The check let through exactly ten digits beginning with 9, so one 0 completes the number:
    // "9120000000" becomes "09120000000". The request and the code page get this same string,
    // whatever is typed meanwhile.
    const QString number = u'0' + phone;
    // This request's own state: a reset by a later edit does not count as its success.
    const std::shared_ptr<FirstStartCodeNotifier> request = m_firstStartRequest;
    co_await request->requestCode(number, language);
    // self comes first, since the page may be gone; showing an error is left to
    // renderRequestState.
    if (!self || !request->state().hasData())
        co_return;
    if (auto* navigator = Navigator::of(self))
        navigator->pushNamed(SigninRoutes::verify, number);
}

// Dropping the old connection first keeps a replaced notifier from redrawing the page and leaves
// one connection at a time. On the first call there is none yet, and disconnect does nothing.
void RegisterScreen::followFirstStartNotifier()
{
    disconnect(m_firstStartConnection);
    m_firstStartRequest = container().get(firstStartCodeProvider);
    m_firstStartConnection =
        connect(m_firstStartRequest.get(), &Notifier::changed, this, &RegisterScreen::renderRequestState);
}

// Besides the changed signal, the constructor and onPhoneChanged call this to match the widgets to
// a notifier that has not signalled yet.
void RegisterScreen::renderRequestState()
{
    if (m_presentation == Presentation::routed) {
        const bool loading = m_routedRequest->state().isLoading();
        m_send->setBusy(loading);
        m_send->setEnabled(!loading);
        return;
    }
    const AsyncText& state = m_firstStartRequest->state();
    m_send->setBusy(state.isLoading());   // the button stays enabled
    m_errorText->setFullText(state.hasError() ? state.errorMessage() : QString());
    m_errorBox->setVisible(state.hasError());
}
