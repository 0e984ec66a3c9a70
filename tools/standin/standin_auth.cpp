/*
 * Signs accounts in by one-time code or password and keeps their sessions in memory. The routes
 * registered by install() find or create an account by phone, open a session and hand back a
 * signed access token with a random refresh token. Later requests come back through
 * authenticate(), which checks the token's signature and expiry and then looks its session up, so
 * removing a session cuts off its tokens at once. Accounts, codes, sessions and the signing secret
 * are shared state, which the helpers for outside callers reach under the server's mutex.
 * install() has to run before those helpers, because it supplies the server they lock.
 */
#include "tools/standin/standin_auth.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {


// The URL alphabet has no '.', so the encoded parts can be joined with dots and split again.
// Padding is dropped, and validSession() compares signatures in this same form.
QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray randomBytes(int count)
{
    // The bytes start uninitialized and the loop overwrites each one, so nothing may read the
    // array before it ends.
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

QString randomToken()
{
    // 32 bytes are 256 bits, which at 6 bits a character give 43 characters without padding.
    return QString::fromLatin1(base64Url(randomBytes(32)));
}

// "9123456789" and "09123456789" are the same phone.
QString normalizePhone(const QString& phone)
{
    // Only a ten-character text that starts with 9 gains the 0; other input is merely trimmed, so
    // the result still has to pass isMobile() where the format matters.
    const QString trimmed = phone.trimmed();
    return trimmed.size() == 10 && trimmed.startsWith(u'9') ? u'0' + trimmed : trimmed;
}

// Expects the normalized form: 11 characters, "09" first, ASCII digits throughout. "09123456789"
// passes, while "+989123456789" fails on its length of 13.
bool isMobile(const QString& phone)
{
    if (phone.size() != 11 || !phone.startsWith(QLatin1String("09")))
        return false;
    // QChar::isDigit() would also accept Persian and Arabic digits, which would make a second
    // spelling of the same phone and miss the stored one.
    for (const QChar c : phone) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Keeps "never set" (JSON null) apart from "set to an empty text" (""); restoreState() relies on
// that difference to rebuild the optional.
QJsonValue optionalText(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

const QString kSuccess = QStringLiteral("success");
const QString kMessage = QStringLiteral("message");

} // namespace

// Serves both the profile replies and saveState(), so restoreState() reads these same keys. The
// password is left out here, and saveState() adds it on its own.
QJsonObject StandinAccount::toJson() const
{
    return {{QStringLiteral("_id"), id},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("is_staff"), isStaff},
            {QStringLiteral("permissions"), QJsonArray::fromStringList(permissions)},
            {QStringLiteral("businessname"), optionalText(businessname)},
            {QStringLiteral("job"), optionalText(job)},
            {QStringLiteral("refer_code"), optionalText(referCode)}};
}

// Each instance draws its own secret, so tokens from an earlier run are accepted only after
// restoreState() has brought back the secret and the sessions.
StandinAuth::StandinAuth() : m_secret(randomBytes(32))
{
    // Pads to five digits with zeros: a draw of 42 becomes "00042". The code is compared as text,
    // so the leading zeros count.
    m_codeGenerator = [] { return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000), 5, 10, QChar(u'0')); };

    StandinAccount owner;
    owner.id = QStringLiteral("665f1c2a9b1e4a0012ab0001");
    owner.phone = ownerPhone;
    owner.password = demoPassword;
    owner.businessname = QStringLiteral("فروشگاه نمونه");
    owner.job = QStringLiteral("پوشاک و کیف");
    m_accounts.append(owner);

    StandinAccount staff;
    staff.id = QStringLiteral("665f1c2a9b1e4a0012ab0002");
    staff.phone = staffPhone;
    staff.password = demoPassword;
    staff.isStaff = true;
    staff.permissions = {QStringLiteral("invoice.browse"), QStringLiteral("invoice.add"),
                         QStringLiteral("product.browse"), QStringLiteral("customer.browse"),
                         QStringLiteral("appointment.browse")};
    m_accounts.append(staff);
    // The two seeded ids end in 0001 and 0002, so the first account made by createOwner() gets
    // 0003.
    m_nextId = 3;
}

