/*
 * Changes the stock of a product, or of one of its variants, by a signed amount. Free functions
 * read the reason and unit answers, parse and check the typed change and build the request's path
 * and body; the dialog ties them together. Its constructor starts loading the reasons and, for a
 * product with a unit group, the units, and each load moves its own state to done or failed. A
 * submit goes through adjustStock(), which validates, sends the change, and on success closes the
 * dialog before it tells the owner.
 */
#include "products/stock_adjustment.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/net/idempotent_send.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"
#include "products/catalog_feedback.h"
#include "products/stock_texts.h"
#include "resources/resource_operations_core.h"
#include "products/stock_widgets.h"
#include "products/unit_conversion.h"
#include "resources/thin_progress_bar.h"
#include "widgets/theme/theme.h"
#include "resources/resource_operations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace {

// An answer body's "data" list: none for another body or an absent "data".
QJsonArray dataList(const QJsonValue& body, const char* what)
{
    if (!body.isObject())
        return {};
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (data.isNull() || data.isUndefined())
        return {};
    if (!data.isArray())
        throw JsonFormatError(std::string(what) + ": \"data\" is not a list");
    return data.toArray();
}

} // namespace

StockMovementReason StockMovementReason::fromJson(const QJsonObject& json)
{
    StockMovementReason reason;
    reason.key = StrictJson::requiredText(json, "key", "stock movement reason");
    reason.label = StrictJson::requiredText(json, "label", "stock movement reason");
    // The flag's value is not kept: the reason takes only its key and label from the answer.
    StrictJson::optionalFlag(json, "affectsCost", "stock movement reason");
    return reason;
}

// Reasons for which goods leave the stock, so that a positive change contradicts them. Both the
// validation and the help text under the amount rely on this list, so a new reason of that kind
// has to be added here. Any other key, the empty one included, counts as not negative.
bool isNegativeStockReason(const QString& key)
{
    return key == u"damage" || key == u"expired" || key == u"sample" || key == u"internal_use";
}

// One malformed entry throws and loses the whole list, while an answer without "data" is a valid
// empty list.
QList<StockMovementReason> readStockMovementReasons(const QJsonValue& body)
{
    QList<StockMovementReason> reasons;
    for (const QJsonValue& entry : dataList(body, "stock movement reasons")) {
        if (!entry.isObject())
            throw JsonFormatError("stock movement reasons: an entry is not an object");
        reasons.append(StockMovementReason::fromJson(entry.toObject()));
    }
    return reasons;
}

// Errors of the request and of the parsing both reach the awaiting caller, which handles them in
// one place.
QCoro::Task<QList<StockMovementReason>> fetchAdjustmentReasons(ApiClient* client)
{
    const ApiResponse response = co_await client->get(QStringLiteral("/product/stock-movement-reasons"));
    co_return readStockMovementReasons(response.body);
}

// Finds the product's group in the answer and picks the unit to start with: the base unit, then
// the last unit, then a unit of the group. The first two come from the product and are not checked
// against the group's units, so firstKey can name a unit that is not in the list. The quick
// purchase differs in trying the last unit first.
AdjustmentUnits readAdjustmentUnits(const QJsonValue& body, const ProductRecord& product)
{
    AdjustmentUnits result;
    const QString groupKey = product.unitGroup.value_or(QString());
    for (const QJsonValue& entry : dataList(body, "unit groups")) {
        if (!entry.isObject())
            throw JsonFormatError("unit groups: an entry is not an object");
        // Compared as JSON values, so an entry with a missing or non-text key is passed over
        // without an error. Only the matching group is parsed in full, which keeps a malformed
        // other group from mattering.
        if (entry.toObject().value(QLatin1String("key")) != QJsonValue(groupKey))
            continue;
        result.units = UnitGroup::fromJson(entry.toObject()).units;
        break;
    }
    if (product.baseUnitKey && !product.baseUnitKey->isEmpty()) {
        result.firstKey = *product.baseUnitKey;
    } else if (product.lastUnitKey && !product.lastUnitKey->isEmpty()) {
        result.firstKey = *product.lastUnitKey;
    } else if (!result.units.isEmpty()) {
        // The first unit is the fallback, replaced by the first one whose factor is exactly 1: for
        // a carton of 12 followed by a piece of 1, the piece is chosen.
        result.firstKey = result.units.first().key;
        for (const UnitOfMeasure& unit : result.units) {
            if (unit.factor == Decimal::fromInteger(1)) {
                result.firstKey = unit.key;
                break;
            }
        }
    }
    return result;
}

