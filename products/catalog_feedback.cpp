/*
 * Turns failures into readable text and forwards snack bars and delete questions to the shared
 * widgets with this area's wording.
 */
#include "products/catalog_feedback.h"

#include "core/net/api_error.h"
#include "products/stock_texts.h"
#include "resources/resource_operations.h"
#include "widgets/feedback/feedback.h"

#include <QJsonObject>
#include <QWidget>

QString serverMessageOr(const std::exception_ptr& error, const QString& fallback)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so this test comes first.
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& failure) {
        if (!failure.serverAnswered() || !failure.responseBody().isObject())
            return fallback;
        const QJsonValue message = failure.responseBody().toObject().value(QLatin1String("message"));
        // Trimming serves the blank test alone; the message is returned with its own spacing.
        if (message.isString() && !message.toString().trimmed().isEmpty())
            return message.toString();
        return fallback;
    } catch (...) {
        // Failures of other types end here, so none of them reaches the caller.
        return fallback;
    }
}

void showSnackText(QWidget* context, const QString& text)
{
    if (context)
        showSnackMessage(context, text);
}

QCoro::Task<bool> confirmDeletion(QWidget* context, QString message)
{
    return confirmRowAction(context, StockTexts::remove, std::move(message), StockTexts::cancel, StockTexts::confirm,
                            true);
}
