#pragma once

#include "core/net/api_error.h"
#include "core/net/api_request.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

// The time limits of one exchange. Each is a real timer that aborts the
// request and names the failure:
// - connect: from the start until the connection is made (or the request is
//   on its way);
// - send: while the request body is being written (none when unset);
// - receive: from the moment the request was sent until the answer starts,
//   and then between two parts of the answer.
struct ExchangeTimeouts {
    std::chrono::milliseconds connect{12000};
    std::optional<std::chrono::milliseconds> send;
    std::chrono::milliseconds receive{12000};
};

// Sends one request on `manager` and reads the whole answer. A status of 200
// to 299 gives the response; any other status throws an ApiError with the
// server's status and body (kind BadResponse); no answer throws an ApiError
// without status whose kind says why (time-out, connection error, TLS...).
// Redirects are followed only within the same origin, TLS errors are never
// ignored and no cookies are kept.
QCoro::Task<ApiResponse> performExchange(QNetworkAccessManager* manager, ApiRequest request,
                                         ExchangeTimeouts timeouts);

// Sets up a manager for API requests (redirect policy).
void prepareNetworkManager(QNetworkAccessManager* manager);
