#include "money/customers_lists.h"

#include "money/money_actions.h"
#include "money/money_texts.h"
#include "shell/workspace/app_bottom_nav.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"

#include <QDialog>
#include <QPointer>

namespace {

// Opens a receipt or payment dialog; on success every customer list is
// fetched again and, while the panel is shown, `done` is said.
void openPaymentDialog(QDialog* dialog, QWidget* panel, AppContainer& container, const QString& done)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    AppContainer* c = &container;
    QPointer<QWidget> shown(panel);
    QObject::connect(dialog, &QDialog::finished, c, [c, shown, done](int result) {
        if (result != QDialog::Accepted)
            return;
        c->invalidate(customersProvider);
        if (shown)
            showSnackMessage(shown.data(), done);
    });
    dialog->open();
}

ResourceDefinition<CustomerRecord> panelDefinition()
{
    ResourceDefinition<CustomerRecord> copy = customersResource();
    copy.exportable = false;
    return copy;
}

ResourcePanelOptions<CustomerRecord> panelOptions()
{
    return {.afterAction = [](QWidget* context, AppContainer& container, const RowAction<CustomerRecord>& action,
                              const CustomerRecord& row) {
        namespace txt = MoneyTexts;
        if (action.label == txt::receiveAction) {
            openPaymentDialog(createReceiveFromCustomerDialog(context, container, row), context, container,
                              txt::receiveDone);
        } else if (action.label == txt::payAction) {
            openPaymentDialog(createPayToCustomerDialog(context, container, row), context, container, txt::payDone);
        } else if (action.label == txt::historyAction) {
            QDialog* dialog = createCustomerHistoryDialog(context, container, row);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        }
    }};
}

ListQuery customerPreloadQuery()
{
    return ListQuery(1, 100, QString(), std::nullopt, true, QueryParameters());
}

} // namespace

CustomersPanel::CustomersPanel(QWidget* parent) : CustomersPanel(AppContainer::instance(), parent) {}

CustomersPanel::CustomersPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<CustomerRecord>(container, panelDefinition(), customersProvider, panelOptions(), parent)
{
}

CustomersScreen::CustomersScreen(QWidget* parent) : CustomersScreen(AppContainer::instance(), parent) {}

CustomersScreen::CustomersScreen(AppContainer& container, QWidget* parent)
    : MoneyListGate(parent)
    , m_container(container)
    , m_preload(container, customersProvider, customerPreloadQuery(), this, [this] { update(); })
{
    m_preload.start();
    update();
}

ResourceListScreen<CustomerRecord>* CustomersScreen::list() const
{
    return dynamic_cast<ResourceListScreen<CustomerRecord>*>(content());
}

void CustomersScreen::update()
{
    const auto& state = m_preload.state();
    if (state.isLoading()) {
        showProgress();
        return;
    }
    if (state.hasError()) {
        showMessage(MoneyTexts::errorPrefix + state.errorMessage());
        return;
    }
    AppContainer* c = &m_container;
    showContent([c, this](QWidget* parent) -> QWidget* {
        ResourceScreenOptions<CustomerRecord> options{
            .afterAction = [](QWidget* context, AppContainer&, const RowAction<CustomerRecord>& action,
                              const CustomerRecord& row) {
                const QVariant argument = QVariant::fromValue(row);
                auto* navigator = Navigator::of(context);
                if (!navigator)
                    return;
                if (action.label == MoneyTexts::receiveAction)
                    navigator->pushNamed(QStringLiteral("/customer/receive"), argument);
                else if (action.label == MoneyTexts::payAction)
                    navigator->pushNamed(QStringLiteral("/customer/pay"), argument);
                else if (action.label == MoneyTexts::historyAction)
                    navigator->pushNamed(QStringLiteral("/customer/history"), argument);
            },
            .showMainMenu = true,
            .onMainMenuTap = [this](int position) { MainMenuNavigation(this)(position); },
        };
        return new ResourceListScreen<CustomerRecord>(*c, customersResource(), customersProvider, std::move(options),
                                                      parent);
    });
}
