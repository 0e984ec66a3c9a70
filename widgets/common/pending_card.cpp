/*
 * Builds a centred card once, in the constructor: a badge and below it four lines of text.
 * Stretches on both sides keep the card in the middle of the width. The name and detail labels are
 * kept as members for the accessors.
 */
#include "widgets/common/pending_card.h"

#include "widgets/common/line_icons.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// An empty text hides its label, and the layout then leaves no space for it. The label needs a
// parent, as a visible one without a parent would open as a window.
QLabel* cardLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setVisible(!text.isEmpty());
    return label;
}

} // namespace

PendingCard::PendingCard(const QString& title, const QString& name, const QString& detail,
                         const QString& pendingText, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch();

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("pendingCard"));
    applyCardDecoration(card);
    // The card may grow from 340 to 480 pixels; longer texts wrap.
    card->setMinimumWidth(340);
    card->setMaximumWidth(480);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(36, 30, 36, 30);
    layout->setSpacing(8);

    auto* badge = new QLabel(card);
    badge->setObjectName(QStringLiteral("pendingBadge"));
    badge->setFixedSize(64, 64);
    badge->setAlignment(Qt::AlignCenter);
    // The braces give just the colour, so the style keeps its defaults, an outline 1.7 units wide.
    // At 30 in a badge of 64, the icon has 17 pixels free on each side.
    badge->setPixmap(lineIconPixmap(LineIcon::Preparing, 30, {Theme::colors().primary}));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(4);

    layout->addWidget(cardLabel(title, "pendingTitle", card));
    m_name = cardLabel(name, "pendingName", card);
    layout->addWidget(m_name);
    m_detail = cardLabel(detail, "pendingDetail", card);
    layout->addWidget(m_detail);
    layout->addWidget(cardLabel(pendingText, "pendingText", card));

    outer->addWidget(card, 0, Qt::AlignVCenter);
    outer->addStretch();
}
