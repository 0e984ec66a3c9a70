#pragma once

#include "core/net/api_request.h"
#include "shell/signin/signin_state.h"

#include <QCoro/QCoroTask>

#include <memory>

class ApiClient;

// The body of the first-start code request: {"phone": ..., "language": ...}.
struct SendCodeRequest {
    QString phone;
    QString language;

    JsonFields toJson() const;
};

// Asks the server for a sign-in code straight through the shared HTTP client
// (the first-start registration page; no device fields are sent). A failure
// of the client shows the "message" of the error's body.
class FirstStartCodeNotifier : public AsyncTextNotifier {
    Q_OBJECT
public:
    explicit FirstStartCodeNotifier(std::shared_ptr<ApiClient> client, QObject* parent = nullptr);

    // Never fails itself.
    QCoro::Task<void> requestCode(QString phone, QString language);

private:
    std::shared_ptr<ApiClient> m_client;
};

// A new notifier in its first state replaces the old one at every edit of
// the first-start phone field (invalidate, then read).
extern const Provider<FirstStartCodeNotifier> firstStartCodeProvider;
