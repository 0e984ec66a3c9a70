/*
 * Loads the user's business details into an editable form, saves changes through a shared notifier
 * and offers sign-out. Loading and saving first pass a connectivity check that takes a retry
 * callback. m_serverProfile remembers what the server is known to hold and decides whether a blank
 * field means "clear this" or "nothing to send"; m_sending holds the values of a save under way
 * until onSaveStateChanged() merges or drops them. Handlers update these members and flags, and
 * render() turns the flags into the visible view.
 */
#include "shell/profile/profile_screen.h"

#include "core/async/detached.h"
#include "widgets/feedback/feedback.h"
#include "core/i18n/app_localizations.h"
#include "widgets/nav/navigator.h"
#include "core/net/api_client.h"
#include "widgets/net/connectivity_guard.h"
#include "core/net/session_service.h"
#include "shell/profile/logout_button.h"
#include "shell/profile/logout_confirm_dialog.h"
#include "shell/profile/min_length_validator.h"
#include "widgets/common/page_app_bar.h"
#include "shell/profile/profile_field.h"
#include "shell/profile/profile_texts.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/progress_ring.h"
#include "core/state/app_container.h"
#include "widgets/common/glyphs.h"
#include "widgets/theme/theme.h"
#include "core/util/error_text.h"
#include "widgets/common/dialog_await.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// The values are indexes into m_content, so they must match the order in which the constructor
// adds the loading, error and form views.
enum ContentPage { ProfileLoadingPage = 0, ProfileErrorPage = 1, ProfileFormPage = 2 };

// A field's value to send: its trimmed text; when that is empty, an empty
// value if the server holds something to clear, else nothing.
std::optional<QString> fieldValue(const QString& text, const std::optional<QString>& onServer)
{
    // With "Baker" on the server, a blank field gives a present but empty value; with nothing or
    // only spaces there, the same field gives nullopt. " Cook " gives "Cook" in both cases.
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    if (onServer && !onServer->trimmed().isEmpty())
        return QString();   // present and empty: the server clears it
    return std::nullopt;
}

// Presence decides, not content: an empty but present value replaces the old one, so a cleared
// field is remembered as cleared, while an absent value keeps what was known.
std::optional<QString> merged(const std::optional<QString>& sent, const std::optional<QString>& before)
{
    return sent ? sent : before;
}

} // namespace

