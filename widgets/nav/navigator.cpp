/*
 * Keeps a stack of pages twice over, as entries in m_entries and as widgets in the QStackedWidget,
 * with the last entry being the page on show. Opening a page on top ends in pushEntry(), while
 * pages that leave go through discard(), which deletes them later. A page's callback runs only
 * when pop() closes it; replacing or removing the page drops the callback. stackChanged is emitted
 * once entries and widgets agree again.
 */
#include "widgets/nav/navigator.h"

#include <algorithm>

// The table is not owned and must outlive the navigator. It is needed for named routes, while
// push() works without it.
Navigator::Navigator(const RouteTable* table, QWidget* parent) : QStackedWidget(parent), m_table(table) {}

Navigator* Navigator::of(const QWidget* widget)
{
    // The search starts at the parent, so passing a navigator finds the one around it, not itself.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* navigator = qobject_cast<Navigator*>(w))
            return navigator;
    return nullptr;
}

QWidget* Navigator::pushNamed(const QString& name, const QVariant& argument, PopCallback onPop)
{
    return pushEntry(m_table->build({name, argument}), std::move(onPop));
}

QWidget* Navigator::pushReplacementNamed(const QString& name, const QVariant& argument)
{
    if (m_entries.empty())
        return pushNamed(name, argument);
    return replace(top(), name, argument);
}

QWidget* Navigator::replace(QWidget* page, const QString& name, const QVariant& argument)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [page](const Entry& e) { return e.page == page; });
    if (it == m_entries.end())
        return nullptr;
    const bool wasTop = std::next(it) == m_entries.end();
    Entry old = std::move(*it);
    auto built = m_table->build({name, argument});
    it->page = built.page;
    it->settings = built.settings;
    // The new page gets no callback, and the one of the old page goes with its entry, so whoever
    // opened the old page hears no result.
    it->onPop = {};
    // The new page goes in beside the old one and becomes current before the old one is discarded.
    // Removing the current widget first would make the stack switch to some other page in between.
    insertWidget(indexOf(old.page), built.page);
    if (wasTop)
        setCurrentWidget(built.page);
    discard(std::move(old));
    Q_EMIT stackChanged();
    return built.page;
}

QWidget* Navigator::pushNamedAndRemoveUntil(const QString& name, const QVariant& argument, KeepPredicate keep)
{
    QWidget* page = pushNamed(name, argument);
    // Remove the pages below the new one, from the top down, until one is kept.
    while (m_entries.size() > 1) {
        Entry& below = m_entries[m_entries.size() - 2];
        if (keep && keep(below.page))
            break;
        Entry removed = std::move(below);
        m_entries.erase(m_entries.end() - 2);
        discard(std::move(removed));
    }
    // pushNamed() has already emitted once, with the old pages still in place; this signal reports
    // the final stack.
    Q_EMIT stackChanged();
    return page;
}

QWidget* Navigator::push(QWidget* page, PopCallback onPop)
{
    return pushEntry({page, std::nullopt}, std::move(onPop));
}

QWidget* Navigator::pushEntry(RouteTable::Built built, PopCallback onPop)
{
    m_entries.push_back({built.page, std::move(built.settings), std::move(onPop)});
    addWidget(built.page);
    setCurrentWidget(built.page);
    Q_EMIT stackChanged();
    return built.page;
}

bool Navigator::pop(const QVariant& result)
{
    if (!canPop())
        return false;
    Entry entry = std::move(m_entries.back());
    m_entries.pop_back();
    // The page below is made current before the old one leaves the stack, which avoids an
    // automatic switch.
    setCurrentWidget(m_entries.back().page);
    auto onPop = std::move(entry.onPop);
    discard(std::move(entry));
    Q_EMIT stackChanged();
    // Runs last, when the stack is settled, so the callback may itself push or pop. It was moved
    // out beforehand because discard() consumes the entry.
    if (onPop)
        onPop(result);
    return true;
}

bool Navigator::popUntil(const KeepPredicate& keep)
{
    // Searches from the top down. Unlike in pushNamedAndRemoveUntil(), an empty predicate is not
    // allowed here: calling one throws.
    const auto kept = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                   [&keep](const Entry& entry) { return entry.page && keep(entry.page); });
    if (kept == m_entries.rend())
        return false;
    // Callbacks run by pop() may change the stack or destroy the target, so it is held weakly and
    // the top is checked anew on each round.
    const QPointer<QWidget> target = kept->page;
    while (target && top() != target && pop()) {
    }
    return true;
}

QWidget* Navigator::top() const
{
    return m_entries.empty() ? nullptr : m_entries.back().page.data();
}

bool Navigator::contains(const QWidget* page) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [page](const Entry& e) { return e.page == page; });
}

std::optional<RouteSettings> Navigator::settingsOf(const QWidget* page) const
{
    for (const auto& entry : m_entries)
        if (entry.page == page)
            return entry.settings;
    // An unknown page and a page opened without settings give the same empty answer.
    return std::nullopt;
}

void Navigator::discard(Entry entry)
{
    // A page destroyed elsewhere has already cleared its pointer and left the widget stack.
    if (!entry.page)
        return;
    // removeWidget() neither deletes the page nor changes its parent, so it is hidden by hand.
    // Deletion is deferred because a page often closes itself from its own slot, which must return
    // first.
    removeWidget(entry.page);
    entry.page->hide();
    entry.page->deleteLater();
}