// The product is taken by value because it is read after the co_await, when the caller's object
// may already be gone.
QCoro::Task<AdjustmentUnits> fetchAdjustmentUnits(ApiClient* client, ProductRecord product)
{
    const ApiResponse response = co_await client->get(QStringLiteral("/product/unit-groups"));
    co_return readAdjustmentUnits(response.body, product);
}

// Reads a typed change, or gives none when it is not a plain number. Commas are dropped as
// thousands separators, and both "٫" and "/" become the decimal point, so "1,250/5" is 1250.5 and
// "1/2" is 1.2, not a half.
std::optional<double> readAdjustmentDelta(const QString& text)
{
    QString normalized = normalizeDigits(text);
    normalized.remove(u',');
    normalized.replace(u'٫', u'.');
    normalized.replace(u'/', u'.');
    normalized = normalized.trimmed();
    if (normalized.isEmpty())
        return std::nullopt;
    // Only a sign, digits and one decimal point (no exponent, no "inf").
    static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    // The shape admits "5." and ".5" but refuses a lone point or a second one.
    if (!shape.match(normalized).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(normalized, &ok);
    // A very long run of digits has the right shape but overflows a double, so the result needs
    // its own test.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Gives the first message that applies, or none when the change is valid; the order is unreadable,
// fractional, zero, wrong sign. With the reason "damage", 3 is refused and -3 passes. Without a
// reason the sign is not checked.
std::optional<QString> validateAdjustmentDelta(const QString& text, const ProductRecord& product,
                                               const std::optional<QString>& reasonKey)
{
    const std::optional<double> value = readAdjustmentDelta(text);
    if (!value)
        return StockTexts::deltaInvalid;
    // A product without a group is counted in pieces, just like the "count" group, so 0.5 is
    // refused for it; in other groups fractions are allowed.
    const bool counted = !product.unitGroup || product.unitGroup->isEmpty() || *product.unitGroup == u"count";
    if (counted && *value != std::trunc(*value))
        return StockTexts::deltaWhole;
    if (*value == 0)
        return StockTexts::deltaZero;
    if (*value > 0 && reasonKey && isNegativeStockReason(*reasonKey))
        return StockTexts::deltaMustBeNegative;
    return std::nullopt;
}

// A variant's path is nested under its product, so both ids are needed: plain ids "p1" and "v2"
// give "/product/p1/variants/v2/adjust-stock". The presence of the variant id alone decides which
// path is used.
QString adjustmentPath(const QString& productId, const std::optional<QString>& variantId)
{
    if (variantId)
        return QStringLiteral("/product/") + recordPathSegment(productId) + QStringLiteral("/variants/")
            + recordPathSegment(*variantId) + QStringLiteral("/adjust-stock");
    return QStringLiteral("/product/") + recordPathSegment(productId) + QStringLiteral("/adjust-stock");
}

// The reason is sent in every case, as null when there is none, whereas a blank note and an
// unneeded unit are left out. A change of -2 for "damage" with a blank note on a product without a
// group gives just "delta" -2 and "reason" "damage".
QJsonObject adjustmentBody(double delta, const std::optional<QString>& reasonKey, const QString& note,
                           const ProductRecord& product, const QString& unitKey)
{
    QJsonObject body{{QStringLiteral("delta"), delta},
                     {QStringLiteral("reason"), reasonKey ? QJsonValue(*reasonKey) : QJsonValue(QJsonValue::Null)}};
    const QString trimmed = note.trimmed();
    if (!trimmed.isEmpty())
        body.insert(QStringLiteral("note"), trimmed);
    if (product.unitGroup && !product.unitGroup->isEmpty() && !unitKey.isEmpty())
        body.insert(QStringLiteral("unit_key"), unitKey);
    return body;
}

// A product formats its own stock, and variantStock is then ignored. For a variant the amount is
// worked out here, with a missing stock counted as 0.
QString adjustmentStockText(const ProductRecord& product, const std::optional<double>& variantStock, bool isVariant)
{
    QString text;
    if (!isVariant) {
        text = product.stockDisplayText();
    } else {
        // The stock is converted with the base unit's factor; if the conversion gives nothing, the
        // unconverted number is shown instead.
        const std::optional<Decimal> amount = amountInUnit(variantStock.value_or(0), product.baseUnitFactor());
        text = amount ? amount->toString() : QString::number(variantStock.value_or(0));
        // A converted whole amount gets ".0", so 12 reads "12.0"; the unconverted fallback is left
        // as it is.
        if (amount && amount->isWhole())
            text += QStringLiteral(".0");
        if (const auto label = product.baseUnitLabel())
            text += u' ' + *label;
    }
    QString line = StockTexts::currentStock + text;
    if (product.unitGroup && !product.unitGroup->isEmpty())
        line += StockTexts::inBaseUnit;
    return line;
}

// ---------------------------------------------------------------- dialog

namespace {
QString adjustmentTitle(const ProductRecord& product, const std::optional<VariantTarget>& variant)
{
    QString title = StockTexts::adjustTitle + product.name;
    if (variant && !variant->title.isEmpty())
        title += QStringLiteral(" (") + variant->title + u')';
    return title;
}
} // namespace

// The title is built in the base class initialiser, which runs before the members, so product and
// variant are still intact there and are moved only afterwards.
StockAdjustmentDialog::StockAdjustmentDialog(AppContainer& container, ProductRecord product,
                                             std::function<void()> onAdjusted, std::optional<VariantTarget> variant,
                                             QWidget* parent)
    : FormDialogFrame(adjustmentTitle(product, variant), StockTexts::submit, parent)
    , m_container(container)
    , m_product(std::move(product))
    , m_onAdjusted(std::move(onAdjusted))
    , m_variant(std::move(variant))
    , m_press(std::make_shared<PressKey>())
{
    setObjectName(QStringLiteral("stockAdjustmentDialog"));
    actionButton()->setObjectName(QStringLiteral("adjustmentSubmit"));
    QVBoxLayout* form = this->body();
    QWidget* body = form->parentWidget();

    m_stock = new QLabel(adjustmentStockText(m_product, m_variant ? std::optional<double>(m_variant->currentStock)
                                                                  : std::nullopt,
                                             m_variant.has_value()),
                         body);
    m_stock->setObjectName(QStringLiteral("adjustmentStock"));
    // Without this QLabel guesses the format, and a unit label that looks like markup would be
    // rendered as rich text.
    m_stock->setTextFormat(Qt::PlainText);
    Theme::setLook(m_stock, QStringLiteral("accent"));
    form->addWidget(m_stock);

    // Reason: a progress line while loading, a red line when it failed, else the dropdown.
    m_reason = new QComboBox(body);
    m_reason->setPlaceholderText(StockTexts::reasonPlaceholder);
    m_reasonField = new CaptionedField(StockTexts::reasonLabel, m_reason, {}, body);
    m_reasonField->hide();
    m_reasonProgress = new ThinProgressBar(body);
    m_reasonsError = new QLabel(StockTexts::reasonsFailed, body);
    m_reasonsError->setTextFormat(Qt::PlainText);
    Theme::setLook(m_reasonsError, QStringLiteral("error"));
    m_reasonsError->hide();
    form->addWidget(m_reasonProgress);
    form->addWidget(m_reasonsError);
    form->addWidget(m_reasonField);
    // The index is a position in m_reasons, so the box must be filled in the order of that list.
    // An index of -1 leaves the stored key as it was.
    connect(m_reason, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < m_reasons.size())
            m_reasonKey = m_reasons.at(index).key;
        m_reasonField->setError({});
        updateReasonHelp();
    });

    const bool hasGroup = m_product.unitGroup && !m_product.unitGroup->isEmpty();
    if (hasGroup) {
        m_unit = new QComboBox(body);
        m_unitField = new CaptionedField(StockTexts::unitLabel, m_unit, {}, body);
        m_unitField->hide();
        m_unitProgress = new ThinProgressBar(body);
        form->addWidget(m_unitProgress);
        form->addWidget(m_unitField);
        // The box is filled in step with m_units, so one index serves both; -1 leaves the unit key
        // unchanged.
        connect(m_unit, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0 && index < m_units.size())
                m_unitKey = m_units.at(index).key;
        });
    } else {
        // Without a group there is nothing to load, and the unit box, its field and its progress
        // bar are not created, so code that touches them may run only for a product with a group.
        m_unitsState = Load::done;
    }

    m_delta = new QLineEdit(body);
    m_delta->setObjectName(QStringLiteral("adjustmentDelta"));
    // Signed numbers read left to right ("-2", not "2-"), at the field's start.
    m_delta->setLayoutDirection(Qt::LeftToRight);
    // Qt mirrors AlignRight in a right-to-left layout; with the direction set to left-to-right
    // above, it means the real right edge.
    m_delta->setAlignment(Qt::AlignRight);
    // This steers on-screen keyboards and does not filter what a hardware keyboard types, so
    // readAdjustmentDelta() still has to refuse other text.
    m_delta->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_deltaField = new CaptionedField(hasGroup ? StockTexts::deltaLabelUnit : StockTexts::deltaLabel, m_delta,
                                      StockTexts::deltaHelp, body);
    form->addWidget(m_deltaField);
    connect(m_delta, &QLineEdit::textEdited, this, [this] { m_deltaField->setError({}); });
    connect(m_delta, &QLineEdit::returnPressed, this, [this] { runDetachedSubmit(); });

    m_note = new QPlainTextEdit(body);
    m_note->setObjectName(QStringLiteral("adjustmentNote"));
    // Tab moves on to the next field instead of being typed into the note.
    m_note->setTabChangesFocus(true);
    const int line = m_note->fontMetrics().lineSpacing();
    // Room for four lines of text plus a fixed 22 pixels, so the height follows the font: a line
    // spacing of 20 gives 102.
    m_note->setFixedHeight(line * 4 + 22);
    m_noteField = new CaptionedField(StockTexts::noteLabel, m_note, StockTexts::noteHelp, body);
    form->addWidget(m_noteField);
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { m_noteField->setError({}); });

    setTabOrder(m_reason, m_delta);
    // Started last because a QCoro task runs at once up to its first suspension, so the widgets it
    // touches must already exist. The two loads are independent and may finish in either order.
    runDetached(loadReasons(), "[StockAdjustmentDialog] loadReasons");
    if (hasGroup)
        runDetached(loadUnits(), "[StockAdjustmentDialog] loadUnits");
}

