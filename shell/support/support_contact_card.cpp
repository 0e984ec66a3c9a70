/*
 * Builds a card from a tinted badge, two texts and an arrow, and turns mouse and keyboard input
 * into calls of one callback. A click needs the left button to go down and come up on the card,
 * and m_pressed carries the first half to the second; the keys run the callback as soon as they
 * are pressed. The arrow is drawn again from its glyph when the layout direction changes.
 */
#include "shell/support/support_contact_card.h"

#include "widgets/feedback/feedback.h"
#include "widgets/common/glyphs.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

SupportContactCard::SupportContactCard(const QPixmap& icon, const QColor& accent, const QString& title,
                                       const QString& subtitle, std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), m_onTap(std::move(onTap)), m_title(new QLabel(title, this)),
      m_subtitle(new QLabel(subtitle, this)), m_arrow(new QLabel(this))
{
    setObjectName(QStringLiteral("supportContactCard"));
    applyCardDecoration(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setMinimumHeight(84);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(16);
    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("contactBadge"));
    // The side of 52 belongs to the 26px radius in the style sheet below: half the side makes a
    // circle, so the two change together.
    badge->setFixedSize(52, 52);
    badge->setAlignment(Qt::AlignCenter);
    // An alpha of 30 out of 255 leaves about 12% of the accent. HexArgb writes the alpha first, so
    // #1EA952 becomes #1e1ea952; the default name format would drop it and give a solid disc.
    QColor tint = accent;
    tint.setAlpha(30);
    // The badge is tinted with the contact's own accent.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 26px; border: none;")
                             .arg(tint.name(QColor::HexArgb)));
    badge->setPixmap(icon);
    row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title->setObjectName(QStringLiteral("contactTitle"));
    m_subtitle->setObjectName(QStringLiteral("contactSubtitle"));
    m_subtitle->setWordWrap(true);
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    m_arrow->setFixedSize(20, 20);
    row->addWidget(m_arrow);
    updateArrow();
}

void SupportContactCard::mousePressEvent(QMouseEvent* event)
{
    // The press only arms the card. Waiting for the release lets the user slide off and let go
    // without opening anything.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void SupportContactCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to where the press began, even when the pointer has left, so the
    // position is tested: on a card 84 high, y = 90 is no tap.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared on any release and before the callback runs, so one press leads to one call at most.
    m_pressed = false;
    if (tapped && m_onTap) {
        event->accept();
        m_onTap();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void SupportContactCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        if (m_onTap)
            m_onTap();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void SupportContactCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        updateArrow();
}

void SupportContactCard::updateArrow()
{
    // The arrow points the way the line reads on: left in a right-to-left interface.
    QPixmap arrow = glyphPixmap(Glyph::Back, 18, Theme::colors().outline);
    // Only left-to-right needs the mirrored copy. The pixel ratio is put back afterwards because
    // it sets the size on screen: an image 36 pixels wide shows 18 units wide at ratio 2, but 36
    // at ratio 1.
    if (layoutDirection() == Qt::LeftToRight) {
        const qreal ratio = arrow.devicePixelRatio();
        arrow = QPixmap::fromImage(arrow.toImage().mirrored(true, false));
        arrow.setDevicePixelRatio(ratio);
    }
    m_arrow->setPixmap(arrow);
}
