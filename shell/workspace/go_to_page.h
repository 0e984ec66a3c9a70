#pragma once

#include "shell/app/route_door.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
struct CurrentUser;

// "رفتن به صفحه": every full-screen page a user may open from the workspace,
// by its Persian title. The list is read from the route table's names
// (RouteName::all) and the doors the routes were registered with
// (FeatureRegistry), so a page that lands later appears by itself.

// One page of the list.
struct GoToPageEntry {
    QString route;
    QString title;
    bool operator==(const GoToPageEntry&) const = default;
};

// The titles of the shell's own pages that the workspace opens.
namespace ShellPageTitles {
inline const QString profile = QStringLiteral("پروفایل");
inline const QString support = QStringLiteral("پشتیبانی");
inline const QString versionChanges = QStringLiteral("تغییرات نسخه");
} // namespace ShellPageTitles

namespace GoToPage {
inline const QString title = QStringLiteral("رفتن به صفحه");
inline const QString filterHint = QStringLiteral("نام صفحه را بنویسید");
inline const QString nothingFound = QStringLiteral("صفحه‌ای با این نام پیدا نشد");
inline const QString shortcutText = QStringLiteral("Ctrl+K");

// The door of route `name`: the shell's own pages (profile, support, version
// changes), else the one its feature registered, else its stand-in's; none
// for the start-up and sign-in pages and the workspace itself.
std::optional<RouteDoor> doorOf(QLatin1String name);

// The pages `user` may open that take no record, sorted by title.
QList<GoToPageEntry> entriesFor(const CurrentUser& user);

// Whether `title` holds what was typed: letters compared without the
// zero-width non-joiner and spaces, Arabic yeh and kaf as the Persian ones,
// case ignored.
bool matches(const QString& title, const QString& typed);
} // namespace GoToPage

// The list as a dialog: a filter field over the titles, narrowed as the user
// types; Up and Down move through the list from the field, Enter (or a
// double click) opens the chosen page, Escape closes.
class GoToPageDialog : public QDialog {
    Q_OBJECT
public:
    explicit GoToPageDialog(QList<GoToPageEntry> entries, QWidget* parent = nullptr);

    QLineEdit* filterField() const { return m_filter; }
    QListWidget* list() const { return m_list; }
    // The titles shown, in order.
    QStringList shownTitles() const;
    // The route chosen, once the dialog was accepted.
    QString chosenRoute() const { return m_chosen; }

Q_SIGNALS:
    void pageChosen(const QString& route);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refilter();
    void choose();

    QList<GoToPageEntry> m_entries;
    QLineEdit* m_filter;
    QListWidget* m_list;
    QLabel* m_empty;
    QString m_chosen;
};
