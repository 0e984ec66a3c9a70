/*
 * Fills a card with a title, product name and stock line, and puts that card in a dialog above a
 * close button. The texts are worked out once in the constructors, so a later change to the
 * product does not reach an open card.
 */
#include "products/product_pending_view.h"

#include "widgets/common/page_app_bar.h"
#include "widgets/theme/theme.h"
#include "shell/workspace/placeholder_page.h"
#include "products/product_record.h"
#include "products/product_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Without a product the name and stock lines are empty strings. A product whose stock is absent
// still gets a stock line, reading 0, because stockDisplayText falls back to zero.
ProductPendingView::ProductPendingView(const QString& title, const std::optional<ProductRecord>& product,
                                       QWidget* parent)
    : PendingCard(title, product ? product->name : QString(),
                  product ? ProductTexts::currentStockPrefix + product->stockDisplayText() : QString(),
                  PlaceholderPage::preparingText, parent)
{
}

ProductPendingDialog::ProductPendingDialog(const QString& title, const std::optional<ProductRecord>& product,
                                           QWidget* parent)
    : QDialog(parent)
    , m_view(new ProductPendingView(title, product, this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("productPendingDialog"));
    // The selector matches the object name set just above, so the background applies to the dialog
    // alone and not to its child widgets. Change the two names together.
    setStyleSheet(QStringLiteral("#productPendingDialog { background: %1; }").arg(Theme::colors().surface.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 20);
    layout->addWidget(m_view);
    auto* close = new QPushButton(ProductTexts::close, this);
    close->setObjectName(QStringLiteral("productPendingClose"));
    close->setCursor(Qt::PointingHandCursor);
    close->setMinimumWidth(120);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

