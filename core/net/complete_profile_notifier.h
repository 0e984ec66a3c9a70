#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// The business details the user completes after signing up.
struct BusinessProfile {
    std::optional<QString> businessname;
    std::optional<QString> job;
    std::optional<QString> referCode;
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

    // Never throws; the outcome is the state.
    QCoro::Task<void> completeProfile(BusinessProfile profile);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<CompleteProfileNotifier> completeProfileProvider;
