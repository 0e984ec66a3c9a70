/*
 * Collects the pages a user may open and lets them pick one by typing. entriesFor walks the route
 * names, gets each one's door from doorOf, keeps the usable ones and sorts them by title. The
 * dialog holds that list unchanged and refills its list widget from it whenever the filter text
 * changes. Enter in the field or activating a row leads to choose, which stores the route, accepts
 * the dialog and then announces the choice.
 */
#include "shell/workspace/go_to_page.h"

#include "core/session/current_user.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"
#include "shell/workspace/placeholders.h"

#include <QCollator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace GoToPage {

namespace {

// Letters as they are compared: no joiners or spaces, one form of yeh and kaf.
QString folded(const QString& text)
{
    QString out;
    // Each UTF-16 unit is dropped or replaced by exactly one, so the result never outgrows this
    // reserve. For example, "Add Invoice" becomes "addinvoice".
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x200C:   // zero-width non-joiner
        case 0x200F:   // right-to-left mark
            continue;
        case 0x064A:   // Arabic yeh
        case 0x0649:   // alef maksura
            out += QChar(0x06CC);
            continue;
        case 0x0643:   // Arabic kaf
            out += QChar(0x06A9);
            continue;
        default:
            if (!c.isSpace())
                out += c.toLower();
        }
    }
    return out;
}

} // namespace

// The shell's own names are settled first, so a registration under one of them would not change
// its door. The last lookup may find nothing, and that empty result is passed on.
std::optional<RouteDoor> doorOf(QLatin1String name)
{
    if (name == RouteName::Profile)
        return RouteDoor::forAnyone(ShellPageTitles::profile);
    if (name == RouteName::Support)
        return RouteDoor::forAnyone(ShellPageTitles::support);
    if (name == RouteName::VersionChanges)
        return RouteDoor::forAnyone(ShellPageTitles::versionChanges);
    const FeatureRegistry& registry = FeatureRegistry::instance();
    if (registry.hasRoute(name))
        return registry.routeDoor(name);
    return Placeholders::doorForRoute(name);
}

QList<GoToPageEntry> entriesFor(const CurrentUser& user)
{
    QList<GoToPageEntry> entries;
    for (const QLatin1String name : RouteName::all) {
        const std::optional<RouteDoor> door = doorOf(name);
        // The test for a door must come first, since the others read through it. A list entry
        // carries only a route and a title, so a page that needs a record could not be given one
        // from here.
        if (door && !door->takesRecord() && !door->title.isEmpty() && door->opensFor(user))
            entries.append({QString(name), door->title});
    }
    // Compares by Persian alphabet instead of code point, which would put peh (U+067E) after noon
    // (U+0646). The stable sort keeps equal titles in route table order.
    QCollator collator{QLocale(QLocale::Persian, QLocale::Iran)};
    std::stable_sort(entries.begin(), entries.end(), [&collator](const GoToPageEntry& a, const GoToPageEntry& b) {
        return collator.compare(a.title, b.title) < 0;
    });
    return entries;
}

bool matches(const QString& title, const QString& typed)
{
    // Typed text that is empty or only spaces folds to an empty string, which every title
    // contains, so the whole list shows.
    return folded(title).contains(folded(typed));
}

} // namespace GoToPage

GoToPageDialog::GoToPageDialog(QList<GoToPageEntry> entries, QWidget* parent)
    : QDialog(parent), m_entries(std::move(entries)), m_filter(new QLineEdit(this)), m_list(new QListWidget(this)),
      m_empty(new QLabel(GoToPage::nothingFound, this))
{
    setObjectName(QStringLiteral("goToPageDialog"));
    setWindowTitle(GoToPage::title);
    setAccessibleName(GoToPage::title);
    resize(460, 480);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(12);
    auto* heading = new QLabel(GoToPage::title, this);
    heading->setObjectName(QStringLiteral("goToPageTitle"));
    heading->setProperty("role", QStringLiteral("dialogTitle"));
    column->addWidget(heading);

    m_filter->setObjectName(QStringLiteral("goToPageFilter"));
    m_filter->setPlaceholderText(GoToPage::filterHint);
    m_filter->setAccessibleName(GoToPage::filterHint);
    m_filter->setClearButtonEnabled(true);
    // Lets the dialog see the field's key presses before the field does.
    m_filter->installEventFilter(this);
    column->addWidget(m_filter);

    m_list->setObjectName(QStringLiteral("goToPageList"));
    m_list->setAccessibleName(GoToPage::title);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(m_list, 1);

    m_empty->setObjectName(QStringLiteral("goToPageEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->hide();
    // The list and this label have the same stretch and refilter shows only one of them, so either
    // fills the same area.
    column->addWidget(m_empty, 1);

    connect(m_filter, &QLineEdit::textChanged, this, &GoToPageDialog::refilter);
    connect(m_filter, &QLineEdit::returnPressed, this, &GoToPageDialog::choose);
    connect(m_list, &QListWidget::itemActivated, this, &GoToPageDialog::choose);
    // The text has not changed yet, so no signal has filled the list; the first fill is a direct
    // call.
    refilter();
    m_filter->setFocus();
}

QStringList GoToPageDialog::shownTitles() const
{
    QStringList titles;
    for (int row = 0; row < m_list->count(); ++row)
        titles << m_list->item(row)->text();
    return titles;
}

void GoToPageDialog::refilter()
{
    const QString typed = m_filter->text();
    m_list->clear();
    for (const GoToPageEntry& entry : std::as_const(m_entries)) {
        if (!GoToPage::matches(entry.title, typed))
            continue;
        auto* item = new QListWidgetItem(entry.title, m_list);
        // The route travels with the row because, after filtering, row numbers no longer match
        // positions in m_entries.
        item->setData(Qt::UserRole, entry.route);
    }
    const bool none = m_list->count() == 0;
    m_list->setVisible(!none);
    m_empty->setVisible(none);
    // Having the first match current lets Enter open it right away. With no match there is no
    // current item, and choose does nothing.
    if (!none)
        m_list->setCurrentRow(0);
}

void GoToPageDialog::choose()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    // Stored before accept(), whose signals may lead a listener to read chosenRoute(). pageChosen
    // comes last, when the dialog has already been closed.
    m_chosen = item->data(Qt::UserRole).toString();
    accept();
    Q_EMIT pageChosen(m_chosen);
}

bool GoToPageDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down move through the list while the filter keeps the focus.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && m_list->count() > 0) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            // Stops at the ends instead of wrapping: with 5 rows, Down on row 4 stays on 4. The
            // count check above matters, as an empty list would give std::clamp an upper bound of
            // -1, below its lower bound.
            const int row = std::clamp(m_list->currentRow() + step, 0, m_list->count() - 1);
            m_list->setCurrentRow(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
