#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// The business details the user completes after signing up.
struct BusinessProfile {
    std::optional<QString> businessName;
    std::optional<QString> job;
    std::optional<QString> referCode;

    // Reads "businessname", "job" and "refer_code": an absent key or null is
    // an absent field; a value that is not a text throws JsonFormatError.
    static BusinessProfile fromJson(const QJsonObject& json);
    // All three keys, an absent field as null.
    QJsonObject toJson() const;
    // True when every field is absent or blank (white space only).
    bool isEmpty() const;

    bool operator==(const BusinessProfile&) const = default;
};

namespace ProfileTexts {
inline const QString saved = QStringLiteral("اطلاعات با موفقیت ذخیره شد");
inline const QString saveFailed = QStringLiteral("خطا در ذخیره اطلاعات");
inline const QString connectionFailed = QStringLiteral("خطا در ارتباط با سرور");
inline const QString sendFailedPrefix = QStringLiteral("خطا در ارسال اطلاعات: ");
} // namespace ProfileTexts

// Sends the business profile (PUT /auth/complete-profile as a multipart form).
// Its state is the outcome: loading, data with the server's message, or error
// with the text to show. It starts as data with the empty text.
class CompleteProfileNotifier : public StateNotifier<AsyncValue<QString>> {
    Q_OBJECT
public:
    explicit CompleteProfileNotifier(std::shared_ptr<ApiClient> client, QObject* parent = nullptr);

    // What happens to a field that is present but empty: left out like an
    // absent one, or sent as an empty value so that the server clears it.
    enum class EmptyFields { Omit, Send };

    // Never throws; the outcome is the state.
    QCoro::Task<void> completeProfile(BusinessProfile profile, EmptyFields emptyFields = EmptyFields::Omit);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<CompleteProfileNotifier> completeProfileProvider;
