#pragma once

#include "core/net/api_request.h"
#include "core/state/provider.h"

#include <QString>

#include <chrono>
#include <optional>

class DeviceInfo;

// The vendor's API server. ZORVEL_API_ORIGIN (e.g. "http://127.0.0.1:8787")
// replaces it for development and tests.
inline constexpr char kDefaultApiOrigin[] = "https://api.zorvel.app";
inline constexpr char kApiBasePath[] = "/api/v1";

// The origin in use (no trailing "/").
QString apiOrigin();

// Options shared by the main client and the refresh client.
struct ApiClientOptions {
    QString baseUrl;                                           // origin + "/api/v1"
    std::chrono::milliseconds connectTimeout{12000};
    std::chrono::milliseconds receiveTimeout{12000};           // for the answer, after the request was sent
    std::optional<std::chrono::milliseconds> sendTimeout;      // none
    HeaderList headers{{"Content-Type", "application/json"}};  // base headers of every request
};

// The options above with the API's base URL and the given base headers added.
ApiClientOptions buildApiBaseOptions(const HeaderList& headers = {});

// Both clients read their options here; tests override it (stand-in server
// URL, short time-outs).
extern const Provider<ApiClientOptions> apiOptionsProvider;

// Keeps printable ASCII (0x20 to 0x7E) only, trims white space at both ends
// and keeps at most `maxLength` characters.
QString asciiHeaderValue(const QString& text, qsizetype maxLength);

// "X-App-Version" (version + "+" + build, at most 30 characters) and
// "X-Device-Model" (the operating system's product name, at most 100), each
// left out when its source text is empty. Never fails.
HeaderList defaultRequestHeaders(const DeviceInfo* device);

// The header map of this process, computed once on first use and shared by
// every request of both clients.
extern const Provider<HeaderList> defaultRequestHeadersProvider;
