/*
 * Builds the full-page form of a resource list: an app bar on top, the body with search, filters,
 * list and pager below it, and an optional main menu bar at the bottom. The search box, stack and
 * pager come from the base class and are moved into the body. Clicks and filter changes leave as
 * base class signals, while the presenter calls back to show or hide the add and export controls.
 * The add button is in no layout, so the code places it by hand whenever the page or the stack
 * changes its geometry.
 */
#include "resources/resource_list_view_screen.h"

#include "widgets/common/main_menu_bar.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/theme/theme.h"
#include "resources/data_list.h"
#include "resources/engine_texts.h"
#include "resources/filter_bar.h"
#include "resources/list_bar_buttons.h"
#include "resources/resource_list_view_icons.h"
#include "resources/resource_list_view_texts.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Used both for the button's fixed size and for its position, so the two stay in step.
constexpr int kAddButtonSize = 56;
constexpr int kAddButtonMargin = 16;
} // namespace

// The export button is a child of the app bar and the menu a child of that button. Members are
// initialised in the order of their declaration, so the class has to declare them in this order
// too.
ResourceScreenView::ResourceScreenView(ScreenViewConfig config, QWidget* parent)
    : ResourceListView(Style::page, parent)
    , m_appBar(new PageAppBar(PageAppBar::TitlePlacement::Start, this))
    , m_exportButton(new QToolButton(m_appBar))
    , m_exportMenu(new QMenu(m_exportButton))
    , m_addButton(new QToolButton(this))
    , m_dataList(new DataList)
{
    const auto& c = Theme::colors();
    setObjectName(QStringLiteral("resourceListScreen"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar: title, the feature's controls, then the export menu.
    m_appBar->setTitle(config.title);
    // The controls join the bar's own layout, which has to be a QHBoxLayout for this cast to
    // return it.
    auto* barRow = qobject_cast<QHBoxLayout*>(m_appBar->layout());
    // Empty factories and null results are skipped. The controls go in before the export button,
    // which therefore stays last in the row.
    for (const ListControlFactory& make : config.appBarActions) {
        if (QWidget* control = make ? make(this) : nullptr) {
            control->setParent(m_appBar);
            barRow->addWidget(control);
            m_appBarActions.append(control);
        }
    }
    m_exportButton->setObjectName(QStringLiteral("exportMenuButton"));
    styleAppBarButton(m_exportButton, listIcon(ListIcon::download, c.onSurface), ResourceListTexts::exportMenuTooltip);
    // A press opens the menu at once; the button has no action of its own, and the export starts
    // from a menu entry.
    m_exportButton->setPopupMode(QToolButton::InstantPopup);
    const QIcon download = listIcon(ListIcon::download, c.onSurfaceVariant);
    QAction* excel = m_exportMenu->addAction(download, ResourceListTexts::exportExcel);
    QAction* csv = m_exportMenu->addAction(download, ResourceListTexts::exportCsv);
    excel->setObjectName(QStringLiteral("exportExcel"));
    csv->setObjectName(QStringLiteral("exportCsv"));
    connect(excel, &QAction::triggered, this, [this] { Q_EMIT exportRequested(QStringLiteral("excel")); });
    connect(csv, &QAction::triggered, this, [this] { Q_EMIT exportRequested(QStringLiteral("csv")); });
    m_exportButton->setMenu(m_exportMenu);
    m_exportButton->hide();
    barRow->addWidget(m_exportButton);
    column->addWidget(m_appBar);

    // Body: search across the page, the filter bar, the list and its pager.
    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 14, 16, 0);
    bodyColumn->setSpacing(10);
    searchBox()->setParent(body);
    bodyColumn->addWidget(searchBox());
    // The filter bar is made only when there are filters, so a list without them has no empty row
    // or extra spacing.
    if (!config.filters.isEmpty()) {
        m_filterBar = new FilterBar(
            config.filters, [this](const QueryParameters& values) { Q_EMIT filtersReported(values); }, body);
        bodyColumn->addWidget(m_filterBar);
    }
    stack()->setParent(body);
    bodyColumn->addWidget(stack(), 1);
    pager()->setParent(body);
    bodyColumn->addWidget(pager());
    column->addWidget(body, 1);

    setContentWidget(m_dataList);
    connect(m_dataList, &DataList::sortRequested, this, &ResourceListView::sortRequested);

    // The floating add button floats over the end corner of the list.
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setToolTip(EngineTexts::addPrefix + config.title);
    m_addButton->setAccessibleName(EngineTexts::addPrefix + config.title);
    m_addButton->setIcon(listIcon(ListIcon::add, c.onPrimary));
    m_addButton->setIconSize(QSize(26, 26));
    m_addButton->setFixedSize(kAddButtonSize, kAddButtonSize);
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setProperty("iconButton", QStringLiteral("fab"));
    auto* shadow = new QGraphicsDropShadowEffect(m_addButton);
    shadow->setColor(QColor(0, 0, 0, 60));
    shadow->setOffset(0, 3);
    shadow->setBlurRadius(12);
    m_addButton->setGraphicsEffect(shadow);
    m_addButton->hide();
    connect(m_addButton, &QToolButton::clicked, this, &ResourceListView::addRequested);
    // The stack can move or change size while the page keeps its own, for example when a widget
    // above it grows. resizeEvent would miss that, so the page watches the stack as well.
    stack()->installEventFilter(this);

    if (config.showMainMenu) {
        // The bar comes from whoever installed one (the shell). Without a handler of its own the page's bar opens the item's page.
        MainMenuBar::TapCallback onTap = config.onMainMenuTap ? config.onMainMenuTap : MainMenuBar::navigationFor(this);
        m_bottomNav = MainMenuBar::make(std::move(onTap), this);
        // make can return null, and then the page simply has no bar.
        if (m_bottomNav)
            column->addWidget(m_bottomNav);
    }
}

// The button is placed again when it is offered, so it appears at the corner of the stack's
// current area.
void ResourceScreenView::setAddOffered(bool offered)
{
    m_addOffered = offered;
    m_addButton->setVisible(offered);
    if (offered) {
        placeAddButton();
        m_addButton->raise();
    }
}

void ResourceScreenView::setExportOffered(bool offered)
{
    m_exportButton->setVisible(offered);
}

// Only repositions the button and passes the event on, so the stack still handles its own move or
// resize.
bool ResourceScreenView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stack() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeAddButton();
    return ResourceListView::eventFilter(watched, event);
}

void ResourceScreenView::resizeEvent(QResizeEvent* event)
{
    ResourceListView::resizeEvent(event);
    placeAddButton();
}

// Maps the stack's corner into page coordinates, because the button is a child of the page and not
// of the stack. For a stack at (16, 200) of 768 by 400, QRect gives right 783 and bottom 599, so y
// is 599 - 56 - 16 = 527. x is 783 - 56 - 16 = 711 from left to right, or 16 + 16 = 32 from right
// to left.
void ResourceScreenView::placeAddButton()
{
    const QRect area(stack()->mapTo(this, QPoint(0, 0)), stack()->size());
    const int y = area.bottom() - kAddButtonSize - kAddButtonMargin;
    // The end corner: left in a right-to-left page.
    const int x = layoutDirection() == Qt::RightToLeft ? area.left() + kAddButtonMargin
                                                       : area.right() - kAddButtonSize - kAddButtonMargin;
    m_addButton->move(x, y);
    // The button was created before the body, so without raising it the body would lie on top and
    // cover it.
    m_addButton->raise();
}
