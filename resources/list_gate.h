#pragma once

#include "core/state/app_container.h"
#include "resources/resource_list_provider.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;

// The frame of a list page that loads its first rows before it shows the list
// (the customers, bank and cash box pages, the cheques): a centred progress
// indicator, a centred message (a failed preload, or a page the user may not
// open), or the page's list.
class ListGate : public QWidget {
    Q_OBJECT
public:
    enum class Shown { progress, message, content };

    explicit ListGate(QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* retryButton() const { return m_retry; }
    // The list, once it has been made.
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void shownChanged();

protected:
    void showProgress();
    // A message; with `retry`, a "تلاش مجدد" button under it that calls it.
    void showMessage(const QString& text, std::function<void()> retry = {});
    // Shows the list, made by `make` the first time.
    void showContent(const std::function<QWidget*(QWidget* parent)>& make);

private:
    void setShown(Shown shown);
    // Notes whether the keyboard is on the list about to give way.
    void rememberFocus();

    QStackedLayout* m_stack;
    QWidget* m_progress;
    QLabel* m_message;
    QPushButton* m_retry;
    std::function<void()> m_retryAction;
    QWidget* m_content = nullptr;
    Shown m_shown = Shown::progress;
    bool m_listHadFocus = false;
};

// Follows the entry of one query of a resource list provider, also across
// invalidations of the family (the next entry is read and fetched at once).
template <typename Row>
class PreloadWatch {
public:
    using Entry = ResourceListEntry<Row>;

    PreloadWatch(AppContainer& container, const ResourceListProvider<Row>& provider, ListQuery query,
                 QObject* context, std::function<void()> onChange)
        : m_container(&container)
        , m_provider(&provider)
        , m_query(std::move(query))
        , m_context(context)
        , m_onChange(std::move(onChange))
    {
        const void* family = m_provider;
        QObject::connect(m_container, &AppContainer::invalidated, m_context, [this, family](const void* provider) {
            if (provider == family && m_entry) {
                subscribe();
                m_onChange();
            }
        });
    }

    // Reads the entry (its first read sends the request); later calls do nothing.
    void start()
    {
        if (!m_entry)
            subscribe();
    }
    bool started() const { return m_entry != nullptr; }
    const AsyncValue<PagedResult<Row>>& state() const { return m_entry->state(); }

private:
    void subscribe()
    {
        std::shared_ptr<Entry> next = m_container->get(*m_provider, m_query);
        if (next == m_entry)
            return;
        QObject::disconnect(m_connection);
        m_entry = std::move(next);
        m_connection = QObject::connect(m_entry.get(), &Notifier::changed, m_context, [this] { m_onChange(); });
    }

    AppContainer* m_container;
    const ResourceListProvider<Row>* m_provider;
    ListQuery m_query;
    QObject* m_context;
    std::function<void()> m_onChange;
    std::shared_ptr<Entry> m_entry;
    QMetaObject::Connection m_connection;
};
