#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A table to export: column titles and rows of cells. A cell is a text, a
// number, a flag or null (empty); anything else is written as its JSON text.
struct StandinExportTable {
    QStringList headers;
    QList<QList<QJsonValue>> rows;
};

// The text of a cell: a whole number without ".0", a flag as "true"/"false",
// null as "".
QString standinCellText(const QJsonValue& cell);

// CSV (quoted where needed, CRLF line ends) with a UTF-8 byte order mark, so
// that spreadsheet programs read Persian text correctly.
QByteArray standinCsv(const StandinExportTable& table);

// An .xlsx workbook with one right-to-left sheet named `sheetName`: the header
// row bold, then the rows (numbers as numbers, everything else as text).
// Nothing when the workbook could not be written.
std::optional<QByteArray> standinXlsx(const StandinExportTable& table, const QString& sheetName);
