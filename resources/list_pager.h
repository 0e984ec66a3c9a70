#pragma once

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

// What the pager of a list answer shows: hidden without a meta map (or with
// an empty one); the page count is the meta's "pages", 1 when it has none;
// previous while page > 1, next while page < count.
struct PagerModel {
    bool shown = false;
    int page = 1;
    int pageCount = 1;
    bool canPrevious = false;
    bool canNext = false;
    bool operator==(const PagerModel&) const = default;
};
PagerModel pagerModel(const std::optional<QJsonObject>& meta, int page);

// The pager under a resource list: previous and next buttons around the page
// text. The page's style is one line, "صفحه 2 از 5"; the panel's a framed bar
// with "صفحه", the page number in a filled badge, then "از 5". The chevrons
// follow the text direction.
class ListPager : public QWidget {
    Q_OBJECT
public:
    enum class Style { page, panel };

    explicit ListPager(Style style, QWidget* parent = nullptr);

    void setModel(const PagerModel& model);
    // Panel style: a text after the page count (" — 200 فاکتور"); shown as given.
    void setCountSuffix(const QString& suffix);
    const PagerModel& model() const { return m_model; }

    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    // The text between the buttons as read ("صفحه 2 از 5"), without the
    // marks that keep its direction.
    QString text() const;

Q_SIGNALS:
    void previousRequested();
    void nextRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateIcons();

    Style m_style;
    PagerModel m_model;
    QToolButton* m_previous;
    QToolButton* m_next;
    QLabel* m_text = nullptr;   // page style
    QLabel* m_word = nullptr;   // panel style: "صفحه"
    QLabel* m_badge = nullptr;  // panel style: the page number
    QLabel* m_count = nullptr;  // panel style: "از " + count
    QString m_countSuffix;      // panel style: after the count
};
