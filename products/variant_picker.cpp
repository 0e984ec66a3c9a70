/*
 * Shows a product's active variants in a bottom sheet and hands the chosen one back to an awaiting
 * caller. pickVariant opens the sheet, whose constructor starts a fetch at once; the reply is
 * parsed strictly into VariantChoice values and becomes rows, an empty notice or a failure page
 * with a retry button. Each fetch carries a generation number, so only the latest one may change
 * the sheet. Choosing a row stores the variant and accepts the sheet, and pickVariant then reads
 * it.
 */
#include "products/variant_picker.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "core/util/number_format.h"
#include "core/util/strict_json.h"
#include "widgets/common/bidi_text.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

// A missing title becomes an empty string and a missing sale price stays unset. The buy price is
// read too, but its value is discarded.
VariantChoice VariantChoice::fromJson(const QJsonObject& json)
{
    VariantChoice v;
    v.id = StrictJson::requiredText(json, "_id", "variant");
    v.title = StrictJson::optionalText(json, "title", "variant").value_or(QString());
    v.sellPrice = StrictJson::optionalNumber(json, "sell_price", "variant");
    (void)StrictJson::optionalNumber(json, "buy_price", "variant");
    // Without a stock value in the JSON, the member keeps its default.
    if (const auto stock = StrictJson::optionalNumber(json, "current_stock", "variant"))
        v.currentStock = *stock;
    return v;
}

