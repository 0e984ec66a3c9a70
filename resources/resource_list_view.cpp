/*
 * Builds the frame around a resource list: a search box, a stack that shows one of four pages
 * (loading, error, empty, content) and a pager. It fetches nothing and keeps no query; user input
 * leaves as signals, and the owner answers by calling one of the show methods, which keep m_area
 * and the visible stack page in step. The list widget itself comes from outside through
 * setContentWidget, and the view starts out in the loading state.
 */
#include "resources/resource_list_view.h"

#include "core/prefs/shortcut_table.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/shortcut_keys.h"
#include "widgets/theme/theme.h"
#include "resources/resource_list_view_icons.h"
#include "resources/resource_list_view_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Makes an icon-only button for the search box. The tooltip doubles as the accessible name because
// there is no text for a screen reader, and NoFocus keeps the cursor in the search field when the
// button is clicked.
QToolButton* makeFieldButton(QWidget* parent, const QString& name, ListIcon icon, const QString& tooltip)
{
    const auto& c = Theme::colors();
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(listIcon(icon, c.onSurfaceVariant));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(34, 34);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("iconButton", QStringLiteral("round"));
    return button;
}
} // namespace

// The field and both buttons take m_searchBox as their parent, so that member must be initialised
// before them; members are initialised in the order the class declares them, not in the order of
// this list.
ResourceListView::ResourceListView(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_searchBox(new QFrame(this))
    , m_search(new QLineEdit(m_searchBox))
    , m_searchButton(makeFieldButton(m_searchBox, QStringLiteral("searchButton"), ListIcon::search,
                                     ResourceListTexts::searchTooltip))
    , m_clearButton(makeFieldButton(m_searchBox, QStringLiteral("clearSearchButton"), ListIcon::clear,
                                    ResourceListTexts::clearSearchTooltip))
    , m_stack(new QStackedWidget(this))
    , m_pager(new ListPager(style == Style::page ? ListPager::Style::page : ListPager::Style::panel, this))
{
    const auto& c = Theme::colors();

    // Search box: [search] field [clear], one line, as a rounded frame.
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchBox->setFixedHeight(42);
    auto* searchRow = new QHBoxLayout(m_searchBox);
    searchRow->setContentsMargins(6, 0, 6, 0);
    searchRow->setSpacing(2);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(ResourceListTexts::searchHint);
    m_search->setAccessibleName(ResourceListTexts::searchTooltip);
    m_search->setFrame(false);
    searchRow->addWidget(m_searchButton);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_clearButton);
    if (style == Style::page) {
        // On the page the search icon only marks the field; Enter applies.
        m_searchButton->setEnabled(true);
        // Clicks pass through to the frame beneath, so this button needs no clicked handler. It
        // stays enabled because a disabled button would draw its icon greyed.
        m_searchButton->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_searchButton->setProperty("iconButton", QStringLiteral("plain"));
        m_searchButton->setToolTip({});
    } else {
        m_searchButton->setCursor(Qt::PointingHandCursor);
        connect(m_searchButton, &QToolButton::clicked, this, [this] { Q_EMIT searchSubmitted(m_search->text()); });
    }
    m_clearButton->setCursor(Qt::PointingHandCursor);
    // Clearing the search is reachable from the keyboard too.
    m_clearButton->setFocusPolicy(Qt::TabFocus);
    // The signal carries the text as typed, untrimmed, and Enter on an empty field emits it too.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { Q_EMIT searchSubmitted(m_search->text()); });
    // textChanged also fires when code changes the text, not just when the user types.
    connect(m_search, &QLineEdit::textChanged, this, &ResourceListView::searchTextChanged);
    connect(m_clearButton, &QToolButton::clicked, this, [this] {
        // Clearing comes first, so listeners get searchTextChanged with an empty text before
        // searchCleared. If the field was already empty, only searchCleared is emitted.
        m_search->clear();
        Q_EMIT searchCleared();
    });

    // List area states.
    m_stack->setObjectName(QStringLiteral("listArea"));
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_loadingPage = buildCentred(new ProgressRing(36));

    auto* errorBox = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorBox);
    errorColumn->setSpacing(10);
    auto* errorIcon = new QLabel;
    errorIcon->setAlignment(Qt::AlignCenter);
    errorIcon->setPixmap(listIconPixmap(ListIcon::error, 40, c.error));
    m_errorLabel = new QLabel;
    m_errorLabel->setObjectName(QStringLiteral("listError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    // The server's message is shown as it stands, never as markup.
    m_errorLabel->setTextFormat(Qt::PlainText);
    // Lets the user select the message with the mouse and copy it.
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorColumn->addWidget(errorIcon);
    errorColumn->addWidget(m_errorLabel);
    m_errorPage = buildCentred(errorBox);

    auto* emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyBox);
    emptyColumn->setSpacing(10);
    auto* emptyIcon = new QLabel;
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setPixmap(listIconPixmap(ListIcon::emptyBox, 56, c.outline));
    m_emptyLabel = new QLabel(ResourceListTexts::noData);
    m_emptyLabel->setObjectName(QStringLiteral("listEmpty"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon);
    emptyColumn->addWidget(m_emptyLabel);
    m_emptyPage = buildCentred(emptyBox);

    m_contentPage = new QWidget;
    m_contentLayout = new QVBoxLayout(m_contentPage);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    // The pages were created without a parent; addWidget hands them to the stack, which deletes
    // them with the view.
    m_stack->addWidget(m_loadingPage);
    m_stack->addWidget(m_errorPage);
    m_stack->addWidget(m_emptyPage);
    m_stack->addWidget(m_contentPage);

    connect(m_pager, &ListPager::previousRequested, this, &ResourceListView::previousPageRequested);
    connect(m_pager, &ListPager::nextRequested, this, &ResourceListView::nextPageRequested);
    m_pager->hide();
    showLoading();
}

// Returns a new page with `inner` in its middle: the stretches on all four sides share the spare
// room equally. The layout makes `inner` a child of the page, so the caller has only the page to
// place.
QWidget* ResourceListView::buildCentred(QWidget* inner)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(inner);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    return page;
}

