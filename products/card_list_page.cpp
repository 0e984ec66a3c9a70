/*
 * Stacks four pages, in the order loading, error, empty and list, under a floating button that
 * belongs to no layout. The constructor builds all of them once; afterwards showLoading(),
 * showError() and showCards() fill in what changes and go through show(), which records the area
 * and turns the stack to it. The card column ends in a stretch that showCards() and cards() both
 * count on. Each resize puts the floating button back in its corner.
 */
#include "products/card_list_page.h"

#include "products/catalog_icons.h"
#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

CardListPage::CardListPage(const CardListLook& look, QWidget* parent) : QWidget(parent)
{
    const auto& colors = Theme::colors();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    auto* loading = new QWidget(m_stack);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch();
    loadingLayout->addWidget(new ProgressRing(36, loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch();
    // The pages must be added in the order of the Area values, because show() uses the value as
    // the stack index. The first page added becomes the current one, which agrees with m_area
    // starting as loading.
    m_stack->addWidget(loading);

    auto* error = new QWidget(m_stack);
    auto* errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch();
    m_errorText = new QLabel(error);
    // Plain text keeps a message that contains markup characters from being rendered as rich text.
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    Theme::setLook(m_errorText, QStringLiteral("failure"));
    errorLayout->addWidget(m_errorText);
    m_retry = new QPushButton(look.retryLabel, error);
    m_retry->setAutoDefault(false);
    errorLayout->addWidget(m_retry, 0, Qt::AlignCenter);
    errorLayout->addStretch();
    m_stack->addWidget(error);

    auto* empty = new QWidget(m_stack);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    if (!look.emptyIcon.isNull()) {
        auto* emptyIcon = new QLabel(empty);
        emptyIcon->setPixmap(look.emptyIcon.pixmap(72, 72));
        emptyIcon->setAlignment(Qt::AlignCenter);
        emptyLayout->addWidget(emptyIcon);
    }
    auto* emptyTitle = new QLabel(look.emptyTitle, empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    Theme::setLook(emptyTitle, QStringLiteral("emptyTitle"));
    auto* emptyHint = new QLabel(look.emptyHint, empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setWordWrap(true);
    Theme::setLook(emptyHint, QStringLiteral("muted"));
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyHint);
    emptyLayout->addStretch();
    m_stack->addWidget(empty);

    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* canvas = new QWidget(scroll);
    auto* canvasLayout = new QHBoxLayout(canvas);
    canvasLayout->setContentsMargins(look.listMargins);
    m_listHost = new QWidget(canvas);
    m_listHost->setMaximumWidth(800);
    m_listLayout = new QVBoxLayout(m_listHost);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(look.spacing);
    // This stretch has to remain the last item: showCards() clears down to one item and inserts
    // the new cards before it.
    m_listLayout->addStretch();
    canvasLayout->addWidget(m_listHost, 1, Qt::AlignTop);
    scroll->setWidget(canvas);
    m_stack->addWidget(scroll);

    m_new = new QPushButton(catalogIcon(CatalogIcon::Plus, colors.onPrimary), look.newLabel, this);
    m_new->setObjectName(look.newObjectName);
    m_new->setIconSize(QSize(18, 18));
    m_new->setCursor(Qt::PointingHandCursor);
    m_new->setAutoDefault(false);
    Theme::setLook(m_new, QStringLiteral("extended"));
    m_new->raise();
}

QList<QWidget*> CardListPage::cards() const
{
    QList<QWidget*> cards;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        // The closing stretch is a layout item without a widget, so it is left out of the result.
        if (QWidget* widget = m_listLayout->itemAt(i)->widget())
            cards.append(widget);
    }
    return cards;
}

void CardListPage::show(Area area)
{
    m_area = area;
    // The cast relies on the page order: Area::empty is 2 and the empty page was the third one
    // added.
    m_stack->setCurrentIndex(int(area));
}

void CardListPage::showLoading()
{
    show(Area::loading);
}

void CardListPage::showError(const QString& text)
{
    m_errorText->setText(text);
    show(Area::error);
}

void CardListPage::showCards(const QList<QWidget*>& cards)
{
    // The stretch at the end stays.
    while (m_listLayout->count() > 1) {
        // takeAt() hands over the layout item but leaves the card a child of the list host, so
        // item and widget are disposed of separately. The card is hidden at once because
        // deleteLater() waits for the event loop, and that delay lets a card's own signal handler
        // trigger the replacement. A card already shown must therefore not be passed in again.
        QLayoutItem* item = m_listLayout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < cards.size(); ++i)
        m_listLayout->insertWidget(i, cards.at(i));
    show(cards.isEmpty() ? Area::empty : Area::list);
}

void CardListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeNewButton();
}

void CardListPage::placeNewButton()
{
    // No layout sizes the button, so it takes its size from its label and icon before the position
    // is worked out.
    m_new->adjustSize();
    const int margin = 20;
    // On a page 400 wide, a button 120 wide goes to x = 400 - 120 - 20 = 260 in a left-to-right
    // layout and to x = 20 in a right-to-left one.
    const int x = isRightToLeft() ? margin : width() - m_new->width() - margin;
    m_new->move(x, height() - m_new->height() - margin);
    m_new->raise();
}
