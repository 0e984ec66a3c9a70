#pragma once

#include "printing/document_kit.h"
#include "printing/invoice_pdf.h"

#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

class AppContainer;
class QWidget;
struct StoreInfo;

// The body of a customer's history document, from the server's summary map.
// Throws Doc::DocumentError for a summary without a "customer" object, an
// invoice without a readable "date", or a "total" or "price" that is not a
// number. A logo or stamp that is not an image is left out.
Doc::BlockPtr customerHistoryBody(const QJsonObject& summary, const StoreInfo& store);

// The A4 document (2 cm margins), over as many pages as it needs.
Doc::RenderedPdf renderCustomerHistoryPdf(const QJsonObject& summary, const StoreInfo& store);

// "customer_history_" + the name with the characters a file name cannot hold
// ("/", "\\", ":", "*", "?", '"', "<", ">", "|", control characters) as "_" + ".pdf".
QString customerHistoryFileName(const QString& customerName);

// Writes the document into the temporary folder and gives the file's path.
QString buildCustomerHistoryPdf(const QJsonObject& summary, const StoreInfo& store);

// Shares the document ("فایل PDF آماده است", subject "تاریخچه مشتری"): saved
// where the user chooses, then opened (shareFile).
QCoro::Task<ShareOutcome> shareCustomerHistoryPdf(AppContainer& container, QWidget* parent, QString path);

// Prints the document through the system print dialog (A4, job "Document").
QCoro::Task<void> printCustomerHistoryPdf(AppContainer& container, QWidget* parent, QString path);
