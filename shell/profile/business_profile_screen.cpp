/*
 * Checks the user's profile once on first show, then either moves on to the dashboard or reveals a
 * three-field form. Handlers change m_busy or the notifier's state and render() derives the
 * visible parts from those two, so a state change needs a render() after it. A save does not
 * report back to saveBusinessProfile(): its outcome arrives through the notifier's change signal
 * in onSaveStateChanged(), which compares it with the state kept from the previous change. The
 * notifier comes from the app container and is shared, while the coroutines run detached and may
 * resume after the page has gone.
 */
#include "shell/profile/business_profile_screen.h"

#include "core/async/detached.h"
#include "widgets/feedback/feedback.h"
#include "core/i18n/app_localizations.h"
#include "widgets/nav/navigator.h"
#include "core/net/api_client.h"
#include "core/net/complete_profile_notifier.h"
#include "shell/profile/min_length_validator.h"
#include "shell/profile/profile_field.h"
#include "shell/profile/profile_texts.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/progress_ring.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Turns blank input into an absent value instead of an empty string: "  " gives nullopt and " ab "
// gives "ab".
std::optional<QString> trimmedOrAbsent(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

// m_lastSaveState is read through m_notifier, so m_notifier has to stay declared before it in the
// class. Seeding it with the current state gives the first change signal a real predecessor to be
// compared with.
BusinessProfileScreen::BusinessProfileScreen(QWidget* parent)
    : SigninPage(parent),
      m_notifier(&AppContainer::instance().read(completeProfileProvider)),
      m_lastSaveState(m_notifier->state())
{
    setObjectName(QStringLiteral("BusinessProfileScreen"));

    m_checking = new QWidget(this);
    m_checking->setObjectName(QStringLiteral("profileCheck"));
    auto* ringRow = new QHBoxLayout(m_checking);
    ringRow->setContentsMargins(0, 24, 0, 24);
    m_ring = new ProgressRing(36, m_checking);
    ringRow->addWidget(m_ring, 0, Qt::AlignCenter);
    body()->addWidget(m_checking);

    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("businessProfileForm"));
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(14);
    const auto addField = [this, form](const QString& name) {
        auto* field = new ProfileField(m_form);
        field->setObjectName(name);
        form->addWidget(field);
        return field;
    };
    m_referCode = addField(QStringLiteral("referCodeField"));
    m_job = addField(QStringLiteral("jobField"));
    m_businessName = addField(QStringLiteral("businessNameField"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_save = new BusyButton(m_form);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_skip = new QPushButton(m_form);
    m_skip->setObjectName(QStringLiteral("skipButton"));
    m_skip->setProperty("variant", QStringLiteral("outlined"));
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->setMinimumHeight(46);
    // Equal stretch factors give the two buttons the same share of the row, whatever their
    // translated labels.
    buttons->addWidget(m_save, 1);
    buttons->addWidget(m_skip, 1);
    form->addSpacing(6);
    form->addLayout(buttons);
    body()->addWidget(m_form);

    connect(m_save, &QPushButton::clicked, this,
            [this] { runDetached(saveBusinessProfile(), "[BusinessProfileScreen] saveBusinessProfile"); });
    connect(m_skip, &QPushButton::clicked, this, &BusinessProfileScreen::skip);
    // Enter in a field starts the same save as the button; repeated presses are stopped by the
    // guard in saveBusinessProfile().
    for (ProfileField* field : {m_referCode, m_job, m_businessName}) {
        connect(field->lineEdit(), &QLineEdit::returnPressed, this,
                [this] { runDetached(saveBusinessProfile(), "[BusinessProfileScreen] saveBusinessProfile"); });
    }
    connect(m_notifier, &Notifier::changed, this, &BusinessProfileScreen::onSaveStateChanged);

    // m_busy starts as true, so this first call shows the ring and hides the form. The fields and
    // buttons must exist by now, since render() and retranslate() both use them.
    render();
    followTranslations();
}

void BusinessProfileScreen::retranslate()
{
    const auto& t = translations();
    headerSubtitle()->setText(t.translate("app_subtitle"));
    headerTitle()->setText(t.translate("app_title"));
    m_referCode->setCaption(t.translate("refer_code"));
    m_job->setCaption(t.translate("job"));
    m_businessName->setCaption(t.translate("business_name"));
    m_save->setLabel(t.translate("save"));
    m_skip->setText(t.translate("skip"));
}

void BusinessProfileScreen::showEvent(QShowEvent* event)
{
    SigninPage::showEvent(event);
    // A show event can come again, for instance after the page was hidden, so the flag keeps the
    // check to one run.
    if (m_checkStarted)
        return;
    m_checkStarted = true;
    runDetached(checkProfileCompletion(), "[BusinessProfileScreen] checkProfileCompletion");
}

QCoro::Task<void> BusinessProfileScreen::checkProfileCompletion()
{
    // The page can be destroyed while the request is pending. The guarded pointer turns null then,
    // and it must be tested before a member is touched after the co_await.
    const QPointer<BusinessProfileScreen> self(this);
    const auto client = AppContainer::instance().get(apiClientProvider);
    try {
        const ApiResponse response = co_await client->get(QStringLiteral("/user/profile"));
        if (!self)
            co_return;
        const QJsonObject body = response.object();
        // The comparison is with a JSON boolean, so a missing "success", the string "true" or the
        // number 1 all count as failure and lead to the empty form.
        if (response.status != 200 || body.value(QLatin1String("success")) != QJsonValue(true)) {
            m_busy = false;
            render();
            co_return;
        }
        // "data" is consulted only when "user" is missing or null. A "user" of another wrong type,
        // such as a string, is kept and ends in the form through the next test.
        QJsonValue user = body.value(QLatin1String("user"));
        if (user.isUndefined() || user.isNull())
            user = body.value(QLatin1String("data"));
        if (!user.isObject()) {
            m_busy = false;
            render();
            co_return;
        }
        const QJsonObject account = user.toObject();
        // On this way out and the next, m_busy stays true, so the ring remains and the form does
        // not flash up before the page is replaced.
        if (account.value(QLatin1String("is_staff")) == QJsonValue(true)) {
            leaveForDashboardLater();
            co_return;
        }
        if (!BusinessProfile::fromJson(account).isEmpty()) {
            leaveForDashboardLater();
            co_return;
        }
        m_busy = false;
        render();
    } catch (...) {
        // No message: the empty form can still be saved or skipped.
        if (self) {
            self->m_busy = false;
            self->render();
        }
    }
}

// Visits all three fields even after one has failed, so each gets its own message and a corrected
// field loses its old one. With "ab", "" and "shop" only the first is marked and the result is
// false.
bool BusinessProfileScreen::validate()
{
    const auto& t = translations();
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

QCoro::Task<void> BusinessProfileScreen::saveBusinessProfile()
{
    // validate() comes last because it changes the error marks; a press during the check or a
    // running save leaves them as they are.
    if (m_busy || m_notifier->state().isLoading() || !validate())
        co_return;
    BusinessProfile profile;
    profile.businessName = trimmedOrAbsent(m_businessName->text());
    profile.job = trimmedOrAbsent(m_job->text());
    profile.referCode = trimmedOrAbsent(m_referCode->text());
    // The holder is app-wide: it outlives the page if the page closes meanwhile.
    const auto notifier = AppContainer::instance().get(completeProfileProvider);
    co_await notifier->completeProfile(profile);
}

void BusinessProfileScreen::skip()
{
    // Leaving is refused while a save is in flight, matching the disabled button in render().
    if (m_notifier->state().isLoading())
        return;
    if (auto* navigator = Navigator::of(this))
        navigator->replace(this, ProfileRoutes::dashboard);
}

void BusinessProfileScreen::onSaveStateChanged()
{
    // Runs on each change of the shared notifier. The old state is swapped out before anything
    // else, so the next change compares with this one. Only the step from loading to data counts
    // as a finished save: data following data neither shows a message nor leaves the page.
    const AsyncValue<QString> next = m_notifier->state();
    const AsyncValue<QString> previous = std::exchange(m_lastSaveState, next);
    render();
    if (next.hasError()) {
        showErrorSnack(this, next.errorMessage());
    } else if (previous.isLoading() && next.hasData()) {
        const QString message = next.value().value_or(QString());
        // An absent and an empty server message both fall back to the fixed text.
        showColoredSnack(this, message.isEmpty() ? ProfileTexts::saved : message, Theme::colors().success);
        leaveForDashboardLater();
    }
}

// A zero timer runs on a later turn of the event loop, so the handler or coroutine that asked for
// the move has returned before the page is replaced. With the page as context object, the call is
// dropped if the page is destroyed first.
void BusinessProfileScreen::leaveForDashboardLater()
{
    QTimer::singleShot(0, this, [this] {
        if (auto* navigator = Navigator::of(this))
            navigator->replace(this, ProfileRoutes::dashboard);
    });
}

// Safe to repeat, as it only copies state into widgets. m_busy picks exactly one of ring and form;
// a running save keeps the form visible and just blocks its buttons.
void BusinessProfileScreen::render()
{
    const bool saving = m_notifier->state().isLoading();
    m_checking->setVisible(m_busy);
    m_form->setVisible(!m_busy);
    m_save->setBusy(saving);
    m_save->setEnabled(!saving);
    m_skip->setEnabled(!saving);
}