QWidget* ResourceListView::listArea() const
{
    return m_stack;
}

// Adds to the content page without removing what is there, so a second call would put another
// widget below the first.
void ResourceListView::setContentWidget(QWidget* content)
{
    m_contentLayout->addWidget(content);
}

void ResourceListView::showLoading()
{
    m_area = Area::loading;
    m_stack->setCurrentWidget(m_loadingPage);
    m_pager->hide();
}

void ResourceListView::showError(const QString& text)
{
    m_area = Area::error;
    // The text is set before the page is switched, so an earlier message does not show through.
    m_errorLabel->setText(text);
    m_stack->setCurrentWidget(m_errorPage);
    m_pager->hide();
}

void ResourceListView::showEmpty()
{
    m_area = Area::empty;
    m_stack->setCurrentWidget(m_emptyPage);
    m_pager->hide();
}

// Unlike the other three states, this one leaves the pager's visibility as it was.
// ResourceListScreen::showAnswer gives the pager its model right after this call.
void ResourceListView::showContent()
{
    m_area = Area::content;
    m_stack->setCurrentWidget(m_contentPage);
}

void ResourceListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the view is hidden and reshown; this guard limits firstShown
    // to once in the view's life.
    if (m_shown)
        return;
    // Set before the timer fires, so another show event in between cannot queue a second signal.
    m_shown = true;
    // After the first frame: the event loop has painted the list once.
    QTimer::singleShot(0, this, [this] { Q_EMIT firstShown(); });
}

// Creates three shortcuts owned by this view, to be called once per view since each call adds
// another set. Both callbacks are kept for as long as their shortcuts live, so whatever they
// capture must last that long. They must not be empty, because calling an empty std::function
// throws.
void ResourceListView::installShortcuts(AppContainer& container, std::function<bool()> canAdd,
                                        std::function<void()> refresh)
{
    auto* add = new BoundShortcut(container, ShortcutId::newRecord, this);
    connect(add, &QShortcut::activated, this, [this, canAdd = std::move(canAdd)] {
        // Asked on every key press rather than once at installation, so a changed answer takes
        // effect at once.
        if (canAdd())
            Q_EMIT addRequested();
    });
    auto* search = new BoundShortcut(container, ShortcutId::search, this);
    connect(search, &QShortcut::activated, this, [this] {
        // With the field disabled the shortcut does nothing, as it could not take the focus.
        if (!m_search->isEnabled())
            return;
        m_search->setFocus(Qt::ShortcutFocusReason);
        // Selecting the old text lets the next typed character replace it.
        m_search->selectAll();
    });
    auto* again = new BoundShortcut(container, ShortcutId::refresh, this);
    connect(again, &QShortcut::activated, this, [refresh = std::move(refresh)] { refresh(); });
}