QString VariantChoice::stockText() const
{
    const double value = currentStock.toDouble();
    // Whole values print as integers, so 12.0 gives "12" while 2.5 takes the general format below.
    // The finite and size tests also guard the cast, since converting NaN, infinity or an
    // out-of-range double to an integer is undefined.
    if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

// The id is taken by value so that the coroutine owns it across the await; the container is a
// reference and must outlive the call. A body that isn't an object, or absent or null data, gives
// an empty list, while data of another shape throws and so counts as a failure.
QCoro::Task<QList<VariantChoice>> fetchActiveVariants(AppContainer& container, QString productId)
{
    ApiClient& client = container.read(apiClientProvider);
    // Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb".
    const QString path = QStringLiteral("/product/")
        + QString::fromLatin1(QUrl::toPercentEncoding(productId)) + QStringLiteral("/variants");
    QueryParams query{{QStringLiteral("status"), QStringLiteral("active")}};
    const ApiResponse response = co_await client.get(path, query);
    QList<VariantChoice> variants;
    if (!response.body.isObject())
        co_return variants;
    const QJsonValue data = response.body.toObject().value(QLatin1String("data"));
    if (data.isUndefined() || data.isNull())
        co_return variants;
    if (!data.isArray())
        throw JsonFormatError("the variant list is not a list");
    for (const QJsonValue& entry : data.toArray()) {
        if (!entry.isObject())
            throw JsonFormatError("a variant is not an object");
        variants.append(VariantChoice::fromJson(entry.toObject()));
    }
    co_return variants;
}

namespace {

// The equal stretches above and below centre the content vertically. The page has no parent yet;
// adding it to the stack gives it an owner.
QWidget* centred(QWidget* content, QWidget* extra = nullptr)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(content, 0, Qt::AlignHCenter);
    if (extra)
        column->addWidget(extra, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* variantRow(const VariantChoice& variant)
{
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setVerticalSpacing(2);
    auto* title = new QLabel(isolateEachPart(variant.title));
    // Plain text shows any markup in a title literally.
    title->setTextFormat(Qt::PlainText);
    Theme::setLook(title, QStringLiteral("strong"));
    auto* stock = new QLabel(VariantPickerTexts::stockPrefix + variant.stockText());
    stock->setTextFormat(Qt::PlainText);
    Theme::setLook(stock, QStringLiteral("note"));
    grid->addWidget(title, 0, 0);
    grid->addWidget(stock, 1, 0);
    if (variant.sellPrice) {
        auto* price = new QLabel(formatFaNumber(*variant.sellPrice));
        Theme::setLook(price, QStringLiteral("accent"));
        // The price spans both rows, so it sits centred beside the title and the stock.
        grid->addWidget(price, 0, 1, 2, 1, Qt::AlignVCenter);
    }
    grid->setColumnStretch(0, 1);
    // The row widget covers its list item; letting mouse events through is what allows the list to
    // report itemClicked.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace

VariantPickerSheet::VariantPickerSheet(QString productId, const QString& productName, QWidget* parent)
    : BottomSheet(parent, 600, 0.7), m_productId(std::move(productId)),
      m_heading(new QLabel(VariantPickerTexts::headingPrefix + productName)), m_stack(new QStackedWidget),
      m_list(new QListWidget), m_retry(new QPushButton(VariantPickerTexts::retry))
{
    setWindowTitle(m_heading->text());
    m_heading->setTextFormat(Qt::PlainText);
    Theme::setLook(m_heading, QStringLiteral("sheetTitle"));

    auto* failed = new QLabel(VariantPickerTexts::failed);
    Theme::setLook(failed, QStringLiteral("error"));
    auto* empty = new QLabel(VariantPickerTexts::empty);
    empty->setWordWrap(true);
    empty->setAlignment(Qt::AlignCenter);
    Theme::setLook(empty, QStringLiteral("muted"));
    m_retry->setCursor(Qt::PointingHandCursor);

    m_list->setObjectName(QStringLiteral("variantList"));
    m_list->setAccessibleName(m_heading->text());
    Theme::setLook(m_list, QStringLiteral("pickList"));
    // The click signal serves the pointer and the activation signal below serves the keyboard;
    // both end in choose.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });

    // showState uses the numeric value of State as the page index, so the order of these four
    // pages must match the enum.
    m_stack->addWidget(centred(new ProgressRing(32)));
    m_stack->addWidget(centred(failed, m_retry));
    m_stack->addWidget(centred(empty));
    m_stack->addWidget(m_list);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);
    column->addWidget(m_heading);
    column->addWidget(m_stack, 1);
    setMinimumHeight(240);

    connect(m_retry, &QPushButton::clicked, this, &VariantPickerSheet::fetch);
    // This emits stateChanged for loading before a caller can connect, so a listener doesn't
    // receive that first signal.
    fetch();
}

void VariantPickerSheet::fetch()
{
    showState(State::loading);
    // Raising the generation makes the results of earlier fetches stale, even though their
    // requests keep running.
    runDetached(runFetch(++m_generation), "[VariantPickerSheet] fetch");
}

QCoro::Task<void> VariantPickerSheet::runFetch(int generation)
{
    QPointer<VariantPickerSheet> self(this);
    // An unset optional means the fetch failed, which keeps failure apart from a successful but
    // empty list.
    std::optional<QList<VariantChoice>> variants;
    try {
        variants = co_await fetchActiveVariants(AppContainer::instance(), m_productId);
    } catch (...) {
        variants.reset();
    }
    // The pointer is tested first because m_generation belongs to the sheet. If fetch 1 answers
    // after fetch 2 has started, 1 no longer equals 2 and its result is dropped.
    if (!self || generation != m_generation)
        co_return;
    if (!variants) {
        showState(State::failed);
        co_return;
    }
    // The list rows are built in the order of m_variants, and choose relies on a row number being
    // an index into it.
    m_variants = std::move(*variants);
    m_list->clear();
    for (const VariantChoice& variant : std::as_const(m_variants)) {
        auto* item = new QListWidgetItem(m_list);
        QWidget* row = variantRow(variant);
        // Rows are at least 52 high and grow with their content.
        item->setSizeHint(QSize(0, std::max(row->sizeHint().height(), 52)));
        QString spoken = variant.title + QStringLiteral("، ") + VariantPickerTexts::stockPrefix + variant.stockText();
        if (variant.sellPrice)
            spoken += QStringLiteral("، ") + formatFaNumber(*variant.sellPrice);
        // The item itself has no text, as its content is in the row widget, so a screen reader
        // needs this sentence.
        item->setData(Qt::AccessibleTextRole, spoken);
        m_list->setItemWidget(item, row);
    }
    showState(m_variants.isEmpty() ? State::empty : State::list);
}

void VariantPickerSheet::showState(State state)
{
    m_state = state;
    m_stack->setCurrentIndex(int(state));
    if (state == State::list) {
        // Selecting the first row and focusing the list makes it usable from the keyboard straight
        // away.
        m_list->setCurrentRow(0);
        m_list->setFocus();
    } else if (state == State::failed) {
        m_retry->setFocus();
    }
    // Placement is skipped until the sheet is on screen, as in the constructor's fetch.
    if (isVisible())
        place();
    Q_EMIT stateChanged(state);
}

void VariantPickerSheet::choose(int row)
{
    // Covers a row of -1, which the list returns for an item it doesn't hold.
    if (row < 0 || row >= m_variants.size())
        return;
    // The choice must be stored before accept, because the awaiting caller reads it once the
    // dialog has finished.
    m_chosen = m_variants[row];
    accept();
}

QCoro::Task<std::optional<VariantChoice>> pickVariant(QWidget* context, QString productId, QString productName)
{
    // The context widget owns the sheet and may destroy it during the await; the pointer then
    // turns null and the result is empty, as it is after a dismissal.
    QPointer<VariantPickerSheet> sheet = new VariantPickerSheet(std::move(productId), productName, context);
    sheet->open();
    const std::optional<int> result = co_await dialogFinished(sheet.data());
    std::optional<VariantChoice> chosen;
    if (sheet) {
        if (result == QDialog::Accepted)
            chosen = sheet->chosen();
        // The choice has been copied out by now, so the sheet can be released; otherwise it would
        // stay alive as long as its parent.
        sheet->deleteLater();
    }
    co_return chosen;
}
