/*
 * Shows either a grid of records or a centred empty notice, and passes what happens in the grid on
 * to the outside. setContent builds a source, applySource hands it to the model and picks the page
 * by the row count. Clicks come back as signals of the view: sorting and double clicks are
 * forwarded, while a row action is run here on the source kept in m_source.
 */
#include "resources/data_grid_table.h"

#include "core/async/detached.h"
#include "widgets/theme/theme.h"
#include "resources/data_grid_delegate.h"
#include "resources/data_grid_model.h"
#include "resources/data_grid_view.h"
#include "resources/engine_icons.h"

#include <QFrame>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// Indexes into the stacked layout; the constructor inserts the pages at these positions.
enum Page { emptyPage = 0, gridPage = 1 };
constexpr int kEmptyIconSize = 56;

QWidget* makeEmptyPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("dataGridEmpty"));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(engineIcon(QStringLiteral("grid_empty"), Theme::colors().outline)
                        .pixmap(QSize(kEmptyIconSize, kEmptyIconSize)));
    layout->addWidget(icon);
    auto* text = new QLabel(DataGridTexts::empty);
    text->setObjectName(QStringLiteral("dataGridEmptyText"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

// The object names in the selectors must match those set in code: the card's in the constructor,
// the cell's where the view wraps its widgets.
QString gridStyleSheet()
{
    return QStringLiteral(R"(
#dataGridCard { background: white; border: 1px solid %1; border-radius: 14px; }
QTableView { background: white; border: none; }
QWidget#dataGridCell { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle { background: %2; border-radius: 3px; min-height: 32px; min-width: 32px; }
QScrollBar::handle:hover { background: %3; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)")
        .arg(DataGridLook::cardBorder.name(), Theme::colors().outlineVariant.name(), Theme::colors().outline.name());
}
} // namespace

DataGridTable::DataGridTable(QWidget* parent)
    : QWidget(parent)
    , m_model(new DataGridModel(this))
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("dataGridCard"));
    card->setStyleSheet(gridStyleSheet());
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(6, 6, 6, 6);
    // Cell builders receive this table as their context, because the view passes it on to
    // buildCell.
    m_view = new DataGridView(m_model, this);
    m_view->setObjectName(QStringLiteral("dataGridView"));
    cardLayout->addWidget(m_view);

    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->insertWidget(emptyPage, makeEmptyPage());
    m_pages->insertWidget(gridPage, card);
    m_pages->setCurrentIndex(emptyPage);

    connect(m_view, &DataGridView::sortRequested, this, &DataGridTable::sortRequested);
    connect(m_view, &DataGridView::rowDoubleClicked, this, &DataGridTable::rowDoubleClicked);
    connect(m_view, &DataGridView::actionClicked, this, &DataGridTable::runAction);
}

DataGridTable::~DataGridTable() = default;

int DataGridTable::rowCount() const
{
    return m_model->rowCount();
}

void DataGridTable::takeNewColumns()
{
    // The flag makes setContent take its columns argument and count the rows as changed even when
    // the list is the same.
    m_newColumns = true;
    m_model->forgetColumns();
}

void DataGridTable::applySource(std::shared_ptr<const DataGrid::Source> source, bool rowsChanged)
{
    // Copied before the move below; the next setContent compares its rows with this source and
    // reuses its columns.
    m_source = source;
    m_model->setSource(std::move(source), rowsChanged);
    m_pages->setCurrentIndex(m_model->rowCount() > 0 ? gridPage : emptyPage);
}

void DataGridTable::runAction(int row, int action)
{
    // Both indexes arrive by signal and end up in at(), which needs them in range.
    if (!m_source || row < 0 || row >= m_source->rowCount() || action < 0 || action >= m_model->actions().size())
        return;
    runDetached(m_source->runAction(row, action), "[DataGridTable] row action");
}