// Entry point for Enter in the amount field. adjustStock() tests the busy state again, since
// save() reaches it without passing through here.
void StockAdjustmentDialog::runDetachedSubmit()
{
    if (isBusy())
        return;
    runDetached(adjustStock(), "[StockAdjustmentDialog] adjustStock");
}

QCoro::Task<void> StockAdjustmentDialog::save()
{
    return adjustStock();
}

// Fills the dropdown, or on failure moves to the state in which validateForm() no longer asks for
// a reason; the change is then sent with a null one.
QCoro::Task<void> StockAdjustmentDialog::loadReasons()
{
    QPointer<StockAdjustmentDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        QList<StockMovementReason> reasons = co_await fetchAdjustmentReasons(client);
        if (!self)
            co_return;
        m_reasons = reasons;
        m_reasonsState = Load::done;
        {
            // Filling the box must not reach the index handler, which would treat it as the user's
            // choice. The final index of -1 shows the placeholder, so that a reason has to be
            // picked on purpose.
            const QSignalBlocker blocker(m_reason);
            for (const StockMovementReason& reason : m_reasons)
                m_reason->addItem(reason.label, reason.key);
            m_reason->setCurrentIndex(-1);
        }
        m_reasonProgress->hide();
        m_reasonField->show();
        // Comparing the text singles out the notice set by validateForm() during loading; any
        // other error stays on its line.
        if (errorText() == StockTexts::reasonRequired) {
            // Asked for while loading: now said where the choice is.
            setError({});
            m_reasonField->setError(StockTexts::reasonRequired);
            m_reason->setFocus();
        } else if (m_delta->text().isEmpty() && isVisible()) {
            // Focus moves only while the amount is still empty, so a late answer does not pull the
            // cursor away from someone typing.
            m_reason->setFocus();
        }
    } catch (...) {
        if (!self)
            co_return;
        qWarning().noquote() << "[StockAdjustmentDialog] loadReasons failed";
        m_reasonsState = Load::failed;
        m_reasonProgress->hide();
        m_reasonsError->show();
    }
}

