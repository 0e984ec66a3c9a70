#pragma once

#include "core/async/detached.h"
#include "resources/cell_format.h"
#include "resources/resource_definition.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The list's own texts (tests reuse them).
namespace DataListTexts {
inline const QString empty = QStringLiteral("داده‌ای یافت نشد");
inline const QString sortBy = QStringLiteral("مرتب‌سازی:");
} // namespace DataListTexts

class QContextMenuEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The card list of the full-screen list page: a bar of sort chips over one
// white card per record, each card listing the columns as title/value lines
// and ending with the row actions as coloured buttons. Without records it
// shows only the empty text. It keeps no state of its own: the page hands it
// everything with setContent, and only setContent rebuilds it.
class DataList : public QWidget {
    Q_OBJECT
public:
    explicit DataList(QWidget* parent = nullptr);

    template <typename Row>
    void setContent(const QList<ColumnSpec<Row>>& columns, const QList<Row>& rows,
                    const QList<RowAction<Row>>& actions, const std::optional<QString>& sortKey, bool ascending);

    // What is on screen (for the page and for tests).
    int cardCount() const;
    // The card of row `index`, or null.
    QWidget* card(int index) const;
    // The sort chips, in column order; empty when the bar is absent.
    QList<QPushButton*> sortChips() const;
    // The sort bar, or null when no column can be sorted or the page is empty.
    QWidget* sortBar() const { return m_sortBar; }
    QLabel* emptyLabel() const { return m_emptyLabel; }
    // The menu of a card's actions opened last from the keyboard or a right
    // click (null once it closed).
    QMenu* rowMenu() const;
    // Puts the keyboard on the cards (the arrows scroll them; the Menu key
    // opens the first card's actions).
    void takeFocus();

Q_SIGNALS:
    void sortRequested(const QString& sortKey);

protected:
    void changeEvent(QEvent* event) override;
    // The Menu key or Shift+F10 on a card (on one of its buttons) opens the
    // menu of its actions, as a row of the grid does; so does a right click.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The typed content, reduced to what the widgets need.
    struct Line {
        QString title;
        QString text;
        std::function<QWidget*(QWidget* context)> build; // set: shown instead of title and text
    };
    struct Action {
        QString label;
        QIcon icon;
        std::function<void()> tap; // empty: the button does nothing
        ActionTone tone = ActionTone::neutral;
        std::optional<QColor> color{}; // the action's own colour; wins over its tone's
    };
    struct Card {
        QList<Line> lines;
        QList<Action> actions;
    };
    struct SortChip {
        QString title;
        QString key;
    };

    void render(const QList<SortChip>& chips, const QList<Card>& cards, const std::optional<QString>& sortKey,
                bool ascending);
    QWidget* buildSortBar(const QList<SortChip>& chips, const std::optional<QString>& sortKey, bool ascending);
    QWidget* buildCard(const Card& card, QWidget* parent);
    // Shows each cell text in the list's own direction, whatever script it starts with.
    void applyTextDirection();
    // The card holding `widget`, or -1.
    int cardOf(const QWidget* widget) const;
    void openCardMenu(int index, const QPoint& globalPos);

    QVBoxLayout* m_layout;
    QWidget* m_emptyState;
    QLabel* m_emptyLabel;
    QWidget* m_sortBar = nullptr;
    QScrollArea* m_scroll;
    QWidget* m_cardsHost = nullptr;
    QList<QWidget*> m_cards;
    QList<QList<Action>> m_cardActions; // of each card in m_cards
    QPointer<QMenu> m_rowMenu;
    QList<QPushButton*> m_sortChips;
    // The card button colours the list's style sheet has rules for beyond the tones'.
    QStringList m_ownActionColours;
};

template <typename Row>
void DataList::setContent(const QList<ColumnSpec<Row>>& columns, const QList<Row>& rows,
                          const QList<RowAction<Row>>& actions, const std::optional<QString>& sortKey,
                          bool ascending)
{
    QList<SortChip> chips;
    for (const ColumnSpec<Row>& column : columns) {
        if (column.sortable && column.sortKey)
            chips.append({column.title, *column.sortKey});
    }
    QList<Card> cards;
    cards.reserve(rows.size());
    for (const Row& row : rows) {
        Card card;
        for (const ColumnSpec<Row>& column : columns) {
            Line line{.title = column.title, .text = {}, .build = {}};
            if (column.badgeBuilder)
                line.build = [builder = column.badgeBuilder, row](QWidget* context) { return builder(context, row); };
            else if (column.cellBuilder)
                line.build = [builder = column.cellBuilder, row](QWidget* context) { return builder(context, row); };
            else
                line.text = formatCellValue(column.value ? column.value(row) : QVariant(), column.type);
            card.lines.append(std::move(line));
        }
        for (const RowAction<Row>& action : actions) {
            if (action.visibleWhen && !action.visibleWhen(row))
                continue;
            Action entry{.label = action.label, .icon = action.icon, .tap = {}, .tone = action.tone, .color = action.color};
            if (action.onTap)
                entry.tap = [onTap = action.onTap, row] { runDetached(onTap(row), "[DataList] action"); };
            card.actions.append(std::move(entry));
        }
        cards.append(std::move(card));
    }
    render(chips, cards, sortKey, ascending);
}
