/*
 * Lays out the support page: an app bar above a scroll area whose centred column holds a badge,
 * texts and one card for each support contact. The contact list drives the cards: lookOf() adds
 * glyph and accent to an entry, and the card's callback starts openExternalLink() as a detached
 * coroutine. All widgets are built once, in the constructor; afterwards the callbacks are what
 * runs here.
 */
#include "shell/support/support_screen.h"

#include "core/async/detached.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/glyphs.h"
#include "shell/support/open_external_link.h"
#include "shell/support/support_contact_card.h"
#include "shell/support/support_contacts.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The visual side of a channel, kept apart from the contact data, which holds no colours or icons.
struct ChannelLook {
    Glyph glyph;
    QColor accent;
};

// Phone leaves the switch for the return below it, which also answers for a value outside the
// enumeration, so each path returns a look. As there is no default label, a compiler that checks
// switches can report a channel added to the enumeration but not here.
ChannelLook lookOf(SupportChannel channel)
{
    switch (channel) {
    case SupportChannel::WhatsApp:
        return {Glyph::Chat, QColor(0x1E, 0xA9, 0x52)};
    case SupportChannel::Telegram:
        return {Glyph::PaperPlane, QColor(0x22, 0x8B, 0xC9)};
    case SupportChannel::Bale:
        return {Glyph::ChatDots, QColor(0x00, 0x96, 0x88)};
    case SupportChannel::Phone:
        break;
    }
    return {Glyph::Phone, Theme::colors().primary};
}

} // namespace

SupportScreen::SupportScreen(QWidget* parent)
    : QWidget(parent), m_appBar(new PageAppBar(PageAppBar::TitlePlacement::Start, this))
{
    const auto& c = Theme::colors();
    setObjectName(QStringLiteral("SupportScreen"));
    // A subclass of QWidget paints a style sheet's background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    m_appBar->setTitle(SupportTexts::pageTitle);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("supportScroll"));
    // Lets the canvas follow the viewport's size, which the centring and the wrapped texts depend
    // on; otherwise it would keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    page->addWidget(scroll, 1);

    // Starts without a parent, since setWidget() below hands it to the scroll area, which then
    // owns it. Its layout is set before that call, as QScrollArea expects.
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("supportCanvas"));
    auto* centre = new QHBoxLayout(canvas);
    centre->setContentsMargins(24, 28, 24, 28);
    auto* column = new QWidget(canvas);
    // With stretches of 1, 100 and 1 the column takes nearly the whole width until it reaches 600;
    // the sides share what is left. A viewport 1048 wide leaves 1000 inside the margins, so the
    // column gets 600 and each side about 200.
    column->setMaximumWidth(600);
    centre->addStretch(1);
    // AlignTop keeps the column at its own height in a tall window instead of spreading the cards
    // over it.
    centre->addWidget(column, 100, Qt::AlignTop);
    centre->addStretch(1);
    scroll->setWidget(canvas);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* badge = new QLabel(column);
    badge->setObjectName(QStringLiteral("supportBadge"));
    badge->setFixedSize(76, 76);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(glyphPixmap(Glyph::Headset, 38, c.primary));
    layout->addWidget(badge, 0, Qt::AlignHCenter);

    auto* heading = new QLabel(SupportTexts::heading, column);
    heading->setObjectName(QStringLiteral("supportHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* intro = new QLabel(SupportTexts::intro, column);
    intro->setObjectName(QStringLiteral("supportIntro"));
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addSpacing(8);

    for (const SupportContact& contact : supportContacts()) {
        const ChannelLook look = lookOf(contact.channel);
        // Link and mode are copied for the callback, which outlives both the loop variable and the
        // temporary list.
        const QUrl link = contact.link;
        const UrlLauncher::Mode mode = contact.mode;
        auto* card = new SupportContactCard(
            glyphPixmap(look.glyph, 26, look.accent), look.accent, contact.title, contact.subtitle,
            [self = QPointer<SupportScreen>(this), link, mode] {
                if (self)
                    runDetached(openExternalLink(self, link, mode), "[SupportScreen] openExternalLink");
            },
            column);
        // The card has no accessor for its link; the dynamic property makes it readable from
        // outside.
        card->setProperty("link", link);
        // Bare pointers in page order; the column, as their parent, owns the cards.
        m_cards.append(card);
        layout->addWidget(card);
    }

    layout->addSpacing(12);
    auto* closing = new QLabel(SupportTexts::closing, column);
    closing->setObjectName(QStringLiteral("supportClosing"));
    closing->setAlignment(Qt::AlignCenter);
    layout->addWidget(closing);
}
