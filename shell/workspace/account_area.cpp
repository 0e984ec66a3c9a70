/*
 * Draws the side menu's account block and opens the shell's pages from it. AccountArea follows the
 * current user's notifier for the name and avatar, and passes the menu's narrow state to its three
 * entries. Each entry is a custom-painted button whose click looks up the navigator and pushes a
 * named route. Hover, focus and press are not stored: the entry's painting reads them from the
 * widget.
 */
#include "shell/workspace/account_area.h"

#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "shell/app/app_slots.h"
#include "shell/workspace/go_to_page.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

AccountEntry::AccountEntry(LineIcon icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setText(label);
    setObjectName(QStringLiteral("accountEntry"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    setToolTip(label);
    // The Ignored policy disregards the hint's width, so a long label cannot widen the menu; it is
    // elided when painted.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(38);
}

// A repaint is enough, since the height is the same in both forms and the width comes from the
// menu.
void AccountEntry::setNarrow(bool narrow)
{
    if (narrow != m_narrow) {
        m_narrow = narrow;
        update();
    }
}

QSize AccountEntry::sizeHint() const
{
    return {200, 38};
}

void AccountEntry::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect().adjusted(10, 2, -10, -2);
    if (isDown())
        painter.setBrush(Theme::withAlpha(c.primary, 40));
    else if (underMouse())
        painter.setBrush(Theme::withAlpha(c.primary, 22));
    else
        painter.setBrush(Qt::NoBrush);
    painter.setPen(hasFocus() ? QPen(c.primary, 2) : QPen(Qt::NoPen));
    painter.drawRoundedRect(area, 11, 11);

    const QColor ink = underMouse() || hasFocus() ? c.primary : c.onSurfaceVariant;
    if (m_narrow) {
        paintLineIcon(painter, QRectF((width() - 22) / 2.0, (height() - 22) / 2.0, 22, 22), m_icon, {ink});
        return;
    }
    // Positions are worked out left to right and mirrored for a right-to-left layout. In an entry
    // 240 wide the icon starts at x = 22, or at 198 when mirrored.
    const auto visual = [this](const QRect& r) { return QStyle::visualRect(layoutDirection(), rect(), r); };
    paintLineIcon(painter, visual(QRect(area.left() + 12, (height() - 20) / 2, 20, 20)), m_icon, {ink});
    // Leaves 12 before the icon, 20 for it, 12 after it and 8 at the end: for a width of 240, area
    // is 220 wide and the text gets 168, starting at x = 54 before mirroring.
    const QRect textRect = visual(QRect(area.left() + 12 + 20 + 12, 0, area.width() - 12 - 20 - 12 - 8, height()));
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(underMouse() || hasFocus() ? c.primary : c.onSurface);
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width());
    // The side is already chosen by direction here; AlignAbsolute stops Qt from swapping left and
    // right a second time.
    painter.drawText(textRect,
                     Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                         | Qt::AlignAbsolute,
                     shown);
}

// Adds Enter and Return, with the pressed look of animateClick(); other keys, Space among them, go
// to the base class.
void AccountEntry::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// The hover colours depend on underMouse(), so entering and leaving must each ask for a repaint.
void AccountEntry::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void AccountEntry::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

AccountArea::AccountArea(QWidget* parent)
    : QWidget(parent), m_avatar(new QLabel(this)), m_nameLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("accountArea"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(2);

    auto* who = new QHBoxLayout;
    who->setContentsMargins(20, 0, 20, 6);
    who->setSpacing(10);
    m_avatar->setObjectName(QStringLiteral("accountAvatar"));
    m_avatar->setFixedSize(32, 32);
    m_avatar->setAlignment(Qt::AlignCenter);
    who->addWidget(m_avatar);
    m_nameLabel->setObjectName(QStringLiteral("accountName"));
    // A long name does not widen the menu either; its full text is in the tooltip.
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    who->addWidget(m_nameLabel, 1);
    // This row must stay the first item of the column, because setNarrow() fetches it by index 0.
    column->addLayout(who);

    m_profile = addEntry(LineIcon::Person, ShellPageTitles::profile, RouteName::Profile);
    m_support = addEntry(LineIcon::Support, ShellPageTitles::support, RouteName::Support);
    m_versionChanges = addEntry(LineIcon::News, ShellPageTitles::versionChanges, RouteName::VersionChanges);

    auto& user = AppContainer::instance().read(currentPermissionsProvider);
    // The lambda refers to the notifier itself, not to a local of this constructor, so it must not
    // run after that notifier is gone.
    watch(&user, this, [this, &user] { render(user.state()); });
}

// Entries appear in the order of the calls, below the name row. The route is captured as a view,
// so its characters must outlive the entry.
AccountEntry* AccountArea::addEntry(LineIcon icon, const QString& label, QLatin1String route)
{
    auto* entry = new AccountEntry(icon, label, this);
    layout()->addWidget(entry);
    connect(entry, &QAbstractButton::clicked, this, [this, route] {
        // The navigator is looked up at the click, so the area can be built before it is placed
        // under one; without one the click does nothing.
        if (auto* navigator = Navigator::of(this))
            navigator->pushNamed(QString(route));
    });
    return entry;
}

// Spaces around the name are dropped: " Ab " shows "Ab" with "A" in the disc, and a name of spaces
// only gives fallbackName and the icon. A QLabel holds either text or a pixmap, so setting one
// removes the other from an earlier call.
void AccountArea::render(const CurrentUser& user)
{
    m_name = user.name.trimmed().isEmpty() ? fallbackName : user.name.trimmed();
    m_nameLabel->setText(m_name);
    m_nameLabel->setToolTip(m_name);
    m_avatar->setToolTip(m_name);
    m_avatar->setAccessibleName(m_name);
    // The first letter of the name in the disc; the person icon without a name.
    const QString name = user.name.trimmed();
    if (name.isEmpty())
        m_avatar->setPixmap(lineIconPixmap(LineIcon::Person, 20, {Theme::colors().primary}));
    else
        m_avatar->setText(name.left(1));
}

QString AccountArea::shownName() const
{
    return m_name;
}

// With the name hidden and the side margins at 0, the avatar has the row to itself and is centred
// in it; an empty alignment restores the normal placement.
void AccountArea::setNarrow(bool narrow)
{
    m_narrow = narrow;
    m_nameLabel->setVisible(!narrow);
    auto* who = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
    who->setContentsMargins(narrow ? 0 : 20, 0, narrow ? 0 : 20, 6);
    who->setAlignment(m_avatar, narrow ? Qt::AlignHCenter : Qt::Alignment());
    for (AccountEntry* entry : {m_profile, m_support, m_versionChanges})
        entry->setNarrow(narrow);
}

void AccountArea::paintEvent(QPaintEvent*)
{
    // A hairline over the area, and the avatar's soft disc.
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(12, 0, width() - 24, 1), Theme::withAlpha(c.outlineVariant, 170));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withAlpha(c.primaryContainer, 160));
    // Child widgets are painted over their parent, so the disc lies behind the avatar's letter or
    // icon; its 32 by 32 geometry makes it a circle.
    painter.drawEllipse(QRectF(m_avatar->geometry()));
}