void StandinAuth::install(StandinServer& server)
{
    // Set before any route can run, since the handlers log and lock through it. The lambdas
    // capture this, so the object must outlive the routes registered here.
    m_server = &server;
    // The flag separates sign-up from login: with false an unknown phone is let through and gets
    // an account on verification, with true it ends in a 404.
    server.route("POST", QStringLiteral("/auth/send-otp"), [this](const auto& r) { return sendCode(r, false); });
    server.route("POST", QStringLiteral("/auth/login-otp"), [this](const auto& r) { return sendCode(r, true); });
    server.route("POST", QStringLiteral("/auth/verify-otp"), [this](const auto& r) { return verifyCode(r, false); });
    server.route("POST", QStringLiteral("/auth/verify-login-otp"), [this](const auto& r) { return verifyCode(r, true); });
    server.route("POST", QStringLiteral("/auth/login-with-password"),
                 [this](const auto& r) { return loginWithPassword(r); });
    server.route("POST", QStringLiteral("/auth/refresh-token"), [this](const auto& r) { return refresh(r); });
    server.route("POST", QStringLiteral("/auth/logout"), [this](const auto& r) { return logout(r); });
    server.route("PUT", QStringLiteral("/auth/complete-profile"), [this](const auto& r) { return completeProfile(r); });
    server.route("GET", QStringLiteral("/user/profile"), [this](const auto& r) { return profile(r); });
}

// --- tokens ---

QString StandinAuth::makeAccessToken(const QString& sessionId, const QString& accountId, qint64 exp) const
{
    const QByteArray header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
    // The random "jti" makes two tokens of one session differ even when they are issued within the
    // same second. "sub" is informative here: authenticate() takes the account from the session,
    // not from this claim.
    const QJsonObject claims{{QStringLiteral("sub"), accountId},
                             {QStringLiteral("sid"), sessionId},
                             {QStringLiteral("jti"), QString::fromLatin1(randomBytes(8).toHex())},
                             {QStringLiteral("iat"), QDateTime::currentSecsSinceEpoch()},
                             {QStringLiteral("exp"), exp}};
    const QByteArray payload = base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    // The signature covers the encoded text, not the JSON, so validSession() can check it before
    // decoding anything.
    const QByteArray signature =
        QMessageAuthenticationCode::hash(header + '.' + payload, m_secret, QCryptographicHash::Sha256);
    return QString::fromLatin1(header + '.' + payload + '.' + base64Url(signature));
}

// Returns the session id, or an empty string for a token that is malformed, wrongly signed,
// expired or logged out. It takes no lock itself, though it reads m_sessions.
QString StandinAuth::validSession(const QString& token) const
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return {};
    const QByteArray expected =
        QMessageAuthenticationCode::hash(parts[0] + '.' + parts[1], m_secret, QCryptographicHash::Sha256);
    if (base64Url(expected) != parts[2])
        return {};
    // The signature has matched by now, so this part is what makeAccessToken() encoded, and
    // decoding and parsing need no error path.
    const auto payload = QByteArray::fromBase64Encoding(parts[1], QByteArray::Base64UrlEncoding);
    const QJsonObject claims = QJsonDocument::fromJson(*payload).object();
    // The expiry second itself is already too late: a token issued at 1000 with a lifetime of 60
    // works through 1059 and fails at 1060. A missing "exp" reads as 0 and is refused too.
    if (claims.value(QStringLiteral("exp")).toInteger() <= QDateTime::currentSecsSinceEpoch())
        return {};
    const QString session = claims.value(QStringLiteral("sid")).toString();
    // An unexpired token still fails once logout() has removed its session, or when restoreState()
    // has replaced the sessions without it.
    return m_sessions.contains(session) ? session : QString();
}

