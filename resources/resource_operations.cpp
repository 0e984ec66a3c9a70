/*
 * Reads a failed request into texts and field errors, builds export paths and record path
 * segments, and asks yes/no questions in a dialog. These are free functions without shared state.
 * asApiError splits request errors from other failures, and answeredBody narrows a request error
 * to one that has a status and a JSON object as body. The save and delete messages fall back to
 * failureText or a fixed text when there is no request error. The confirmations both run through
 * askConfirmation, which opens the dialog and waits for its result.
 */
#include "resources/resource_operations.h"

#include "core/net/api_error.h"
#include "core/util/json_format_error.h"
#include "core/util/json_number.h"
#include "widgets/common/dialog_await.h"
#include "widgets/feedback/feedback.h"
#include "widgets/common/glyphs.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QString resourcePermissionPrefix(const QString& apiPath)
{
    // Only one slash is dropped, so "//a" leaves "/a", whose slash at position 0 gives an empty
    // prefix.
    const QString rest = apiPath.startsWith(u'/') ? apiPath.mid(1) : apiPath;
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? rest : rest.left(slash);
}

// ---------------------------------------------------------------- server errors

namespace {

// The HTTP client's error, or null for any other failure.
const ApiError* asApiError(const std::exception_ptr& error, std::optional<ApiError>& holder)
{
    // Rethrowing a null exception_ptr is undefined, so this test has to come before the try block.
    if (!error)
        return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        // The error is copied out because the caught reference should not be used after the
        // handler. The returned pointer points into the caller's holder and is valid only as long
        // as that holder lives unchanged.
        holder = apiError;
        return &*holder;
    } catch (...) {
        return nullptr;
    }
}

// The response body of an answered request as a map, or none.
std::optional<QJsonObject> answeredBody(const std::exception_ptr& error, std::optional<int>* status = nullptr)
{
    std::optional<ApiError> holder;
    const ApiError* apiError = asApiError(error, holder);
    // An error without a status and a body that is a list or plain text both count as no body
    // here. In these cases `status` is left untouched, so a caller may read it only after a body
    // came back.
    if (!apiError || !apiError->status || !apiError->responseBody().isObject())
        return std::nullopt;
    if (status)
        *status = apiError->status;
    return apiError->responseBody().toObject();
}

// Strings come back without quotes, lists and maps as compact JSON ([1,2] gives "[1,2]"), and null
// or undefined as an empty text.
QString jsonScalarText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return JsonNumber::text(value.toDouble());
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}

} // namespace

QString serverErrorMessage(const std::exception_ptr& error, const QString& defaultText)
{
    const std::optional<QJsonObject> body = answeredBody(error);
    if (body) {
        const QJsonValue message = body->value(QLatin1String("message"));
        // The type is tested first: a "message" that is a number or a map leads to the default
        // text, as an empty string does.
        if (message.isString() && !message.toString().isEmpty())
            return message.toString();
    }
    return defaultText;
}

std::optional<QJsonObject> serverFieldErrors(const std::exception_ptr& error)
{
    const std::optional<QJsonObject> body = answeredBody(error);
    if (!body)
        return std::nullopt;
    const QJsonValue errors = body->value(QLatin1String("errors"));
    // A map is handed on as it is, even when empty; the test for emptiness further down concerns
    // only the map built from a list.
    if (errors.isObject())
        return errors.toObject();
    if (!errors.isArray())
        return std::nullopt;
    QJsonObject fields;
    for (const QJsonValue& element : errors.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        const QJsonValue field = entry.value(QLatin1String("field"));
        const QJsonValue message = entry.value(QLatin1String("message"));
        // An absent key reads as undefined and an explicit null as null; either one drops the
        // element, while other value types are turned into text.
        if (field.isNull() || field.isUndefined() || message.isNull() || message.isUndefined())
            continue;
        // A later element for the same field replaces the earlier one: messages "a" and then "b"
        // for "name" leave only "b".
        fields.insert(jsonScalarText(field), jsonScalarText(message));
    }
    if (fields.isEmpty())
        return std::nullopt;
    return fields;
}

std::optional<QJsonObject> panelFieldErrors(const std::exception_ptr& error)
{
    std::optional<int> status;
    const std::optional<QJsonObject> body = answeredBody(error, &status);
    // The body is tested first because `status` is filled only together with it. A 422 whose
    // "errors" is a list gives no field errors here, unlike in serverFieldErrors.
    if (!body || status != 422)
        return std::nullopt;
    const QJsonValue errors = body->value(QLatin1String("errors"));
    if (!errors.isObject())
        return std::nullopt;
    return errors.toObject();
}

