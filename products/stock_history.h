#pragma once

#include "products/product_record.h"

#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;
class QLabel;
class QListWidget;
class QPushButton;
class ProgressRing;

// The texts of one stock movement row (a JSON object of the server's list).
namespace StockMovementText {
// The change in the product's unit (ProductRecord::quantityText), a "+"
// only before a change above zero: "+۲ کیلوگرم". With "entered_delta" and
// "unit_label" the change as entered, then in the product's unit when that
// is another: "+۱ کارتن ۳۰تایی (+۳۰ عدد)".
QString amount(const QJsonObject& row, const ProductRecord& product);
// The reason's label from `labels`, else the reason as text, else "".
QString reason(const QJsonObject& row, const QHash<QString, QString>& labels);
// "از ۶٫۷۵ کیلوگرم به ۶٫۵ کیلوگرم" (the product's unit), then the Jalali date
// of "created_at" when it reads as a date, then the note when there is one,
// joined by "  ·  ".
QString details(const QJsonObject& row, const ProductRecord& product);
// The row's "delta" (0 when absent).
double delta(const QJsonObject& row);
} // namespace StockMovementText

// The rows of `rows` that belong to `variantId` ("variant_id" as text), or all without one.
QList<QJsonObject> movementsForVariant(const QList<QJsonObject>& rows, const std::optional<QString>& variantId);

// A product's stock movements, newest first as the server sends them, 20 at a
// time with "بیشتر"; narrowed to one variant when it is given (the server's
// pages hold every variant's rows, so a page may add none of them). Shown at
// the bottom of the window like a sheet, at most 80 % of its height.
class StockAdjustmentHistory : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    StockAdjustmentHistory(AppContainer& container, ProductRecord product,
                           std::optional<QString> variantId = std::nullopt, QString variantTitle = {},
                           QWidget* parent = nullptr);

    QLabel* heading() const { return m_heading; }
    QLabel* errorLine() const { return m_error; }
    QLabel* emptyLabel() const { return m_empty; }
    QListWidget* list() const { return m_list; }
    QPushButton* moreButton() const { return m_more; }
    bool isLoading() const { return m_loading; }
    int received() const { return m_received; }
    int total() const { return m_total; }
    // The rows shown, in order.
    QList<QJsonObject> shownRows() const;

    QCoro::Task<void> loadStockMovementsPage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> fetchReasonLabels();
    void render();
    void place();

    AppContainer& m_container;
    ProductRecord m_product;
    std::optional<QString> m_variantId;
    QString m_variantTitle;

    QLabel* m_heading;
    QLabel* m_error;
    QLabel* m_empty;
    QListWidget* m_list;
    QPushButton* m_more;
    ProgressRing* m_moreRing;

    QList<QJsonObject> m_rows;
    QHash<QString, QString> m_labels;
    int m_total = 0;
    int m_received = 0;
    bool m_loading = false;
    bool m_started = false;
};

// Shows the history as a modal sheet and returns when it closes.
QCoro::Task<void> openStockHistorySheet(QWidget* context, AppContainer& container, ProductRecord product,
                                        std::optional<QString> variantId = std::nullopt, QString variantTitle = {});
