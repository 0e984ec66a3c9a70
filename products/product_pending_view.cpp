#include "products/product_pending_view.h"

#include "widgets/feedback/feedback.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/common/line_icons.h"
#include "shell/workspace/placeholder_page.h"
#include "products/product_record.h"
#include "products/product_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProductPendingView::ProductPendingView(const QString& title, const std::optional<ProductRecord>& product,
                                       QWidget* parent)
    : QWidget(parent)
{
    const auto& c = Theme::colors();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch();

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("productPendingCard"));
    applyCardDecoration(card);
    card->setMinimumWidth(340);
    card->setMaximumWidth(480);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(36, 30, 36, 30);
    layout->setSpacing(8);

    auto* badge = new QLabel(card);
    badge->setFixedSize(64, 64);
    badge->setAlignment(Qt::AlignCenter);
    badge->setObjectName(QStringLiteral("productPendingBadge"));
    badge->setPixmap(lineIconPixmap(LineIcon::Preparing, 30, {c.primary}));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(4);

    auto* heading = new QLabel(title, card);
    heading->setObjectName(QStringLiteral("productPendingTitle"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    if (product) {
        m_name = new QLabel(product->name, card);
        m_name->setTextFormat(Qt::PlainText);
        m_name->setObjectName(QStringLiteral("productPendingName"));
        m_name->setAlignment(Qt::AlignCenter);
        m_name->setWordWrap(true);
        layout->addWidget(m_name);

        m_stock = new QLabel(ProductTexts::currentStockPrefix + product->stockDisplayText(), card);
        m_stock->setTextFormat(Qt::PlainText);
        m_stock->setObjectName(QStringLiteral("productPendingStock"));
        m_stock->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_stock);
    }

    auto* text = new QLabel(PlaceholderPage::preparingText, card);
    text->setObjectName(QStringLiteral("productPendingText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);

    outer->addWidget(card, 0, Qt::AlignVCenter);
    outer->addStretch();
}

ProductPendingDialog::ProductPendingDialog(const QString& title, const std::optional<ProductRecord>& product,
                                           QWidget* parent)
    : QDialog(parent)
    , m_view(new ProductPendingView(title, product, this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("productPendingDialog"));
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