bool fieldErrorsShowable(const QJsonObject& errors, const QList<FieldSpec>& fields)
{
    // The loop runs over the form's fields, so errors under keys the form does not have are
    // ignored. For a list only the first element counts: ["", "too long"] is not showable, and
    // neither is a text of spaces.
    for (const FieldSpec& field : fields) {
        const QJsonValue value = errors.value(field.key);
        QString message;
        if (value.isString())
            message = value.toString();
        else if (value.isArray() && !value.toArray().isEmpty())
            message = jsonScalarText(value.toArray().first());
        if (!message.trimmed().isEmpty())
            return true;
    }
    return false;
}

std::optional<QJsonObject> saveFieldErrors(const std::exception_ptr& error, ListPresentation presentation,
                                           const QList<FieldSpec>& fields)
{
    std::optional<QJsonObject> errors =
        presentation == ListPresentation::page ? serverFieldErrors(error) : panelFieldErrors(error);
    // An empty map gets through both readers but stops here, since it holds no message for any
    // field.
    if (!errors || !fieldErrorsShowable(*errors, fields))
        return std::nullopt;
    return errors;
}

QString saveFailureMessage(const std::exception_ptr& error, ListPresentation presentation, bool creating)
{
    std::optional<ApiError> holder;
    // Request errors are settled before `creating` is looked at, so a create and an update show
    // the same server message. The holder serves only the type test.
    if (asApiError(error, holder))
        return serverErrorMessage(error);
    if (!creating)
        return ResourceListTexts::saveFailed;
    if (presentation == ListPresentation::page)
        return failureText(error, true);
    // The panel keeps an "Exception: " inside the failure's text, whereas the page branch above
    // removes it.
    return ResourceListTexts::saveFailedPrefix + failureText(error, false);
}

QString operationFailureMessage(const std::exception_ptr& error, const QString& defaultText)
{
    std::optional<ApiError> holder;
    // A request error without a usable body ends as the bare default text; only other failures get
    // their own text appended after the colon.
    if (asApiError(error, holder))
        return serverErrorMessage(error, defaultText);
    return defaultText + QStringLiteral(": ") + failureText(error, true);
}

QString failureText(const std::exception_ptr& error, bool stripPrefix)
{
    if (!error)
        return ResourceListTexts::unknownError;
    QString text;
    try {
        // Handlers are tried in order, so JsonFormatError must stay ahead of std::exception to get
        // its fixed text even if it is also a std::exception.
        std::rethrow_exception(error);
    } catch (const JsonFormatError&) {
        text = kUnreadableRecordText;
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = ResourceListTexts::unknownError;
    }
    if (stripPrefix) {
        // The search covers the whole text and removes one occurrence of 11 characters, the length
        // of "Exception: ". "Exception: Exception: x" becomes "Exception: x".
        const qsizetype at = text.indexOf(QLatin1String("Exception: "));
        if (at >= 0)
            text.remove(at, 11);
    }
    return text;
}

QString listLoadErrorText(const std::exception_ptr& error, ListPresentation presentation)
{
    std::optional<ApiError> holder;
    if (const ApiError* apiError = asApiError(error, holder)) {
        if (!apiError->message().isEmpty())
            return ResourceListTexts::loadErrorPrefix + apiError->message();
        const QJsonValue body = apiError->responseBody();
        const QJsonValue message = body.isObject() ? body.toObject().value(QLatin1String("message")) : QJsonValue();
        // On the page an empty "message" is accepted and leaves just the prefix; on the panel it
        // falls through to the unknown error text.
        if (message.isString() && (presentation == ListPresentation::page || !message.toString().isEmpty()))
            return ResourceListTexts::loadErrorPrefix + message.toString();
        return ResourceListTexts::loadErrorPrefix + ResourceListTexts::unknownError;
    }
    return ResourceListTexts::loadErrorPrefix + failureText(error, true);
}

// ---------------------------------------------------------------- export

QString exportQueryRest(const ListQuery& query)
{
    // The query's own text without its paging entries.
    QueryParameters rest;
    for (const auto& [key, value] : query.toQueryParameters()) {
        // With these two entries dropped, the export request does not carry the page the user is
        // looking at, while the other entries stay.
        if (key != QLatin1String("page") && key != QLatin1String("limit"))
            rest.set(key, value);
    }
    return rest.toQueryString();
}

