#pragma once

#include "tools/standin/standin_server.h"

#include <QJsonObject>

// The update check, GET /appversion/version. It publishes packages for the
// platform "windows" only (any other platform hears "no update") and offers
// one of three answers: up to date, an optional update or a required one.
// The demo chooses with ZORVEL_STANDIN_UPDATE = "none", "optional" (the
// default) or "forced"; tests pass the offer, or script answers of their own.
class StandinAppVersion : public StandinModule {
public:
    enum class Offer { UpToDate, OptionalUpdate, ForcedUpdate };

    static inline const QString platform = QStringLiteral("windows");
    static inline const QString latestVersion = QStringLiteral("2.3.0");
    static constexpr int latestBuild = 14;

    explicit StandinAppVersion(Offer offer = offerFromEnvironment());

    void install(StandinServer& server) override;

    // The answer body for an offer.
    static QJsonObject answer(Offer offer);
    static Offer offerFromEnvironment();

private:
    Offer m_offer;
};
