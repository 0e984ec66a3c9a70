/*
 * Builds the texts of stock movement rows and shows the rows in a dialog that loads them page by
 * page. The opener creates the dialog, and its first show starts two independent requests, one for
 * reason labels and one for the first page of rows. Each stores its result in members and then
 * calls render(), which rebuilds the list from them, so either answer may arrive first. The rows
 * are kept unfiltered as received and narrowed to the variant when drawn, while paging counts the
 * unfiltered rows. Both loaders outlive a closed dialog, so they check that it still exists after
 * each wait.
 */
#include "products/stock_history.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "products/catalog_feedback.h"
#include "products/catalog_icons.h"
#include "products/stock_texts.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"
#include "resources/resource_operations.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A JSON number in its plain text: 2000, -3, 1.5.
QString plain(const QJsonValue& value)
{
    // The shortest form that reads back to the same number, so 1.5 stays "1.5" and 2000 has no
    // decimals.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isString())
        return value.toString();
    // Null and missing become the word "null", so a caller that wants no text for them, as
    // reason() does, must test for them itself.
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    return {};
}

// Reads a date from ISO text or from an object holding such text under "$date"; a number or any
// other kind gives none.
std::optional<QDateTime> dateOf(const QJsonValue& value)
{
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isObject() && value.toObject().value(QLatin1String("$date")).isString())
        text = value.toObject().value(QLatin1String("$date")).toString();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    // The calendar day is taken from local time: at UTC+3:30, "2024-03-19T21:30:00Z" becomes 01:00
    // on 20 March, and the Jalali date follows that day.
    return date.toLocalTime();
}

// Brings ids to text so that a numeric 42 matches the variant id "42". Other kinds, null and
// missing give "".
QString idText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return {};
}

} // namespace

namespace StockMovementText {

double delta(const QJsonObject& row)
{
    // A "delta" that is not a JSON number, such as the text "5", counts as 0 too.
    return row.value(QLatin1String("delta")).toDouble(0);
}

QString amount(const QJsonObject& row, const ProductRecord& product)
{
    const double applied = delta(row);
    // Just the plus is added here; a negative number goes to the formatter with its own sign.
    const QString sign = applied > 0 ? QStringLiteral("+") : QString();
    const QString inBaseUnit = sign + product.quantityText(applied);
    const QJsonValue entered = row.value(QLatin1String("entered_delta"));
    const QJsonValue unit = row.value(QLatin1String("unit_label"));
    // The entered change needs both its number and its unit label; with either missing or of
    // another kind, the row falls back to the base unit amount.
    if (!entered.isDouble() || !unit.isString())
        return inBaseUnit;
    const QString enteredText = (entered.toDouble() > 0 ? QStringLiteral("+") : QString())
        + formatFaNumber(entered.toDouble()) + u' ' + unit.toString();
    // Entered in the base unit itself: said once.
    if (unit.toString() == product.baseUnitLabel().value_or(QString()))
        return enteredText;
    // The applied change follows in brackets because the entered one is in another unit: an
    // entered 1 with an applied 30 shows both numbers, each with its own plus.
    return enteredText + QStringLiteral(" (") + inBaseUnit + u')';
}

QString reason(const QJsonObject& row, const QHash<QString, QString>& labels)
{
    const QJsonValue value = row.value(QLatin1String("reason"));
    const QString key = value.isString() ? value.toString() : plain(value);
    // Labels are looked up for text reasons alone; a numeric reason 7 is shown as "7". A key
    // without a label, or one drawn before the labels arrive, is shown as it is.
    if (value.isString() && labels.contains(key))
        return labels.value(key);
    // Must come before the return of `key`, which holds the word "null" for these values.
    if (value.isUndefined() || value.isNull())
        return {};
    return key;
}

QString details(const QJsonObject& row, const ProductRecord& product)
{
    // Numbers get the product's unit, while a stock sent as text is shown unchanged, without a
    // unit.
    const auto stock = [&row, &product](const char* key) {
        const QJsonValue value = row.value(QLatin1String(key));
        return value.isDouble() ? product.quantityText(value.toDouble()) : plain(value);
    };
    QStringList parts{StockTexts::historyFrom + stock("previous_stock") + StockTexts::historyTo + stock("new_stock")};
    if (const auto date = dateOf(row.value(QLatin1String("created_at"))))
        parts.append(persianDigits(jalaliLongDate(*date)));
    // A note that is not text reads as empty here and is left out.
    const QString note = row.value(QLatin1String("note")).toString();
    if (!note.isEmpty())
        parts.append(note);
    return parts.join(StockTexts::historySeparator);
}

} // namespace StockMovementText

