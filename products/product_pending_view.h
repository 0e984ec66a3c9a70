#pragma once

#include "products/product_record.h"
#include "widgets/common/pending_card.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QLabel;


// What the stock adjustment, stock history, variants and attributes screens
// show until they are built: a card with the screen's title, the product's
// name and current stock ("موجودی فعلی: 2.5 کیلوگرم") and a line saying that
// this part of the program is being prepared.
class ProductPendingView : public PendingCard {
    Q_OBJECT
public:
    ProductPendingView(const QString& title, const std::optional<ProductRecord>& product, QWidget* parent = nullptr);
    QLabel* stockLabel() const { return detailLabel(); }
};

// The view in a small dialog with a close button ("بستن").
class ProductPendingDialog : public QDialog {
    Q_OBJECT
public:
    ProductPendingDialog(const QString& title, const std::optional<ProductRecord>& product, QWidget* parent = nullptr);

    ProductPendingView* view() const { return m_view; }

private:
    ProductPendingView* m_view;
};

