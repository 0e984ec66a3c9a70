/*
 * Builds a title bar whose back arrow follows the state of the Navigator found from the bar. The
 * arrow is worked out again whenever the bar is shown or the layout direction changes, and it
 * works only while the bar's direct parent is the navigator's top page. The bar must therefore be
 * a direct child of the page itself, not of a container inside it; PageFrame builds its page that
 * way.
 */
#include "widgets/common/page_app_bar.h"
#include "widgets/common/icon_button.h"

#include "widgets/nav/navigator.h"
#include "widgets/common/glyphs.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QToolButton>

PageAppBar::PageAppBar(TitlePlacement placement, QWidget* parent)
    : QWidget(parent), m_back(new QToolButton(this)), m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("pageAppBar"));
    setProperty("appBar", true);
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(60);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 16, 0);
    row->setSpacing(8);

    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setIconSize(QSize(22, 22));
    m_back->setFixedSize(40, 40);
    labelIconButton(m_back, QStringLiteral("بازگشت"));
    // Stays hidden until the first show, when updateBackButton can look up the page and its
    // navigator.
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, [this] {
        QWidget* page = parentWidget();
        auto* navigator = Navigator::of(this);
        // Checked again at the click: if another page has come to the top since the arrow was
        // shown, pop would close that one instead.
        if (navigator && page && navigator->top() == page)
            navigator->pop();
    });

    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setProperty("role", QStringLiteral("appBarTitle"));
    if (placement == TitlePlacement::Centre) {
        // The title stays in the middle of the bar whether the arrow shows or not.
        m_title->setAlignment(Qt::AlignCenter);
        // A hidden widget normally gives up its place in the layout. Keeping it leaves 40 pixels
        // at this end, matched by the empty 40-pixel widget at the other.
        QSizePolicy keep = m_back->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        m_back->setSizePolicy(keep);
        auto* balance = new QWidget(this);
        balance->setFixedSize(40, 40);
        row->addWidget(m_back);
        row->addWidget(m_title, 1);
        row->addWidget(balance);
    } else {
        // Here a hidden arrow does give up its place, and the title moves to the start of the row.
        row->addWidget(m_back);
        row->addWidget(m_title, 1);
    }
}

void PageAppBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString PageAppBar::title() const
{
    return m_title->text();
}

void PageAppBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The navigator's stack may have changed while the bar was hidden, so the arrow is decided
    // afresh.
    updateBackButton();
}

void PageAppBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        updateBackButton();
}

void PageAppBar::updateBackButton()
{
    QWidget* page = parentWidget();
    auto* navigator = Navigator::of(this);
    const bool canGoBack = navigator && page && navigator->top() == page && navigator->canPop();
    QPixmap arrow = glyphPixmap(Glyph::Back, 22, Theme::colors().onSurface);
    if (layoutDirection() == Qt::RightToLeft) {
        // The ratio is read before the trip through an image and set again after it, so the
        // flipped arrow keeps its logical size.
        const qreal ratio = arrow.devicePixelRatio();
        arrow = QPixmap::fromImage(arrow.toImage().mirrored(true, false));
        arrow.setDevicePixelRatio(ratio);
    }
    m_back->setIcon(QIcon(arrow));
    m_back->setVisible(canGoBack);
}

// The content must not be null. It becomes a child of the page, is deleted with it and takes all
// the height below the bar.
PageFrame::PageFrame(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    setObjectName(QStringLiteral("pageFrame"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new PageAppBar(PageAppBar::TitlePlacement::Start, this);
    bar->setTitle(title);
    layout->addWidget(bar);
    content->setParent(this);
    layout->addWidget(content, 1);
}