QList<QJsonObject> movementsForVariant(const QList<QJsonObject>& rows, const std::optional<QString>& variantId)
{
    if (!variantId)
        return rows;
    QList<QJsonObject> shown;
    for (const QJsonObject& row : rows) {
        // A row without a variant id compares as "", so it is left out for any variant whose id is
        // not empty. The order of the rows is kept.
        if (idText(row.value(QLatin1String("variant_id"))) == *variantId)
            shown.append(row);
    }
    return shown;
}

// Builds the widgets without sending a request; loading waits for the first show. The container is
// held by reference and must outlive the dialog, while the product is the dialog's own copy.
StockAdjustmentHistory::StockAdjustmentHistory(AppContainer& container, ProductRecord product,
                                               std::optional<QString> variantId, QString variantTitle, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_product(std::move(product))
    , m_variantId(std::move(variantId))
    , m_variantTitle(std::move(variantTitle))
{
    setObjectName(QStringLiteral("stockHistorySheet"));
    QString heading = StockTexts::historyHeading + m_product.name;
    if (!m_variantTitle.isEmpty())
        heading += QStringLiteral(" (") + m_variantTitle + u')';
    setWindowTitle(heading);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 16);
    layout->setSpacing(10);
    auto* top = new QHBoxLayout;
    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(QStringLiteral("dialogTitle"));
    // Plain text keeps a product name that contains markup from being rendered as rich text.
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    top->addWidget(m_heading, 1);
    auto* close = new QPushButton(StockTexts::close, this);
    close->setProperty("variant", QStringLiteral("text"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press this
    // one and close the sheet.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    layout->addLayout(top);

    m_error = new QLabel(this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    Theme::setLook(m_error, QStringLiteral("error"));
    // The error, empty note, list, more button and ring start hidden; render() decides from the
    // loading state which of them appear.
    m_error->hide();
    layout->addWidget(m_error);

    m_empty = new QLabel(StockTexts::historyEmpty, this);
    m_empty->setAlignment(Qt::AlignCenter);
    Theme::setLook(m_empty, QStringLiteral("emptyNote"));
    m_empty->hide();
    // The note and the list have the same stretch and are not shown together, so whichever is
    // visible fills the middle of the sheet.
    layout->addWidget(m_empty, 1);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("stockHistoryList"));
    m_list->setAccessibleName(heading);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    Theme::setLook(m_list, QStringLiteral("plainList"));
    m_list->hide();
    layout->addWidget(m_list, 1);

    auto* moreRow = new QHBoxLayout;
    moreRow->addStretch();
    m_more = new QPushButton(StockTexts::historyMore, this);
    m_more->setObjectName(QStringLiteral("historyMore"));
    m_more->setProperty("variant", QStringLiteral("outlined"));
    m_more->setAutoDefault(false);
    m_more->hide();
    m_moreRing = new ProgressRing(24, this);
    m_moreRing->hide();
    moreRow->addWidget(m_more);
    moreRow->addWidget(m_moreRing);
    moreRow->addStretch();
    layout->addLayout(moreRow);
    // The same loader serves the first and later pages, since it takes its offset from m_received.
    connect(m_more, &QPushButton::clicked, this,
            [this] { runDetached(loadStockMovementsPage(), "[StockAdjustmentHistory] more"); });
}

void StockAdjustmentHistory::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    place();
    // Showing the dialog again repositions it but loads nothing; without this flag each further
    // show would fetch and append another page.
    if (m_started)
        return;
    m_started = true;
    runDetached(fetchReasonLabels(), "[StockAdjustmentHistory] reasons");
    runDetached(loadStockMovementsPage(), "[StockAdjustmentHistory] first page");
}

// Sizes the sheet and centres it on the bottom edge of the parent's window. For a window of 1000
// by 700 at (100, 50) and a hint 400 high, the sheet is 760 by 400 at (220, 350). Without a
// parent, size and position are left alone.
void StockAdjustmentHistory::place()
{
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window)
        return;
    const QRect area = window->geometry();
    const int width = qMin(area.width(), 760);
    // The 80 % cap wins over the minimum of 360: a window 400 high gives a sheet of 320.
    const int height = qMin(static_cast<int>(area.height() * 0.8), qMax(360, sizeHint().height()));
    setFixedSize(width, qMin(height, static_cast<int>(area.height() * 0.8)));
    move(area.x() + (area.width() - width) / 2, area.y() + area.height() - this->height());
}

