/*
 * Builds the announcement card and ties its visibility to the update check's notifier. The public
 * constructors meet in one: the short form delegates with the standard texts and then sets a
 * callback that opens the update dialog. Both notifier changes and a change of parent lead to
 * render(), which alone decides whether the banner is visible once it is built.
 */
#include "shell/update/update_banner.h"

#include "widgets/feedback/feedback.h"
#include "core/state/app_container.h"
#include "widgets/common/glyphs.h"
#include "widgets/theme/theme.h"
#include "shell/update/app_version_provider.h"
#include "shell/update/update_dialog.h"
#include "shell/update/update_texts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

UpdateBanner::UpdateBanner(QWidget* parent)
    : UpdateBanner(UpdateTexts::bannerTitle, UpdateTexts::bannerSubtitle, {}, parent)
{
    // Set after the delegated constructor has run; this works because the click handler reads
    // m_onView at the moment of the click.
    m_onView = [self = QPointer<UpdateBanner>(this)] {
        if (self)
            showUpdateDialog(self);
    };
}

// The labels and the button take m_card as their parent in the initialiser list, so m_card must
// stay declared before them in the class.
UpdateBanner::UpdateBanner(const QString& title, const QString& subtitle, std::function<void()> onView,
                           QWidget* parent)
    : QWidget(parent), m_notifier(&AppContainer::instance().read(appVersionProvider)), m_onView(std::move(onView)),
      m_card(new QFrame(this)), m_title(new QLabel(title, m_card)), m_subtitle(new QLabel(subtitle, m_card)),
      m_view(new QPushButton(UpdateTexts::view, m_card))
{
    const auto& c = Theme::colors();
    setObjectName(QStringLiteral("UpdateBanner"));
    // The height is capped at the size hint, so spare room in the panel does not stretch the card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 4, 24, 12);
    outer->addWidget(m_card);

    m_card->setObjectName(QStringLiteral("updateBannerCard"));
    applyCardDecoration(m_card);

    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(14);
    auto* badge = new QLabel(m_card);
    badge->setObjectName(QStringLiteral("bannerIcon"));
    badge->setFixedSize(48, 48);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(glyphPixmap(Glyph::Update, 24, c.primary));
    row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setObjectName(QStringLiteral("bannerTitle"));
    m_title->setWordWrap(true);
    m_subtitle->setObjectName(QStringLiteral("bannerSubtitle"));
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_view->setObjectName(QStringLiteral("viewButton"));
    m_view->setCursor(Qt::PointingHandCursor);
    m_view->setMinimumHeight(40);
    row->addWidget(m_view);

    connect(m_view, &QPushButton::clicked, this, [this] {
        if (m_onView)
            m_onView();
    });
    // An explicit hide keeps the parent's show() from showing the banner along with its other
    // children before render() allows it.
    setVisible(false);
    watch(m_notifier, this, [this] { render(); });
}

bool UpdateBanner::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A banner made without a parent shows once it is placed in one.
    if (event->type() == QEvent::ParentChange)
        render();
    return handled;
}

// An update found while there is no parent leaves the banner hidden until event() sees it placed;
// taking it out of its parent hides it again.
void UpdateBanner::render()
{
    // Never shown as a window of its own.
    setVisible(parentWidget() && m_notifier->hasUpdate());
}
