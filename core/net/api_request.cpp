/*
 * Converts between the values callers work with and what travels over HTTP: header lists, encoded
 * bodies, decoded answers and request URLs. A body is held as one of several alternatives, and
 * encode() picks the matching writer and returns the bytes with their content type. JSON is
 * written through jsonBytes(), whether it is a whole body, one ordered field or a value shown as
 * text.
 */
#include "core/net/api_request.h"

#include <algorithm>

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

std::optional<QByteArray> headerValue(const HeaderList& headers, QByteArrayView name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// The first match keeps its place but takes the new spelling of the name: setting a to 9 in A:1,
// X:2, a:3 leaves a:9, X:2.
void setHeader(HeaderList& headers, const QByteArray& name, const QByteArray& value)
{
    bool placed = false;
    for (auto it = headers.begin(); it != headers.end();) {
        if (it->first.compare(name, Qt::CaseInsensitive) != 0) {
            ++it;
        } else if (!placed) {
            *it = {name, value};
            placed = true;
            ++it;
        } else {
            // erase() returns the element after the removed one, so advancing here as well would
            // skip a header.
            it = headers.erase(it);
        }
    }
    if (!placed)
        headers.append({name, value});
}

void removeHeader(HeaderList& headers, QByteArrayView name)
{
    headers.removeIf([name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

namespace {

// QJsonDocument takes only an object or an array at its top level, hence the separate path for
// scalars.
QByteArray jsonBytes(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A scalar: written as the only element of an array, brackets removed.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For 5 the wrapped text is "[5]", three bytes, and mid(1, 1) leaves "5".
    return wrapped.mid(1, wrapped.size() - 2);
}

// Written by hand because QJsonObject would sort the keys. Names go through jsonBytes() too, which
// adds the quotes and escapes; an empty list gives "{}".
QByteArray fieldsBytes(const JsonFields& fields)
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += jsonBytes(fields[i].first);
        out += ':';
        out += jsonBytes(fields[i].second);
    }
    out += '}';
    return out;
}

QByteArray formBytes(const MultipartForm& form, const QByteArray& boundary)
{
    QByteArray out;
    for (const auto& [name, value] : form.fields) {
        QByteArray escapedName = name.toUtf8();
        // Backslashes are doubled first; done later, that step would also double the ones added
        // before quotes. Encoding CR and LF keeps a name from ending its header line early.
        escapedName.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', "%0D").replace('\n', "%0A");
        out += "--" + boundary + "\r\n";
        out += "Content-Disposition: form-data; name=\"" + escapedName + "\"\r\n\r\n";
        out += value.toUtf8();
        out += "\r\n";
    }
    // The two dashes at the end mark the last boundary; a form without fields consists of this
    // line alone.
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace

// Each call on a form draws a new boundary, so the bytes and the content type must come from the
// same call.
ApiBody::Encoded ApiBody::encode() const
{
    static const QByteArray json = "application/json";
    if (const auto* value = std::get_if<QJsonValue>(&m_value))
        return {jsonBytes(*value), json};
    if (const auto* fields = std::get_if<JsonFields>(&m_value))
        return {fieldsBytes(*fields), json};
    if (const auto* form = std::get_if<MultipartForm>(&m_value)) {
        // The boundary must not occur inside a field's value; 128 random bits make that
        // practically impossible without searching the values.
        const quint64 a = QRandomGenerator::global()->generate64();
        const quint64 b = QRandomGenerator::global()->generate64();
        const QByteArray boundary = "zorvel-" + QByteArray::number(a, 16) + QByteArray::number(b, 16);
        return {formBytes(*form, boundary), "multipart/form-data; boundary=" + boundary};
    }
    return {{}, json};
}

ApiBody ApiBody::withField(const QString& name, const QJsonValue& value) const
{
    if (const auto* held = std::get_if<QJsonValue>(&m_value); held && held->isObject()) {
        QJsonObject object = held->toObject();
        object.insert(name, value);
        return ApiBody(std::move(object));
    }
    if (const auto* fields = std::get_if<JsonFields>(&m_value)) {
        JsonFields copy = *fields;
        // A known name is changed in place, so the sending order stays as it was.
        const auto it = std::find_if(copy.begin(), copy.end(), [&name](const auto& field) { return field.first == name; });
        if (it != copy.end())
            it->second = value;
        else
            copy.append({name, value});
        return ApiBody(std::move(copy));
    }
    return *this;
}

QJsonValue decodeJsonBody(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty())
        return QJsonValue::Null;
    // Wrapping lets any JSON value (also a bare text or number) be parsed.
    QJsonParseError error{};
    // The size check matters because wrapping makes "1,2" a valid array of two; it is returned as
    // text, not as 1.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + bytes + "]", &error);
    if (error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1)
        return doc.array().first();
    return QJsonValue(QString::fromUtf8(bytes));
}

// A text comes back without the quotes that jsonBytes() would put around it.
QString jsonText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
    case QJsonValue::Double:
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    return QString::fromUtf8(jsonBytes(value));
}

QString buildRequestUrl(const QString& baseUrl, const QString& path, const QueryParams& query)
{
    QString url;
    if (path.startsWith(QLatin1String("http:")) || path.startsWith(QLatin1String("https:"))) {
        url = path;
    } else {
        const QString joined = baseUrl + path;
        const qsizetype scheme = joined.indexOf(QLatin1String("://"));
        const qsizetype restStart = scheme < 0 ? 0 : scheme + 3;
        url = joined.left(restStart);
        url.reserve(joined.size());
        for (qsizetype i = restStart; i < joined.size(); ++i) {
            // Looks back in the joined text, not in the result, so a run of any length leaves just
            // its first slash.
            if (joined[i] == u'/' && i > restStart && joined[i - 1] == u'/')
                continue;
            url += joined[i];
        }
    }
    if (query.isEmpty())
        return url;
    QString encoded;
    for (const auto& [name, value] : query) {
        if (!encoded.isEmpty())
            encoded += u'&';
        // Encoding covers "&" and "=" as well, so a value "a&b" is sent as "a%26b" and cannot
        // start another parameter.
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return url + (url.contains(u'?') ? u'&' : u'?') + encoded;
}