QList<QJsonObject> StockAdjustmentHistory::shownRows() const
{
    return movementsForVariant(m_rows, m_variantId);
}

QCoro::Task<void> StockAdjustmentHistory::fetchReasonLabels()
{
    // The sheet can be deleted while the request is pending, so `self` is tested before any member
    // is used after the wait.
    QPointer<StockAdjustmentHistory> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        QueryParams query;
        query.append({QStringLiteral("all"), QStringLiteral("1")});
        const ApiResponse response = co_await client->get(QStringLiteral("/product/stock-movement-reasons"), query);
        if (!self || !response.body.isObject())
            co_return;
        for (const QJsonValue& item : response.body.toObject().value(QLatin1String("data")).toArray()) {
            const QJsonObject reason = item.toObject();
            // An entry lacking a text key or label is skipped, and the remaining ones are still
            // used.
            if (reason.value(QLatin1String("key")).isString() && reason.value(QLatin1String("label")).isString())
                m_labels.insert(reason.value(QLatin1String("key")).toString(),
                                reason.value(QLatin1String("label")).toString());
        }
        // Redraws rows that may have arrived before the labels and so show bare keys.
        render();
    } catch (...) {
        // Without labels the rows show their reason keys.
    }
}

QCoro::Task<void> StockAdjustmentHistory::loadStockMovementsPage()
{
    // A second load during the first would send the same "skip" and append the same rows twice.
    if (m_loading)
        co_return;
    m_loading = true;
    m_error->clear();
    render();
    QPointer<StockAdjustmentHistory> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    const QString path = QStringLiteral("/product/") + recordPathSegment(m_product.id) + QStringLiteral("/stock-movements");
    // The offset counts the rows received, not those shown: if 3 of the first 20 belong to the
    // variant, the next request still skips 20.
    const QueryParams query{{QStringLiteral("limit"), QString::number(kPageSize)},
                            {QStringLiteral("skip"), QString::number(m_received)}};
    try {
        const ApiResponse response = co_await client->get(path, query);
        if (!self)
            co_return;
        if (!response.body.isObject())
            throw std::runtime_error("stock movements: the answer is not an object");
        const QJsonObject body = response.body.toObject();
        const QJsonValue data = body.value(QLatin1String("data"));
        const QJsonValue meta = body.value(QLatin1String("meta"));
        // An absent or null "data" is an empty page, and an absent or null "meta" means no total;
        // any other wrong kind is reported as a failure.
        if ((!data.isArray() && !data.isUndefined() && !data.isNull())
            || (!meta.isObject() && !meta.isUndefined() && !meta.isNull()))
            throw std::runtime_error("stock movements: \"data\" or \"meta\" has the wrong kind");
        // Rows are gathered aside first, so a bad row leaves m_rows and m_received unchanged and
        // the next attempt asks for the same page.
        QList<QJsonObject> page;
        for (const QJsonValue& row : data.toArray()) {
            if (!row.isObject())
                throw std::runtime_error("stock movements: a row is not an object");
            page.append(row.toObject());
        }
        m_rows.append(page);
        m_received += static_cast<int>(page.size());
        const QJsonValue total = meta.toObject().value(QLatin1String("total"));
        // Without a numeric total, the rows received so far count as the total, which makes
        // m_received equal to m_total and hides the more button.
        m_total = total.isDouble() ? static_cast<int>(total.toDouble()) : static_cast<int>(m_rows.size());
    } catch (...) {
        const auto error = std::current_exception();
        if (!self)
            co_return;
        // Failed requests and the throws above both end here; render() shows the line because its
        // text is no longer empty.
        m_error->setText(serverMessageOr(error, StockTexts::historyFailed));
    }
    if (!self)
        co_return;
    // Reached after success and failure alike; if it stayed set, the guard at the top would block
    // further loads.
    m_loading = false;
    render();
}

