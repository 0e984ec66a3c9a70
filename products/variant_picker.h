#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "widgets/common/bottom_sheet.h"

#include <optional>

class AppContainer;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

// A variant offered when a line is added: id, title, the sell price when it
// has one (else the product's applies) and the stock as the server sent it.
struct VariantChoice {
    QString id;
    QString title;
    std::optional<double> sellPrice;
    QJsonValue currentStock = 0;

    // Strict: "_id" is required text; "title" text, "sell_price",
    // "current_stock" and "buy_price" numbers when present (null = absent).
    static VariantChoice fromJson(const QJsonObject& json);
    // The stock as text, as it came ("12", "2.5").
    QString stockText() const;
};

// The active variants of a product: GET "/product/<id>/variants" with
// status=active. An object answer's "data" (absent: none) is the list; any
// other answer gives none. A bad variant fails the whole call.
QCoro::Task<QList<VariantChoice>> fetchActiveVariants(AppContainer& container, QString productId);

namespace VariantPickerTexts {
inline const QString headingPrefix = QStringLiteral("انتخاب تنوع: ");
inline const QString failed = QStringLiteral("خطا در دریافت تنوع‌ها");
inline const QString retry = QStringLiteral("تلاش دوباره");
inline const QString empty = QStringLiteral("این محصول هنوز تنوع فعالی ندارد. ابتدا از صفحه‌ی محصول تنوع بسازید.");
inline const QString stockPrefix = QStringLiteral("موجودی: ");
} // namespace VariantPickerTexts

// The sheet that lists a product's active variants; choosing one (click,
// Return) closes it with that variant.
class VariantPickerSheet : public BottomSheet {
    Q_OBJECT
public:
    enum class State { loading, failed, empty, list };

    VariantPickerSheet(QString productId, const QString& productName, QWidget* parent);

    State state() const { return m_state; }
    const std::optional<VariantChoice>& chosen() const { return m_chosen; }
    const QList<VariantChoice>& variants() const { return m_variants; }
    QListWidget* list() const { return m_list; }
    QPushButton* retryButton() const { return m_retry; }
    QLabel* heading() const { return m_heading; }

    void choose(int row);
    // Starts the fetch again (what the retry button does).
    void fetch();

Q_SIGNALS:
    void stateChanged(VariantPickerSheet::State state);

private:
    QCoro::Task<void> runFetch(int generation);
    void showState(State state);

    QString m_productId;
    QLabel* m_heading;
    QStackedWidget* m_stack;
    QListWidget* m_list;
    QPushButton* m_retry;
    QList<VariantChoice> m_variants;
    std::optional<VariantChoice> m_chosen;
    State m_state = State::loading;
    int m_generation = 0;
};

// Shows the variant sheet of a product and gives the variant chosen, or none
// when the sheet was dismissed.
QCoro::Task<std::optional<VariantChoice>> pickVariant(QWidget* context, QString productId, QString productName);
