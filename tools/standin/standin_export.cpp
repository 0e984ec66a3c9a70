/*
 * Turns a StandinExportTable into the bytes of a CSV file or an .xlsx workbook. Both writers take
 * their text from standinCellText, so a flag, an array or an object reads the same in either
 * format. The CSV is built in memory, line by line. The workbook goes through libxlsxwriter into a
 * temporary folder and is read back once it has been closed.
 */
#include "tools/standin/standin_export.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The longest text a spreadsheet cell holds.
constexpr qsizetype kMaxCellText = 32767;

// Quotes are doubled before the outer pair is added, since the other order would double the outer
// pair too: a"b becomes "a""b". A field without a comma, quote or line break stays as it is.
QByteArray csvField(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        bytes.prepend('"');
        bytes.append('"');
    }
    return bytes;
}

void appendCsvLine(QByteArray& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(csvField(fields[i]));
    }
    out.append("\r\n");
}

} // namespace

QString standinCellText(const QJsonValue& cell)
{
    switch (cell.type()) {
    case QJsonValue::String:
        return cell.toString();
    case QJsonValue::Double: {
        const double number = cell.toDouble();
        // The finite check and the bound come before the cast, because converting an infinite or
        // too large double to qint64 is undefined. 12.0 gives "12", while 12.5 goes to the next
        // line.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3".
        return QString::number(number, 'g', 15);
    }
    case QJsonValue::Bool:
        return cell.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(cell.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(cell.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QByteArray standinCsv(const StandinExportTable& table)
{
    QByteArray out("\xEF\xBB\xBF");
    appendCsvLine(out, table.headers);
    for (const QList<QJsonValue>& row : table.rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QJsonValue& cell : row)
            fields.append(standinCellText(cell));
        appendCsvLine(out, fields);
    }
    return out;
}

std::optional<QByteArray> standinXlsx(const StandinExportTable& table, const QString& sheetName)
{
    // The library writes to a file only; it is read back and removed.
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    const QByteArray localPath = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(localPath.constData());
    if (!workbook)
        return std::nullopt;

    // The limit counts characters, so the cut is made before the conversion to UTF-8. A name the
    // library refuses gives way to "Sheet1".
    QByteArray name = sheetName.left(LXW_SHEETNAME_MAX).toUtf8();
    if (name.isEmpty() || workbook_validate_sheet_name(workbook, name.constData()) != LXW_NO_ERROR)
        name = "Sheet1";
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());
    lxw_format* bold = workbook_add_format(workbook);
    // From here on a failure is carried in this flag instead of returning early, because the
    // workbook is freed only by the close below.
    bool written = sheet && bold;
    if (written) {
        format_set_bold(bold);
        worksheet_right_to_left(sheet);
        const auto writeText = [&](lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format) {
            const QByteArray bytes = text.left(kMaxCellText).toUtf8();
            return worksheet_write_string(sheet, row, column, bytes.constData(), format) == LXW_NO_ERROR;
        };
        for (qsizetype c = 0; c < table.headers.size() && written; ++c)
            written = writeText(0, lxw_col_t(c), table.headers[c], bold);
        for (qsizetype r = 0; r < table.rows.size() && written; ++r) {
            // Row 0 holds the headers, so data row 0 lands in sheet row 1.
            const auto row = lxw_row_t(r + 1);
            const QList<QJsonValue>& cells = table.rows[r];
            for (qsizetype c = 0; c < cells.size() && written; ++c) {
                const QJsonValue& cell = cells[c];
                // The cell stays blank, and the next value still goes into its own column.
                if (cell.isNull() || cell.isUndefined())
                    continue;
                // A NaN or an infinity has no number form in a sheet, so it goes through the text
                // branch.
                if (cell.isDouble() && std::isfinite(cell.toDouble()))
                    written = worksheet_write_number(sheet, row, lxw_col_t(c), cell.toDouble(), nullptr) == LXW_NO_ERROR;
                else
                    written = writeText(row, lxw_col_t(c), standinCellText(cell), nullptr);
            }
        }
    }
    // Closing writes the file and frees the workbook in every case.
    if (workbook_close(workbook) != LXW_NO_ERROR || !written)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