// Sets the visibility of each part from the current state and rebuilds the list from scratch, so
// it can be called after any change to rows, labels, error or loading flag.
void StockAdjustmentHistory::render()
{
    const auto& colors = Theme::colors();
    m_error->setVisible(!m_error->text().isEmpty());
    const QList<QJsonObject> rows = shownRows();
    const bool firstLoad = m_loading && m_received == 0;
    m_empty->setVisible(rows.isEmpty() && !m_loading);
    m_list->setVisible(!rows.isEmpty());
    // Compares unfiltered counts: with a total of 45, more remain after 40 rows and none after 45,
    // however few belong to the variant. The empty note can therefore appear beside the more
    // button.
    const bool hasMore = m_received < m_total;
    m_more->setVisible(hasMore && !m_loading);
    m_moreRing->setVisible(m_loading && !firstLoad && hasMore);

    // Clearing the list loses the current row. New pages are appended at the end, so the saved
    // index still points to the same movement afterwards.
    const int current = m_list->currentRow();
    m_list->clear();
    for (const QJsonObject& row : rows) {
        // The same test as for the plus of the applied amount, so the arrow agrees with that sign.
        const bool up = StockMovementText::delta(row) > 0;
        const QString first = StockMovementText::reason(row, m_labels) + StockTexts::historySeparator
            + StockMovementText::amount(row, m_product);
        const QString second = StockMovementText::details(row, m_product);
        auto* item = new QListWidgetItem(m_list);
        // The visible texts sit in labels inside the item's widget, so the item itself needs this
        // text for screen readers.
        item->setData(Qt::AccessibleTextRole, QString(first + QStringLiteral("، ") + second));
        auto* widget = new QWidget;
        auto* line = new QHBoxLayout(widget);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(12);
        auto* icon = new QLabel(widget);
        icon->setPixmap(catalogIcon(up ? CatalogIcon::TrendUp : CatalogIcon::TrendDown,
                                    up ? colors.success : colors.error)
                            .pixmap(24, 24));
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new QLabel(first, widget);
        title->setTextFormat(Qt::PlainText);
        Theme::setLook(title, QStringLiteral("strong"));
        auto* subtitle = new QLabel(second, widget);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setWordWrap(true);
        Theme::setLook(subtitle, QStringLiteral("detail"));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        // The list does not size a row from its widget, so the height is passed on by hand, with 4
        // pixels to spare.
        item->setSizeHint(widget->sizeHint() + QSize(0, 4));
        m_list->setItemWidget(item, widget);
    }
    if (current >= 0 && current < m_list->count())
        m_list->setCurrentRow(current);
    // Showing or hiding parts changes the size hint, so a visible sheet is fitted again and stays
    // on the bottom edge.
    if (isVisible())
        place();
}

QCoro::Task<void> openStockHistorySheet(QWidget* context, AppContainer& container, ProductRecord product,
                                        std::optional<QString> variantId, QString variantTitle)
{
    if (!context)
        co_return;
    auto* sheet = new StockAdjustmentHistory(container, std::move(product), std::move(variantId),
                                             std::move(variantTitle), context);
    // The sheet deletes itself on closing, so `sheet` must not be used after the wait below.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowFlag(Qt::FramelessWindowHint);
    // Returns at once with the sheet modal; showing it starts the loading through showEvent(), and
    // the wait that follows lasts until it closes.
    sheet->open();
    co_await dialogFinished(sheet);
}
