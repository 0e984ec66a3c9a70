#pragma once

#include "widgets/nav/route_table.h"

#include <QPointer>
#include <QStackedWidget>

#include <functional>
#include <vector>

// The page stack of the application root. Pages are widgets made by the route
// table; a page taken off the stack is deleted, so a QPointer to it tells
// whether it is still shown.
class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    using PopCallback = std::function<void(const QVariant& result)>;
    using KeepPredicate = std::function<bool(QWidget* page)>;

    explicit Navigator(const RouteTable* table, QWidget* parent = nullptr);

    // The navigator that shows `widget` (its nearest ancestor navigator).
    static Navigator* of(const QWidget* widget);

    // Opens the named route on top; `onPop` gets the result it is closed with.
    QWidget* pushNamed(const QString& name, const QVariant& argument = {}, PopCallback onPop = {});
    // Opens the named route in place of the top page.
    QWidget* pushReplacementNamed(const QString& name, const QVariant& argument = {});
    // Opens the named route and removes the pages below it until `keep` says
    // to keep one (no predicate: remove them all).
    QWidget* pushNamedAndRemoveUntil(const QString& name, const QVariant& argument = {}, KeepPredicate keep = {});
    // Puts an already built page on top.
    QWidget* push(QWidget* page, PopCallback onPop = {});
    // Replaces `page` (wherever it is in the stack) by the named route, if it is still there.
    QWidget* replace(QWidget* page, const QString& name, const QVariant& argument = {});

    // Closes the top page with a result; false when only one page is left.
    bool pop(const QVariant& result = {});
    // Closes the pages above the topmost page that `keep` says to keep, each
    // as pop() does; false (and nothing closed) when no page is to be kept.
    bool popUntil(const KeepPredicate& keep);
    bool canPop() const { return m_entries.size() > 1; }
    int depth() const { return static_cast<int>(m_entries.size()); }
    QWidget* top() const;
    bool contains(const QWidget* page) const;

    // The settings of a page opened by a route that keeps them.
    std::optional<RouteSettings> settingsOf(const QWidget* page) const;

Q_SIGNALS:
    void stackChanged();

private:
    struct Entry {
        QPointer<QWidget> page;
        std::optional<RouteSettings> settings;
        PopCallback onPop;
    };
    QWidget* pushEntry(RouteTable::Built built, PopCallback onPop);
    void discard(Entry entry);

    const RouteTable* m_table;
    std::vector<Entry> m_entries;
};