// On failure the unit field stays hidden and m_unitKey is left as it was. validateForm() does not
// look at the units' state, so the change can still be submitted.
QCoro::Task<void> StockAdjustmentDialog::loadUnits()
{
    QPointer<StockAdjustmentDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    try {
        AdjustmentUnits units = co_await fetchAdjustmentUnits(client, m_product);
        if (!self)
            co_return;
        m_units = units.units;
        m_unitsState = Load::done;
        m_unitProgress->hide();
        if (!units.firstKey.isEmpty())
            m_unitKey = units.firstKey;
        // An empty list keeps the unit field hidden, but a key taken from the product has been
        // stored by now and is still sent.
        if (m_units.isEmpty())
            co_return;
        int shown = -1;
        // An empty QComboBox selects the first item added to it, and the handler would then
        // overwrite m_unitKey. With the units "g" and "kg" and the key "kg", "g" would end up
        // chosen.
        const QSignalBlocker blocker(m_unit);
        for (int i = 0; i < m_units.size(); ++i) {
            m_unit->addItem(m_units.at(i).label, m_units.at(i).key);
            if (m_units.at(i).key == m_unitKey)
                shown = i;
        }
        // A key that is not in the list leaves the box without a selection, while m_unitKey keeps
        // that key.
        m_unit->setCurrentIndex(shown);
        m_unitField->show();
    } catch (...) {
        if (!self)
            co_return;
        qWarning().noquote() << "[StockAdjustmentDialog] loadUnits failed";
        m_unitsState = Load::failed;
        m_unitProgress->hide();
    }
}

