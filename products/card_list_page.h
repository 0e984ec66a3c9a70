#pragma once

#include <QIcon>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// What a card list page says and how it spaces its cards.
struct CardListLook {
    QString emptyTitle;
    QString emptyHint;
    QIcon emptyIcon;   // above the empty title; none: no icon
    QString newLabel;  // the floating button's label
    QString newObjectName;
    QString retryLabel;
    QMargins listMargins;  // around the column of cards (the bottom leaves room for the button)
    int spacing = 8;
};

// The body of a page that lists the cards of one fetched list (the product
// attributes, a product's variants): a centred progress ring while it loads,
// the failure text with a retry, an empty text, or the cards in a column at
// most 800 wide; a floating "new" button sits at the page's lower leading
// corner over all of them. The owner makes the cards (parented to
// `listHost()`) and says which area to show.
class CardListPage : public QWidget {
    Q_OBJECT
public:
    enum class Area { loading, error, empty, list };

    CardListPage(const CardListLook& look, QWidget* parent = nullptr);

    Area area() const { return m_area; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* retryButton() const { return m_retry; }
    QLabel* errorText() const { return m_errorText; }
    // The parent of the cards.
    QWidget* listHost() const { return m_listHost; }
    // The cards shown, in order.
    QList<QWidget*> cards() const;

    void showLoading();
    void showError(const QString& text);
    // The cards in place of the ones shown; none shows the empty text.
    void showCards(const QList<QWidget*>& cards);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show(Area area);
    void placeNewButton();

    Area m_area = Area::loading;
    QStackedWidget* m_stack;
    QLabel* m_errorText;
    QPushButton* m_retry;
    QWidget* m_listHost;
    QVBoxLayout* m_listLayout;
    QPushButton* m_new;
};
