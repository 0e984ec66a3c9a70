#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>

class QWidget;

// How the stock, attribute and variant screens report.

// The text of a failed request: the server's "message" when the error is the
// API client's, the server answered, and its body is an object whose
// "message" is a non-empty text; in every other case (no answer, another
// body, any other kind of failure) `fallback`.
QString serverMessageOr(const std::exception_ptr& error, const QString& fallback);

// A snack bar with `text` in the default colours (list actions, failures
// included, and the success of a generation or a purchase).
void showSnackText(QWidget* context, const QString& text);

// The yes/no question before a deletion: "انصراف" and "تأیید"; true only on
// "تأیید" (a dismissal is a no).
QCoro::Task<bool> confirmDeletion(QWidget* context, QString message);
