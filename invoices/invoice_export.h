#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class AppContainer;
class QToolButton;
class QWidget;

// The export of a full-screen invoice list (sales and purchases alike).

// One entry of the export menu: the format sent ("excel", "csv") and its label.
struct ExportFormatItem {
    QString value;
    QString label;
};
// "خروجی Excel" then "خروجی CSV".
const QList<ExportFormatItem>& exportFormatItems();

// The app bar's menu button "خروجی" with the entries of exportFormatItems
// (48 high); choosing one calls `onPick` with its format.
QToolButton* makeExportMenuButton(QWidget* parent, std::function<void(const QString& format)> onPick);

// GET apiPath + "/export?format=" + format (only the format: the list's
// search, filters and page are not sent), the answer as bytes, then the save
// dialog with baseName + ".xlsx" for "excel", else ".csv". A saved file says
// "فایل با موفقیت ذخیره شد"; a cancelled dialog says nothing; a failure is a
// red snack bar "خطا در دریافت خروجی: " and its text. Nothing is shown once
// `screen` is gone.
QCoro::Task<void> exportInvoiceList(QPointer<QWidget> screen, AppContainer& container, QString apiPath,
                                    QString baseName, QString format);
