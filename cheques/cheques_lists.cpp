#include "cheques/cheques_lists.h"

#include "cheques/cheque_texts.h"
#include "shell/workspace/app_bottom_nav.h"
#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

ChequesPanel::ChequesPanel(QWidget* parent) : ChequesPanel(AppContainer::instance(), parent) {}

ChequesPanel::ChequesPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<ChequeRecord>(container, chequesResource(), chequesProvider, {}, parent)
{
}

ChequesScreen::ChequesScreen(QWidget* parent) : ChequesScreen(AppContainer::instance(), parent) {}

ChequesScreen::ChequesScreen(AppContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("chequesScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#chequesScreen { background: %1; }").arg(Theme::colors().surface.name()));
    m_stack = new QStackedLayout(this);

    m_progress = new QWidget(this);
    auto* progress = new QVBoxLayout(m_progress);
    progress->addStretch(1);
    progress->addWidget(new ProgressRing(30, m_progress), 0, Qt::AlignHCenter);
    progress->addStretch(1);
    m_stack->addWidget(m_progress);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("chequesMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(24);
    m_message->setStyleSheet(QStringLiteral("font-size: 11pt; color: %1;").arg(Theme::colors().onSurface.name()));
    m_stack->addWidget(m_message);

    // A change of a cheque drops every cached page, the preload's too: follow
    // its next entry.
    connect(&m_container, &AppContainer::invalidated, this, [this](const void* provider) {
        if (provider == &chequesProvider)
            subscribe();
    });
    subscribe();
}

ListQuery ChequesScreen::preloadQuery()
{
    return ListQuery(1, 50, QString(), std::nullopt, true, QueryParameters());
}

void ChequesScreen::subscribe()
{
    std::shared_ptr<ResourceListEntry<ChequeRecord>> next = m_container.get(chequesProvider, preloadQuery());
    if (next != m_entry) {
        disconnect(m_entryConnection);
        m_entry = std::move(next);
        m_entry->retryIfFailed();
        m_entryConnection = connect(m_entry.get(), &Notifier::changed, this, [this] { update(); });
    }
    update();
}

void ChequesScreen::update()
{
    const auto& state = m_entry->state();
    if (state.hasError()) {
        m_message->setText(ChequeTexts::errorPrefix + state.errorMessage());
        m_stack->setCurrentWidget(m_message);
        setShown(Shown::message);
        return;
    }
    if (state.isLoading() && !m_list) {
        m_stack->setCurrentWidget(m_progress);
        setShown(Shown::progress);
        return;
    }
    if (!m_list) {
        ResourceScreenOptions<ChequeRecord> options{
            .showMainMenu = true,
            .onMainMenuTap = [this](int position) { MainMenuNavigation(this)(position); },
        };
        m_list = new ResourceListScreen<ChequeRecord>(m_container, chequesResource(), chequesProvider,
                                                      std::move(options), this);
        m_stack->addWidget(m_list);
    }
    m_stack->setCurrentWidget(m_list);
    setShown(Shown::content);
}

void ChequesScreen::setShown(Shown shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}