// Uses the same list of negative reasons as validateAdjustmentDelta(), so the hint and the check
// agree.
void StockAdjustmentDialog::updateReasonHelp()
{
    m_deltaField->setHelper(isNegativeStockReason(m_reasonKey) ? StockTexts::deltaHelpNegative : StockTexts::deltaHelp);
}

// Goes through all the checks instead of stopping at the first failure, so each wrong field is
// marked in one go. Focus then goes to the first wrong field in the form's order.
bool StockAdjustmentDialog::validateForm()
{
    bool valid = true;
    QWidget* firstWrong = nullptr;
    // After a failed load there is nothing to choose from, so a missing reason is accepted.
    if (m_reasonsState != Load::failed && m_reasonKey.isEmpty()) {
        valid = false;
        if (m_reasonsState == Load::loading) {
            // The reasons are still on their way and their field is hidden:
            // the dialog's own error line says what is missing.
            setError(StockTexts::reasonRequired);
        } else {
            m_reasonField->setError(StockTexts::reasonRequired);
            firstWrong = m_reason;
        }
    }
    // An empty key becomes "no reason", which switches off the sign rule in the check below.
    const std::optional<QString> reason = m_reasonKey.isEmpty() ? std::nullopt : std::optional<QString>(m_reasonKey);
    if (const auto error = validateAdjustmentDelta(m_delta->text(), m_product, reason)) {
        m_deltaField->setError(*error);
        valid = false;
        if (!firstWrong)
            firstWrong = m_delta;
    }
    // Only the reason "other" makes the note compulsory, and a note of blanks counts as missing.
    if (m_reasonKey == u"other" && m_note->toPlainText().trimmed().isEmpty()) {
        m_noteField->setError(StockTexts::noteRequired);
        valid = false;
        if (!firstWrong)
            firstWrong = m_note;
    }
    if (firstWrong)
        firstWrong->setFocus();
    return valid;
}

QCoro::Task<void> StockAdjustmentDialog::adjustStock()
{
    if (isBusy() || !validateForm())
        co_return;
    // Set before the first co_await, so that a second submit finds the dialog busy and returns at
    // once.
    setBusy(true);
    setError({});
    const std::optional<double> delta = readAdjustmentDelta(m_delta->text());
    const std::optional<QString> reason = m_reasonKey.isEmpty() ? std::nullopt : std::optional<QString>(m_reasonKey);
    // The fallback of 0 does not come into play, because validateForm() has just parsed the same
    // text.
    const QJsonObject body = adjustmentBody(delta.value_or(0), reason, m_note->toPlainText(), m_product, m_unitKey);
    const QString path = adjustmentPath(m_product.id, m_variant ? std::optional<QString>(m_variant->id) : std::nullopt);
    QPointer<StockAdjustmentDialog> self(this);
    ApiClient* client = &m_container.read(apiClientProvider);
    // m_press is created once per dialog, so a new attempt after a failure goes out with the same
    // PressKey object.
    try {
        // A stock move: one press moves the stock once, whatever the network does.
        co_await sendKeyed(*client, m_press, QByteArrayLiteral("POST"), path, body);
        if (!self)
            co_return;
        // What is needed after accept() is copied to locals first, because closing may lead to the
        // dialog's destruction. The parent has a guard of its own, as it can go away too.
        std::function<void()> done = m_onAdjusted;
        QPointer<QWidget> context = parentWidget();
        setBusy(false);
        accept();
        if (context) {
            // Told where the owner is, with the keyboard back on the list.
            focusResourceList(context);
            showSnackText(context, StockTexts::adjustDone);
        }
        // Runs last, with the dialog closed and the message shown, and may be empty when the owner
        // asked for no callback.
        if (done)
            done();
        co_return;
    } catch (...) {
        // Whatever failed (the server's refusal, no answer, or anything else
        // on the way) is said here; the dialog keeps what was typed.
        const auto error = std::current_exception();
        if (!self)
            co_return;
        setError(serverMessageOr(error, StockTexts::adjustFailed));
    }
    // Only a failure gets here, since success returns above; clearing the busy state lets the user
    // try again.
    if (self)
        setBusy(false);
}
