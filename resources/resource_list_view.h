#pragma once

#include "core/util/query_parameters.h"
#include "resources/list_pager.h"

#include <QList>
#include <QWidget>

#include <functional>

class AppContainer;
class QAction;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// An extra control of a feature in a list's app bar or toolbar, made when the
// list is built (`parent` is the list).
using ListControlFactory = std::function<QWidget*(QWidget* parent)>;

// The widgets both resource lists (the full-screen page and the workspace
// panel) share: the search field, the list area with its loading, error,
// empty and content states, and the pager. The typed presentations
// (ResourceListScreen, ResourcePanel) put them in their own frames and fill
// the content from the list provider's answers.
class ResourceListView : public QWidget {
    Q_OBJECT
public:
    enum class Area { loading, error, empty, content };
    enum class Style { page, panel };

    explicit ResourceListView(Style style, QWidget* parent = nullptr);

    Style style() const { return m_style; }

    // The framed search box: the search control, the field and the clear button.
    QWidget* searchBox() const { return m_searchBox; }
    QLineEdit* searchField() const { return m_search; }
    // The search control at the start of the field: an icon on the page, a button on the panel.
    QToolButton* searchButton() const { return m_searchButton; }
    QToolButton* clearButton() const { return m_clearButton; }
    ListPager* pager() const { return m_pager; }

    Area area() const { return m_area; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QLabel* emptyLabel() const { return m_emptyLabel; }
    QWidget* listArea() const;

    // The list area's states.
    void showLoading();
    void showError(const QString& text);
    void showEmpty();
    void showContent();

    // The list's keyboard shortcuts of the shortcut table: "new record" asks
    // for the add form when `canAdd` says so, "search" puts the focus in the
    // search field, "refresh" runs `refresh`. They follow a rebinding at once
    // and act while the list is shown in the active window.
    void installShortcuts(AppContainer& container, std::function<bool()> canAdd, std::function<void()> refresh);

Q_SIGNALS:
    // Enter in the search field (or the panel's search button): the field's text as typed.
    void searchSubmitted(const QString& text);
    // The clear button: the field is already empty.
    void searchCleared();
    void searchTextChanged(const QString& text);
    void previousPageRequested();
    void nextPageRequested();
    void sortRequested(const QString& key);
    void filtersReported(const QueryParameters& values);
    void addRequested();
    void exportRequested(const QString& format);
    // Once, after the list was first shown.
    void firstShown();

protected:
    // The content widget of the list area (DataList or DataGridTable).
    void setContentWidget(QWidget* content);
    QStackedWidget* stack() const { return m_stack; }
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCentred(QWidget* inner);

    Style m_style;
    Area m_area = Area::loading;
    QWidget* m_searchBox;
    QLineEdit* m_search;
    QToolButton* m_searchButton;
    QToolButton* m_clearButton;
    QStackedWidget* m_stack;
    QWidget* m_loadingPage;
    QWidget* m_errorPage;
    QLabel* m_errorLabel;
    QWidget* m_emptyPage;
    QLabel* m_emptyLabel;
    QWidget* m_contentPage;
    QVBoxLayout* m_contentLayout;
    ListPager* m_pager;
    bool m_shown = false;
};
