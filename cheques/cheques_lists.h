#pragma once

#include "cheques/cheques_resource.h"
#include "resources/list_gate.h"
#include "resources/resource_list_screen.h"
#include "resources/resource_panel.h"

#include <memory>

class AppContainer;
class QLabel;
class QStackedLayout;

// The workspace tab "چک ها": the engine's panel over the cheques, whose two
// actions open the status and cancel dialogs.
class ChequesPanel : public ResourcePanel<ChequeRecord> {
    Q_OBJECT
public:
    explicit ChequesPanel(QWidget* parent = nullptr);
    explicit ChequesPanel(AppContainer& container, QWidget* parent = nullptr);
};

// The page "/checkbank": the first 50 cheques are loaded first (a centred
// progress indicator, or "خطا: " and the error in place of the whole page),
// then the engine's list page with the main menu.
class ChequesScreen : public ListGate {
    Q_OBJECT
public:
    explicit ChequesScreen(QWidget* parent = nullptr);
    explicit ChequesScreen(AppContainer& container, QWidget* parent = nullptr);

    ResourceListScreen<ChequeRecord>* list() const { return m_list; }

    // The query loaded before the list is shown: page 1, limit 50, no search,
    // no sort, ascending, no filters.
    static ListQuery preloadQuery();

private:
    void subscribe();
    void update();

    AppContainer& m_container;
    ResourceListScreen<ChequeRecord>* m_list = nullptr;
    std::shared_ptr<ResourceListEntry<ChequeRecord>> m_entry;
    QMetaObject::Connection m_entryConnection;
};
