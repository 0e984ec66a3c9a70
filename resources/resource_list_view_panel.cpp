/*
 * Arranges the search box, list stack and pager that the base class creates inside one card, and
 * adds a toolbar, optional filter chips and a grid. User actions leave as signals, mostly those of
 * the base class, so the presenter can treat this panel and the full page alike. The export and
 * add buttons start hidden and appear when the presenter, on rendering, passes on what the user
 * may do.
 */
#include "resources/resource_list_view_panel.h"

#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"
#include "resources/data_grid_table.h"
#include "resources/engine_texts.h"
#include "resources/filter_chip_row.h"
#include "resources/flow_layout.h"
#include "resources/list_bar_buttons.h"
#include "resources/resource_list_view_icons.h"
#include "resources/resource_list_view_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Starts hidden, so the button does not show before setExportOffered has been called with true.
QPushButton* makeExportButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = makeToolbarButton(listIcon(ListIcon::download, Theme::colors().primary), text, parent);
    button->setObjectName(name);
    button->hide();
    return button;
}
} // namespace

// The base constructor has already run, so searchBox(), stack() and pager() exist and only get a
// new parent and a place here. The grid is created without a parent and is handed to
// setContentWidget at the end.
ResourcePanelView::ResourcePanelView(PanelViewConfig config, QWidget* parent)
    : ResourceListView(Style::panel, parent)
    , m_card(new QFrame(this))
    , m_grid(new DataGridTable)
{
    const auto& c = Theme::colors();
    setObjectName(QStringLiteral("resourcePanel"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(0);
    m_card->setObjectName(QStringLiteral("resourcePanelCard"));
    applyCardDecoration(m_card);
    outer->addWidget(m_card);

    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);

    // Toolbar: search, export and the feature's controls, wrapping onto a
    // second row when the panel is narrow; add at the end side.
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    auto* tools = new QWidget(m_card);
    tools->setObjectName(QStringLiteral("resourcePanelTools"));
    auto* flow = new FlowLayout(tools, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    searchBox()->setParent(tools);
    searchBox()->setFixedWidth(kSearchWidth);
    flow->addWidget(searchBox());
    m_exportExcel = makeExportButton(tools, QStringLiteral("exportExcel"), ResourceListTexts::exportExcel);
    m_exportCsv = makeExportButton(tools, QStringLiteral("exportCsv"), ResourceListTexts::exportCsv);
    flow->addWidget(m_exportExcel);
    flow->addWidget(m_exportCsv);
    // The format word travels through the signal to the presenter's export call. The full page
    // sends the same two words, so a change has to be made in both.
    connect(m_exportExcel, &QPushButton::clicked, this, [this] { Q_EMIT exportRequested(QStringLiteral("excel")); });
    connect(m_exportCsv, &QPushButton::clicked, this, [this] { Q_EMIT exportRequested(QStringLiteral("csv")); });
    // An empty factory, or one that returns null, is skipped and leaves no entry in m_extras. The
    // factory gets the panel as parent, then the control moves into the tool area.
    for (const ListControlFactory& make : config.toolbarExtras) {
        if (QWidget* control = make ? make(this) : nullptr) {
            control->setParent(tools);
            flow->addWidget(control);
            m_extras.append(control);
        }
    }
    // Wrapping makes the tool area taller as it gets narrower, so its height has to be worked out
    // from its width.
    QSizePolicy toolsPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    toolsPolicy.setHeightForWidth(true);
    tools->setSizePolicy(toolsPolicy);
    // The stretch of 1 gives the tools all spare width and pushes the add button to the end. Top
    // alignment keeps that button level with the first row when the tools wrap.
    toolbar->addWidget(tools, 1, Qt::AlignTop);
    m_addButton = new QPushButton(listIcon(ListIcon::add, c.onPrimary), EngineTexts::addPrefix + config.title, m_card);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setIconSize(QSize(18, 18));
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->hide();
    connect(m_addButton, &QPushButton::clicked, this, &ResourceListView::addRequested);
    toolbar->addWidget(m_addButton, 0, Qt::AlignTop);
    column->addLayout(toolbar);

    // Without filters no row is made and m_chipRow keeps its null from the header, so users of
    // chipRow() must check it.
    if (!config.filters.isEmpty()) {
        m_chipRow = new FilterChipRow(
            config.filters, [this](const QueryParameters& values) { Q_EMIT filtersReported(values); }, m_card);
        column->addWidget(m_chipRow);
    }

    stack()->setParent(m_card);
    // The stack alone has a stretch here, so it takes the height that the toolbar, chips and pager
    // leave.
    column->addWidget(stack(), 1);
    pager()->setParent(m_card);
    column->addWidget(pager());

    setContentWidget(m_grid);
    connect(m_grid, &DataGridTable::sortRequested, this, &ResourceListView::sortRequested);
    connect(m_grid, &DataGridTable::rowDoubleClicked, this, &ResourcePanelView::rowDoubleClicked);
}

void ResourcePanelView::setAddOffered(bool offered)
{
    m_addButton->setVisible(offered);
}

void ResourcePanelView::setExportOffered(bool offered)
{
    m_exportExcel->setVisible(offered);
    m_exportCsv->setVisible(offered);
}