// Returns null when the token or its account is not found. The pointer leads into m_accounts and
// outlives the lock taken here, so it must not be kept across a change to that list, such as an
// append in createOwner().
const StandinAccount* StandinAuth::authenticate(const StandinRequest& request) const
{
    std::scoped_lock lock(m_server->mutex());
    const QString session = validSession(request.bearerToken());
    if (session.isEmpty())
        return nullptr;
    const QString id = m_sessions.value(session).accountId;
    for (const auto& account : m_accounts) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

StandinReply StandinAuth::unauthorized()
{
    return StandinReply::failure(401, QStringLiteral("توکن نامعتبر یا منقضی شده است"), QStringLiteral("TOKEN_INVALID"));
}

// Adds a session without touching earlier ones, so one account can be signed in several times. The
// stored entry pairs the account id with the refresh token, whereas the returned Session carries
// the access token in its first field.
StandinAuth::Session StandinAuth::openSession(const StandinAccount& account)
{
    const QString sessionId = QString::fromLatin1(randomBytes(12).toHex());
    const QString refreshToken = randomToken();
    m_sessions.insert(sessionId, {account.id, refreshToken});
    const qint64 exp = QDateTime::currentSecsSinceEpoch() + m_accessLifetime.count();
    return {makeAccessToken(sessionId, account.id, exp), refreshToken};
}

StandinReply StandinAuth::sessionReply(const StandinAccount& account, const QString& message)
{
    const Session session = openSession(account);
    return StandinReply::json({{kSuccess, true},
                               {kMessage, message},
                               {QStringLiteral("accessToken"), session.accessToken},
                               {QStringLiteral("refreshToken"), session.refreshToken}});
}

// --- accounts ---

StandinAccount* StandinAuth::findByPhone(const QString& phone)
{
    // Stored phones are in normalized form, so the argument is brought to that form before
    // comparing and callers may pass either spelling.
    const QString normalized = normalizePhone(phone);
    for (auto& account : m_accounts) {
        if (account.phone == normalized)
            return &account;
    }
    return nullptr;
}

// Gives a writable account, where authenticate() hands out a const one.
StandinAccount* StandinAuth::findById(const QString& id)
{
    for (auto& account : m_accounts) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

StandinAccount& StandinAuth::createOwner(const QString& phone)
{
    StandinAccount account;
    // Four zero-padded digits after the 20-character prefix keep the id at 24 characters: counter
    // 3 gives "0003". From 10000 on the id would grow longer.
    account.id = QStringLiteral("665f1c2a9b1e4a0012ab%1").arg(m_nextId++, 4, 10, QChar(u'0'));
    account.phone = normalizePhone(phone);
    m_accounts.append(account);
    // The reference points into the list and holds only until the next append. The new account has
    // no password, so it can sign in by code only until one is restored.
    return m_accounts.last();
}

// --- routes ---

StandinReply StandinAuth::sendCode(const StandinRequest& request, bool mustExist)
{
    const QString phone = normalizePhone(request.json().value(QStringLiteral("phone")).toString());
    if (!isMobile(phone))
        return StandinReply::failure(400, QStringLiteral("شماره موبایل نامعتبر است"));
    if (mustExist && !findByPhone(phone))
        return StandinReply::failure(404, QStringLiteral("کاربری با این شماره ثبت نشده است"));
    const QString code = m_codeGenerator();
    // One code per phone: asking again overwrites the earlier code, which then stops working. The
    // normalized phone is the key, and verifyCode() looks it up the same way.
    m_codes.insert(phone, code);
    m_server->log(QStringLiteral("sign-in code for %1: %2").arg(phone, code));
    return StandinReply::json({{kSuccess, true}, {kMessage, QStringLiteral("کد تأیید ارسال شد")}});
}

StandinReply StandinAuth::verifyCode(const StandinRequest& request, bool login)
{
    const QJsonObject body = request.json();
    const QString phone = normalizePhone(body.value(QStringLiteral("phone")).toString());
    const QString code = body.value(QStringLiteral("code")).toString();
    // A phone without a pending code yields an empty string from value(), so an empty code has to
    // be refused first or it would match.
    if (code.isEmpty() || m_codes.value(phone) != code)
        return StandinReply::json({{kSuccess, false}, {kMessage, QStringLiteral("کد وارد شده صحیح نیست")}});
    StandinAccount* account = findByPhone(phone);
    if (login && !account)
        return StandinReply::failure(404, QStringLiteral("کاربری با این شماره ثبت نشده است"));
    // The code is used up only after the account check. A login refused with 404 leaves it in
    // place, and the same code can still complete a sign-up through the other route.
    m_codes.remove(phone);
    if (!account)
        account = &createOwner(phone);
    return sessionReply(*account, QStringLiteral("ورود انجام شد"));
}

StandinReply StandinAuth::loginWithPassword(const StandinRequest& request)
{
    const QJsonObject body = request.json();
    const StandinAccount* account = findByPhone(body.value(QStringLiteral("phone")).toString());
    const QString password = body.value(QStringLiteral("password")).toString();
    // Accounts created by code have an empty password, and without the isEmpty() test an empty
    // input would open them. An unknown phone and a wrong password get the same answer.
    if (!account || account->password.isEmpty() || account->password != password)
        return StandinReply::json({{kSuccess, false}, {kMessage, QStringLiteral("شماره یا رمز عبور اشتباه است")}});
    return sessionReply(*account, QStringLiteral("ورود انجام شد"));
}

StandinReply StandinAuth::refresh(const StandinRequest& request)
{
    const QString token = request.json().value(QStringLiteral("refreshToken")).toString();
    // Sessions are keyed by id, so the refresh token is found by a scan. An empty token skips the
    // loop, since a restored session may hold an empty one that would match.
    for (auto it = m_sessions.begin(); !token.isEmpty() && it != m_sessions.end(); ++it) {
        if (it->refreshToken != token)
            continue;
        // Each refresh token works once: it is replaced in place, which keeps the iterator valid
        // and the session id unchanged. Access tokens issued earlier for this session stay good
        // until their own expiry.
        it->refreshToken = randomToken();
        const qint64 exp = QDateTime::currentSecsSinceEpoch() + m_accessLifetime.count();
        return StandinReply::json({{kSuccess, true},
                                   {QStringLiteral("accessToken"), makeAccessToken(it.key(), it->accountId, exp)},
                                   {QStringLiteral("refreshToken"), it->refreshToken}});
    }
    return StandinReply::failure(401, QStringLiteral("نشست نامعتبر است، دوباره وارد شوید"));
}

StandinReply StandinAuth::logout(const StandinRequest& request)
{
    const QString session = validSession(request.bearerToken());
    if (session.isEmpty())
        return unauthorized();
    // Dropping the entry ends both halves of the sign-in: the refresh token is no longer found,
    // and access tokens with this "sid" fail in validSession().
    m_sessions.remove(session);
    return StandinReply::json({{kSuccess, true}, {kMessage, QStringLiteral("خروج انجام شد")}});
}

StandinReply StandinAuth::completeProfile(const StandinRequest& request)
{
    const StandinAccount* signedIn = authenticate(request);
    if (!signedIn)
        return unauthorized();
    StandinAccount* account = findById(signedIn->id);
    // A field that yields no value keeps what the account had, so a request can change one of the
    // three alone.
    if (const auto value = request.formField(QStringLiteral("businessname")))
        account->businessname = *value;
    if (const auto value = request.formField(QStringLiteral("job")))
        account->job = *value;
    if (const auto value = request.formField(QStringLiteral("refer_code")))
        account->referCode = *value;
    return StandinReply::json({{kSuccess, true},
                               {kMessage, QStringLiteral("اطلاعات با موفقیت ذخیره شد")},
                               {QStringLiteral("data"), account->toJson()}});
}

StandinReply StandinAuth::profile(const StandinRequest& request)
{
    const StandinAccount* account = authenticate(request);
    if (!account)
        return unauthorized();
    return StandinReply::json({{kSuccess, true}, {QStringLiteral("user"), account->toJson()}});
}

// --- test and demo helpers ---

StandinAuth::Session StandinAuth::signIn(const QString& phone)
{
    std::scoped_lock lock(m_server->mutex());
    StandinAccount* account = findByPhone(phone);
    if (!account)
        account = &createOwner(phone);
    return openSession(*account);
}

// Gives the pending code, or nothing when none was sent or verifyCode() has already used it up.
std::optional<QString> StandinAuth::lastCode(const QString& phone) const
{
    std::scoped_lock lock(m_server->mutex());
    const auto it = m_codes.constFind(normalizePhone(phone));
    return it == m_codes.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

// sendCode() calls the generator unchecked, so it must hold a callable, and one that returns a
// non-empty text, because verifyCode() refuses empty codes.
void StandinAuth::setCodeGenerator(std::function<QString()> generator)
{
    std::scoped_lock lock(m_server->mutex());
    m_codeGenerator = std::move(generator);
}

// Affects tokens made from now on, by sign-in or refresh; those already issued carry their own
// "exp". A lifetime of zero yields tokens that are expired at once.
void StandinAuth::setAccessTokenLifetime(std::chrono::seconds lifetime)
{
    std::scoped_lock lock(m_server->mutex());
    m_accessLifetime = lifetime;
}

// Returns a copy, so the caller can read it after the lock is gone and while the list changes.
std::optional<StandinAccount> StandinAuth::account(const QString& phone) const
{
    std::scoped_lock lock(m_server->mutex());
    const QString normalized = normalizePhone(phone);
    for (const auto& account : m_accounts) {
        if (account.phone == normalized)
            return account;
    }
    return std::nullopt;
}

// Called while the server is stopped (before start, after stop).
QJsonObject StandinAuth::saveState() const
{
    // The secret and the sessions are saved together because an access token needs both to stay
    // valid. Pending codes and the token lifetime are not part of the state.
    QJsonArray accounts;
    for (const StandinAccount& account : m_accounts) {
        QJsonObject entry = account.toJson();
        entry.insert(QStringLiteral("password"), account.password);
        accounts.append(entry);
    }
    QJsonObject sessions;
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
        sessions.insert(it.key(), QJsonObject{{QStringLiteral("account"), it->accountId},
                                              {QStringLiteral("refresh"), it->refreshToken}});
    return {{QStringLiteral("secret"), QString::fromLatin1(m_secret.toBase64())},
            {QStringLiteral("accounts"), accounts},
            {QStringLiteral("sessions"), sessions},
            {QStringLiteral("next_id"), m_nextId}};
}

void StandinAuth::restoreState(const QJsonObject& state)
{
    const QByteArray secret = QByteArray::fromBase64(state.value(QLatin1String("secret")).toString().toLatin1());
    // A missing or short secret rejects the whole state before anything is changed, so an empty
    // object leaves the seeded accounts as they are.
    if (secret.size() < 16)
        return;
    m_secret = secret;
    // Turns JSON null or an absent key back into an unset optional, while "" stays a set but empty
    // text.
    const auto text = [](const QJsonValue& value) {
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    QList<StandinAccount> accounts;
    for (const QJsonValue& value : state.value(QLatin1String("accounts")).toArray()) {
        const QJsonObject o = value.toObject();
        StandinAccount account;
        account.id = o.value(QLatin1String("_id")).toString();
        account.phone = o.value(QLatin1String("phone")).toString();
        account.password = o.value(QLatin1String("password")).toString();
        account.isStaff = o.value(QLatin1String("is_staff")).toBool();
        for (const QJsonValue& key : o.value(QLatin1String("permissions")).toArray())
            account.permissions << key.toString();
        account.businessname = text(o.value(QLatin1String("businessname")));
        account.job = text(o.value(QLatin1String("job")));
        account.referCode = text(o.value(QLatin1String("refer_code")));
        accounts << account;
    }
    // A state without accounts keeps the current ones, whereas the sessions below are replaced in
    // any case.
    if (!accounts.isEmpty())
        m_accounts = accounts;
    m_sessions.clear();
    const QJsonObject sessions = state.value(QLatin1String("sessions")).toObject();
    for (auto it = sessions.begin(); it != sessions.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        m_sessions.insert(it.key(), {o.value(QLatin1String("account")).toString(),
                                     o.value(QLatin1String("refresh")).toString()});
    }
    // The counter never moves back, so new ids don't repeat ones given out before: with 3 here and
    // 7 saved it becomes 7, and a missing value reads as 0 and leaves 3.
    m_nextId = qMax(m_nextId, state.value(QLatin1String("next_id")).toInt());
}
