#pragma once

#include "tools/standin/standin_server.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// An account of the stand-in: a shop owner, or a staff member with permissions.
struct StandinAccount {
    QString id;                 // "_id"
    QString phone;              // "09..."
    QString password;           // empty: no password sign-in
    bool isStaff = false;
    QStringList permissions;
    std::optional<QString> businessname;
    std::optional<QString> job;
    std::optional<QString> referCode;

    QJsonObject toJson() const;
};

// Sign-in, session and profile: send-otp, login-otp, verify-otp,
// verify-login-otp, login-with-password, refresh-token, logout,
// complete-profile and user/profile. Access tokens are JWT-shaped (HS256 over
// a per-run secret) with an "exp" claim; refresh tokens are random and are
// replaced at each refresh. Sign-in codes are printed through the server's
// logger, as a development SMS gateway would.
//
// Other modules authenticate their requests with `authenticate`.
class StandinAuth : public StandinModule {
public:
    static inline const QString ownerPhone = QStringLiteral("09120000001");
    static inline const QString staffPhone = QStringLiteral("09120000002");
    // The demo accounts' password (stand-in data only).
    static inline const QString demoPassword = QStringLiteral("123456");

    StandinAuth();

    void install(StandinServer& server) override;

    // The account of a request's valid access token, or null.
    const StandinAccount* authenticate(const StandinRequest& request) const;
    // The answer to a request without a valid access token.
    static StandinReply unauthorized();

    // --- for tests and the demo (thread-safe) ---
    struct Session {
        QString accessToken;
        QString refreshToken;
    };
    // Signs `phone`'s account in (creating an owner account when missing).
    Session signIn(const QString& phone);
    std::optional<QString> lastCode(const QString& phone) const;
    void setCodeGenerator(std::function<QString()> generator);
    void setAccessTokenLifetime(std::chrono::seconds lifetime);
    std::optional<StandinAccount> account(const QString& phone) const;
    // A token signed like the server's, with the given "exp".
    QString makeAccessToken(const QString& sessionId, const QString& accountId, qint64 exp) const;

    // The signing secret, accounts and sessions, so that a restarted demo
    // server still knows the program's stored session.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject& state);

private:
    struct SessionState {
        QString accountId;
        QString refreshToken;
    };

    StandinReply sendCode(const StandinRequest& request, bool mustExist);
    StandinReply verifyCode(const StandinRequest& request, bool login);
    StandinReply loginWithPassword(const StandinRequest& request);
    StandinReply refresh(const StandinRequest& request);
    StandinReply logout(const StandinRequest& request);
    StandinReply completeProfile(const StandinRequest& request);
    StandinReply profile(const StandinRequest& request);

    StandinAccount* findByPhone(const QString& phone);
    StandinAccount* findById(const QString& id);
    StandinAccount& createOwner(const QString& phone);
    Session openSession(const StandinAccount& account);
    StandinReply sessionReply(const StandinAccount& account, const QString& message);
    // The session id of a valid access token, or "".
    QString validSession(const QString& token) const;

    StandinServer* m_server = nullptr;
    QByteArray m_secret;
    QList<StandinAccount> m_accounts;
    QHash<QString, SessionState> m_sessions;   // by session id
    QHash<QString, QString> m_codes;           // phone → last code sent
    std::function<QString()> m_codeGenerator;
    std::chrono::seconds m_accessLifetime{15 * 60};
    int m_nextId = 1;
};