QString exportRequestPath(const QString& apiPath, const QString& format, const ListQuery& query)
{
    // The path already holds its "?" here, so the rest is joined with "&": "/gadget", "csv" and a
    // rest of "sort=name" give "/gadget/export?format=csv&sort=name". Percent-encoded text is pure
    // ASCII, so fromLatin1 loses nothing.
    QString path = apiPath + QStringLiteral("/export?format=") + QString::fromLatin1(QUrl::toPercentEncoding(format));
    const QString rest = exportQueryRest(query);
    if (!rest.isEmpty())
        path += u'&' + rest;
    return path;
}

QString exportFileName(const QString& title, const QString& format)
{
    return title + (format == QLatin1String("excel") ? QStringLiteral(".xlsx") : QStringLiteral(".csv"));
}

QString recordPathSegment(const QString& id)
{
    // A slash in the id is encoded too: "a/b" becomes "a%2Fb" and stays one segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// ---------------------------------------------------------------- confirmations

QDialog* makeConfirmDialog(QWidget* parent, const QString& title, const QString& text, const QString& noLabel,
                           const QString& yesLabel, bool destructive)
{
    const auto& c = Theme::colors();
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("resourceConfirmDialog"));
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    // The dialog deletes itself once closed, so its pointer must not be used after it has
    // finished.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinimumWidth(360);
    dialog->setMaximumWidth(480);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(12);

    const QColor accent = destructive ? c.error : c.primary;
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    // The theme draws a destructive question in red.
    dialog->setProperty("destructive", destructive);
    auto* badge = new QLabel(dialog);
    badge->setObjectName(QStringLiteral("confirmBadge"));
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(glyphPixmap(destructive ? Glyph::Alert : Glyph::Error, 20, accent));
    head->addWidget(badge);
    auto* titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    // By default QLabel guesses the format and would render a title such as "<b>x</b>" as markup.
    titleLabel->setTextFormat(Qt::PlainText);
    head->addWidget(titleLabel, 1);
    layout->addLayout(head);

    auto* message = new QLabel(text, dialog);
    message->setObjectName(QStringLiteral("dialogMessage"));
    message->setTextFormat(Qt::PlainText);   // may hold a record's name
    message->setWordWrap(true);
    // Qt lays a wrapped Persian line out a few pixels wider than the width it
    // wraps at (seen with the theme's font at 11pt), and the label would cut
    // the overflow at its edge: the margins leave room for it.
    message->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(message);
    layout->addSpacing(6);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    auto* no = new QPushButton(noLabel, dialog);
    no->setObjectName(QStringLiteral("confirmNo"));
    no->setProperty("variant", QStringLiteral("text"));
    no->setCursor(Qt::PointingHandCursor);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press one
    // of them. With it off on both buttons, Enter alone does not answer the question.
    no->setAutoDefault(false);
    auto* yes = new QPushButton(yesLabel, dialog);
    yes->setObjectName(QStringLiteral("confirmYes"));
    yes->setCursor(Qt::PointingHandCursor);
    yes->setAutoDefault(false);
    actions->addWidget(no);
    actions->addWidget(yes);
    layout->addLayout(actions);

    // The dialog is also the context object of both connections, so they end with it and the
    // captured pointer is not used after its destruction.
    QObject::connect(no, &QPushButton::clicked, dialog, [dialog] { popWithFalse(dialog); });
    QObject::connect(yes, &QPushButton::clicked, dialog, [dialog] { popWithTrue(dialog); });
    return dialog;
}

namespace {
// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings could dangle after the first suspension.
QCoro::Task<bool> askConfirmation(QPointer<QWidget> context, QString title, QString text, QString noLabel,
                                  QString yesLabel, bool destructive)
{
    // A null or already destroyed context answers no without showing a dialog.
    if (!context)
        co_return false;
    QDialog* dialog = makeConfirmDialog(context.data(), title, text, noLabel, yesLabel, destructive);
    // open() returns at once, so the wait happens in the co_await below and not in a nested event
    // loop.
    dialog->open();
    const std::optional<int> result = co_await dialogFinished(dialog);
    // An empty result never equals Accepted, so a dialog that ends without a result counts as no.
    co_return result == QDialog::Accepted;
}
} // namespace

QCoro::Task<bool> confirmDelete(QWidget* context)
{
    // This is a plain function that hands on the task; the raw pointer becomes a QPointer in the
    // call, which lets askConfirmation notice a destroyed widget.
    return askConfirmation(context, ResourceListTexts::deleteTitle, ResourceListTexts::deleteQuestion,
                           ResourceListTexts::deleteNo, ResourceListTexts::deleteYes, true);
}

QCoro::Task<bool> confirmRowAction(QWidget* context, QString title, QString text, QString noLabel, QString yesLabel,
                                   bool destructive)
{
    return askConfirmation(context, title, text, noLabel, yesLabel, destructive);
}