// Builds the three stacked views once and only switches between them later. As m_lastSaveState is
// initialised through m_notifier, the two members must stay declared in that order.
ProfileScreen::ProfileScreen(QWidget* parent)
    : QWidget(parent),
      m_notifier(&AppContainer::instance().read(completeProfileProvider)),
      m_lastSaveState(m_notifier->state())
{
    const auto& c = Theme::colors();
    setObjectName(QStringLiteral("ProfileScreen"));
    setAttribute(Qt::WA_StyledBackground);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_appBar = new PageAppBar(PageAppBar::TitlePlacement::Start, this);
    page->addWidget(m_appBar);

    // The column: at most 600 px wide, centred, from the top.
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(24, 20, 24, 20);
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("profileColumn"));
    column->setMaximumWidth(600);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The stretches of 1, 100 and 1 give the column nearly the whole width until it reaches its
    // maximum; the rest then goes equally to both sides. With 1000 px available, the column takes
    // 600 and each side about 200.
    centre->addStretch(1);
    centre->addWidget(column, 100);
    centre->addStretch(1);
    page->addLayout(centre, 1);

    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(16);

    m_content = new QStackedWidget(column);
    m_content->setObjectName(QStringLiteral("profileContent"));
    columnLayout->addWidget(m_content, 1);

    // Loading.
    auto* loading = new QWidget(m_content);
    auto* loadingLayout = new QVBoxLayout(loading);
    m_ring = new ProgressRing(40, loading);
    loadingLayout->addWidget(m_ring, 0, Qt::AlignCenter);
    m_content->addWidget(loading);

    // Error view.
    auto* failed = new QWidget(m_content);
    failed->setObjectName(QStringLiteral("profileErrorView"));
    auto* failedLayout = new QVBoxLayout(failed);
    failedLayout->setSpacing(14);
    // One part of spare height above and two below place the error content a little higher than
    // the middle.
    failedLayout->addStretch(1);
    auto* errorIcon = new QLabel(failed);
    errorIcon->setObjectName(QStringLiteral("errorIcon"));
    errorIcon->setFixedSize(72, 72);
    errorIcon->setAlignment(Qt::AlignCenter);
    errorIcon->setPixmap(glyphPixmap(Glyph::Error, 38, c.error));
    failedLayout->addWidget(errorIcon, 0, Qt::AlignHCenter);
    m_errorText = new QLabel(failed);
    m_errorText->setObjectName(QStringLiteral("errorText"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failedLayout->addWidget(m_errorText);
    m_retry = new QPushButton(ProfileScreenTexts::retry, failed);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setIcon(glyphIcon(Glyph::Refresh, 18, c.onPrimary));
    m_retry->setIconSize(QSize(18, 18));
    m_retry->setMinimumHeight(42);
    failedLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    failedLayout->addStretch(2);
    m_content->addWidget(failed);

    // The form, in a card that scrolls when the window is short.
    auto* scroll = new QScrollArea(m_content);
    scroll->setObjectName(QStringLiteral("profileFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("profileFormCanvas"));
    auto* canvasLayout = new QVBoxLayout(canvas);
    canvasLayout->setContentsMargins(6, 4, 6, 12);
    auto* card = new QFrame(canvas);
    card->setObjectName(QStringLiteral("profileFormCard"));
    applyCardDecoration(card);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(28, 26, 28, 28);
    form->setSpacing(16);
    const auto addField = [card, form](const QString& name) {
        auto* field = new ProfileField(card);
        field->setObjectName(name);
        form->addWidget(field);
        return field;
    };
    m_referCode = addField(QStringLiteral("referCodeField"));
    m_job = addField(QStringLiteral("jobField"));
    m_businessName = addField(QStringLiteral("businessNameField"));
    m_save = new BusyButton(card);
    m_save->setObjectName(QStringLiteral("saveButton"));
    form->addSpacing(6);
    form->addWidget(m_save);
    canvasLayout->addWidget(card);
    canvasLayout->addStretch(1);
    scroll->setWidget(canvas);
    m_content->addWidget(scroll);

    // The sign-out area.
    auto* divider = new QFrame(column);
    divider->setObjectName(QStringLiteral("logoutDivider"));
    divider->setFixedHeight(1);
    columnLayout->addWidget(divider);
    m_logout = new LogoutButton(column);
    columnLayout->addWidget(m_logout);

    connect(m_retry, &QPushButton::clicked, this,
            [this] { runDetached(loadProfile(), "[ProfileScreen] loadProfile"); });
    connect(m_save, &QPushButton::clicked, this,
            [this] { runDetached(saveProfile(), "[ProfileScreen] saveProfile"); });
    for (ProfileField* field : {m_referCode, m_job, m_businessName}) {
        connect(field->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            // Enter in a field does not pass through the save button, so its disabled state has to
            // be tested here.
            if (m_save->isEnabled())
                runDetached(saveProfile(), "[ProfileScreen] saveProfile");
        });
    }
    connect(m_logout, &QPushButton::clicked, this,
            [this] { runDetached(confirmLogout(), "[ProfileScreen] confirmLogout"); });
    connect(m_notifier, &Notifier::changed, this, &ProfileScreen::onSaveStateChanged);
    watch(&AppContainer::instance().read(localizationsProvider), this, [this] { retranslate(); });

    // Shows the initial view from the current flags and the notifier's state, which may already be
    // loading if a save is running elsewhere.
    render();
    // Loaded once the page stands in its window (the no-internet notice needs one).
    QTimer::singleShot(0, this, [this] { runDetached(loadProfile(), "[ProfileScreen] loadProfile"); });
}

void ProfileScreen::retranslate()
{
    const auto& t = translationsOf(this);
    m_appBar->setTitle(t.translate("profile"));
    m_referCode->setCaption(t.translate("refer_code"));
    m_job->setCaption(t.translate("job"));
    m_businessName->setCaption(t.translate("business_name"));
    m_save->setLabel(t.translate("save_changes"));
}

// Clears an earlier error and shows the ring before the connectivity check, so a press on retry is
// visible at once. The callback handed to the check goes straight to fetchProfile() and holds only
// a guarded pointer, because it may be called after the page has closed.
QCoro::Task<void> ProfileScreen::loadProfile()
{
    const QPointer<ProfileScreen> self(this);
    m_loading = true;
    m_error.reset();
    render();
    // Named first: a temporary in a co_await expression is destroyed twice by
    // this compiler (g++ 12), which breaks the QPointer it holds.
    std::function<void()> retry = [self] {
        if (self)
            runDetached(self->fetchProfile(), "[ProfileScreen] fetchProfile");
    };
    const bool connected = co_await ensureConnected(this, std::move(retry));
    // The page may have been destroyed during the wait, so this test has to come before m_loading
    // is touched.
    if (!self)
        co_return;
    if (connected) {
        co_await fetchProfile();
    } else {
        // Offline: the form as it is; the notice fetches when the connection returns.
        m_loading = false;
        render();
    }
}

// Collects the outcome in two locals and applies it in one place at the end. It does not set
// m_loading itself, so when the connectivity notice calls it the current view stays until the
// answer arrives.
QCoro::Task<void> ProfileScreen::fetchProfile()
{
    const QPointer<ProfileScreen> self(this);
    const auto client = AppContainer::instance().get(apiClientProvider);
    std::optional<QString> error;
    std::optional<BusinessProfile> profile;
    try {
        const ApiResponse response = co_await client->get(QStringLiteral("/user/profile"));
        if (!self)
            co_return;
        const QJsonObject body = response.object();
        // All three conditions are needed for a usable answer; otherwise the general failure text
        // is shown.
        if (response.status == 200 && response.body.isObject()
            && body.value(QLatin1String("success")) == QJsonValue(true)) {
            // A null "user" counts as missing: {"user": null, "data": {...}} is read from "data".
            QJsonValue user = body.value(QLatin1String("user"));
            if (user.isUndefined() || user.isNull())
                user = body.value(QLatin1String("data"));
            // A successful answer without an account object gets its own text, apart from that of
            // a failed request.
            if (user.isObject())
                profile = BusinessProfile::fromJson(user.toObject());
            else
                error = ProfileScreenTexts::notFound;
        } else {
            error = ProfileScreenTexts::fetchFailed;
        }
    } catch (...) {
        if (!self)
            co_return;
        // current_exception() refers to the exception being handled, so the text has to be made
        // inside this handler.
        error = serverErrorText(std::current_exception(), ProfileScreenTexts::fetchErrorPrefix);
    }
    // Fields and m_serverProfile are updated together, so later blanks are judged against what was
    // loaded. After a failure both keep their earlier values.
    if (profile) {
        m_referCode->setText(profile->referCode.value_or(QString()));
        m_job->setText(profile->job.value_or(QString()));
        m_businessName->setText(profile->businessName.value_or(QString()));
        m_serverProfile = *profile;
    }
    // On success the local is empty, so this also removes an older error and lets render() choose
    // the form.
    m_error = error;
    m_loading = false;
    render();
}

// Checks every field without stopping at the first failure, so all messages are refreshed in one
// pass. A blank field passes, which is what allows a stored detail to be cleared.
bool ProfileScreen::validate()
{
    const auto& t = translationsOf(this);
    bool valid = true;
    const std::pair<ProfileField*, const char*> fields[] = {
        {m_referCode, "refer_code"}, {m_job, "job"}, {m_businessName, "business_name"}};
    for (const auto& [field, key] : fields) {
        const auto message = minLengthValidator(field->text(), t, QString::fromLatin1(key));
        field->setError(message);
        valid = valid && !message;
    }
    return valid;
}

// Compares each field with m_serverProfile, so the result depends on that copy being current;
// onSaveStateChanged() updates it after each save sent from here.
BusinessProfile ProfileScreen::profileToSend() const
{
    BusinessProfile profile;
    profile.businessName = fieldValue(m_businessName->text(), m_serverProfile.businessName);
    profile.job = fieldValue(m_job->text(), m_serverProfile.job);
    profile.referCode = fieldValue(m_referCode->text(), m_serverProfile.referCode);
    return profile;
}

QCoro::Task<void> ProfileScreen::saveProfile()
{
    if (m_notifier->state().isLoading())
        co_return;
    // The ancestor test limits this to widgets of this page; focus held elsewhere in the
    // application is left alone.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    if (!validate())
        co_return;
    // A snapshot taken before the wait: typing during the connectivity check changes neither what
    // is sent nor what is later merged.
    const BusinessProfile profile = profileToSend();
    // Set before sending, because the result comes back through the notifier's signal and not
    // through this coroutine.
    m_sending = profile;
    const QPointer<ProfileScreen> self(this);
    // The holder is app-wide: a send started by the no-internet notice's retry
    // completes even if the page has closed by then.
    const auto notifier = AppContainer::instance().get(completeProfileProvider);
    // Captures the notifier and the values by copy and not the page, so the retry callback can use
    // it after the page is gone. EmptyFields::Send goes with profileToSend(), where a present but
    // empty value stands for a detail to clear.
    const auto send = [notifier, profile] {
        return notifier->completeProfile(profile, CompleteProfileNotifier::EmptyFields::Send);
    };
    std::function<void()> retry = [send] { runDetached(send(), "[ProfileScreen] completeProfile"); };
    const bool connected = co_await ensureConnected(this, std::move(retry));
    // Sends from here only when online with the page still open; when offline, sending is left to
    // the retry callback.
    if (self && connected)
        co_await send();
}

void ProfileScreen::onSaveStateChanged()
{
    // The previous state is exchanged before anything is shown, so a result is announced only on
    // the step from loading to data and not again on a later change that still holds data.
    const AsyncValue<QString> next = m_notifier->state();
    const AsyncValue<QString> previous = std::exchange(m_lastSaveState, next);
    render();
    if (next.isLoading())
        return;
    if (next.hasError()) {
        // A failed save must not alter m_serverProfile, so the pending values are dropped.
        m_sending.reset();
        showErrorSnack(this, ProfileScreenTexts::saveErrorPrefix + QStringLiteral(": ") + next.errorMessage());
    } else if (next.hasData() && previous.isLoading()) {
        // m_sending is empty when the finished save was not started by this page, since the
        // notifier is shared; the message still appears but m_serverProfile stays as it is. After
        // clearing "Baker", the job becomes present and empty here, so the next save with a blank
        // job sends nothing for it.
        if (m_sending) {
            const BusinessProfile sent = *std::exchange(m_sending, std::nullopt);
            m_serverProfile.businessName = merged(sent.businessName, m_serverProfile.businessName);
            m_serverProfile.job = merged(sent.job, m_serverProfile.job);
            m_serverProfile.referCode = merged(sent.referCode, m_serverProfile.referCode);
        }
        showColoredSnack(this, ProfileScreenTexts::updated, Theme::colors().success);
    }
}

// Asks first, then signs out. m_loggingOut is set only after a positive answer, so cancelling
// leaves nothing to undo.
QCoro::Task<void> ProfileScreen::confirmLogout()
{
    if (m_loggingOut)
        co_return;
    const QPointer<ProfileScreen> self(this);
    auto* dialog = new LogoutConfirmDialog(this);
    // The dialog deletes itself on closing, so only the awaited answer is used after the wait and
    // not the pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const std::optional<int> answer = co_await dialogFinished(dialog);
    // An empty answer compares unequal to Accepted, so closing without a choice counts as a
    // refusal. m_loggingOut is tested again because another sign-out could have begun while the
    // question was open.
    if (!self || answer != QDialog::Accepted || m_loggingOut)
        co_return;
    m_loggingOut = true;
    render();
    try {
        const auto session = AppContainer::instance().get(sessionServiceProvider);
        co_await session->logout();
        if (!self)
            co_return;
        // After success m_loggingOut stays true, so the button remains busy while the login page
        // takes over; only the failure branch makes it usable again.
        if (auto* navigator = Navigator::of(this))
            navigator->pushNamedAndRemoveUntil(ProfileRoutes::loginWithPassword);
    } catch (...) {
        if (self) {
            m_loggingOut = false;
            render();
            showErrorSnack(this, ProfileScreenTexts::logoutFailed);
        }
    }
}

// Loading takes precedence over an error, and an error over the form. A running save does not
// change the view: it marks the save button busy and blocks both it and the sign-out button until
// it ends.
void ProfileScreen::render()
{
    const bool saving = m_notifier->state().isLoading();
    if (m_loading) {
        m_content->setCurrentIndex(ProfileLoadingPage);
    } else if (m_error) {
        m_errorText->setText(*m_error);
        m_content->setCurrentIndex(ProfileErrorPage);
    } else {
        m_content->setCurrentIndex(ProfileFormPage);
    }
    m_save->setBusy(saving);
    m_save->setEnabled(!saving);
    m_logout->setBusy(m_loggingOut);
    m_logout->setEnabled(!m_loggingOut && !saving);
}
