/*
 * Sends the business profile and turns each way the request can end into one state for the screen
 * to show. completeProfile sets loading, builds the form, awaits the PUT, and publishes a single
 * final state: data for a confirmed save, error for a refusal, a failed exchange or any other
 * exception. The JSON helpers below serve both directions, reading profiles and picking the
 * server's message out of an answer.
 */
#include "core/net/complete_profile_notifier.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"

#include <QJsonObject>
#include <QPointer>

const Provider<CompleteProfileNotifier> completeProfileProvider{
    [](AppContainer& c) { return makeShared<CompleteProfileNotifier>(c.get(apiClientProvider)); }};

CompleteProfileNotifier::CompleteProfileNotifier(std::shared_ptr<ApiClient> client, QObject* parent)
    : StateNotifier(AsyncValue<QString>::data(QString()), parent), m_client(std::move(client))
{
}

namespace {

QString messageOf(const QJsonValue& body)
{
    // A body that is no object becomes an empty one here, so it gives an empty text like a missing
    // message, and the caller falls back to its own wording.
    const QJsonValue message = body.toObject().value(QLatin1String("message"));
    return message.isString() ? message.toString() : QString();
}

std::optional<QString> optionalText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw JsonFormatError(QStringLiteral("مقدار «%1» در پاسخ سرور متن نیست").arg(QLatin1String(key)).toStdString());
    return value.toString();
}

// Keeps absent and empty apart: an absent field becomes null and a present empty one stays "", so
// fromJson reads back the profile that toJson wrote.
QJsonValue textOrNull(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

bool isBlank(const std::optional<QString>& value)
{
    return !value || value->trimmed().isEmpty();
}

} // namespace

BusinessProfile BusinessProfile::fromJson(const QJsonObject& json)
{
    BusinessProfile profile;
    profile.businessName = optionalText(json, "businessname");
    profile.job = optionalText(json, "job");
    profile.referCode = optionalText(json, "refer_code");
    return profile;
}

QJsonObject BusinessProfile::toJson() const
{
    return {{QStringLiteral("businessname"), textOrNull(businessName)},
            {QStringLiteral("job"), textOrNull(job)},
            {QStringLiteral("refer_code"), textOrNull(referCode)}};
}

bool BusinessProfile::isEmpty() const
{
    return isBlank(businessName) && isBlank(job) && isBlank(referCode);
}

QCoro::Task<void> CompleteProfileNotifier::completeProfile(BusinessProfile profile, EmptyFields emptyFields)
{
    // The notifier may be destroyed while the request runs, so after the co_await the code uses
    // only these locals and touches the object through the guarded pointer.
    const QPointer<CompleteProfileNotifier> self(this);
    const auto client = m_client;
    setState(AsyncValue<QString>::loading());

    MultipartForm form;
    const bool sendEmpty = emptyFields == EmptyFields::Send;
    // An absent field is left out in both modes. With name "Shop", job "" and no refer code, Omit
    // sends businessname alone, while Send adds an empty job. Nothing is trimmed, so a field of
    // spaces is sent although isBlank counts it as blank.
    const auto add = [&form, sendEmpty](const char* name, const std::optional<QString>& value) {
        if (value && (sendEmpty || !value->isEmpty()))
            form.fields.append({QString::fromLatin1(name), *value});
    };
    add("businessname", profile.businessName);
    add("job", profile.job);
    add("refer_code", profile.referCode);

    AsyncValue<QString> outcome = AsyncValue<QString>::loading();
    try {
        RequestOptions options;
        options.contentType = "multipart/form-data";
        const ApiResponse response = co_await client->put(QStringLiteral("/auth/complete-profile"), form, options);
        const QString message = messageOf(response.body);
        // Both conditions must hold: a 201, or a "success" that is the text "true", ends as an
        // error even though the request itself succeeded.
        if (response.status == 200 && response.object().value(QLatin1String("success")) == QJsonValue(true))
            outcome = AsyncValue<QString>::data(message.isEmpty() ? ProfileTexts::saved : message);
        else
            outcome = AsyncValue<QString>::error(message.isEmpty() ? ProfileTexts::saveFailed : message);
    } catch (const ApiError& error) {
        // The body may be the made-up one from AuthInterceptor::rejectWithMessage, whose message
        // is then the text shown, even when no server answered.
        const QString message = messageOf(error.responseBody());
        outcome = AsyncValue<QString>::error(message.isEmpty() ? ProfileTexts::connectionFailed : message,
                                             std::current_exception());
    } catch (...) {
        outcome = AsyncValue<QString>::error(ProfileTexts::sendFailedPrefix + currentExceptionText(),
                                             std::current_exception());
    }
    if (self)
        self->setState(std::move(outcome));
}
