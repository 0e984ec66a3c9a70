/*
 * Draws the row of open tabs and turns clicks into positions for the owner's two callbacks. A
 * click changes nothing here by itself: the owner is expected to answer with setTabs(), which
 * throws the old tabs away and builds new ones. A tab's title and selected state are therefore
 * fixed when it is made, and its look afterwards varies with hover and focus.
 */
#include "shell/workspace/tab_strip.h"
#include "widgets/common/icon_button.h"

#include "widgets/theme/theme.h"
#include "widgets/common/line_icons.h"

#include <QStyle>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

StripTab::StripTab(const QString& title, bool selected, QWidget* parent)
    : QAbstractButton(parent), m_selected(selected), m_label(new QLabel(title, this)), m_close(new QToolButton(this))
{
    // The text is stored for title(); paintEvent() does not draw it, the child label does.
    setText(title);
    setObjectName(QStringLiteral("workspaceTab"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    // The width follows the layout's size hint, so a long title makes a wide tab, while the height
    // fills the row.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 0, 10, 0);
    layout->setSpacing(8);
    m_label->setObjectName(QStringLiteral("workspaceTabTitle"));
    // Clicks on the label go to the tab beneath it. The close button keeps its own mouse events,
    // so pressing it does not also click the tab.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setProperty("selected", selected);
    layout->addWidget(m_label);

    m_close->setObjectName(QStringLiteral("workspaceTabClose"));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFixedSize(24, 24);
    m_close->setIconSize(QSize(14, 14));
    labelIconButton(m_close, QStringLiteral("بستن"));
    updateCloseIcon();
    layout->addWidget(m_close);
}

void StripTab::updateCloseIcon()
{
    const auto& c = Theme::colors();
    LineIconStyle style{m_selected || underMouse() ? c.onSurface : c.outline};
    style.strokeWidth = 2.2;
    m_close->setIcon(lineIconIcon(LineIcon::Close, 14, style));
}

void StripTab::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QColor tint = c.primaryContainer;
        tint.setAlpha(70);
        // The shape is moved down by 6 px, so its lower corners fall outside the widget and are
        // clipped. In a tab 55 px high it spans 6 to 61, and just the top corners look round.
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 6, -2, 6), 10, 10);
        painter.setBrush(c.primary);
        // The underline is drawn after the tint so that it lies on top. In a tab 120 px wide it
        // runs from x = 10 to x = 110.
        painter.drawRoundedRect(QRectF(10, height() - 3, width() - 20, 3), 1.5, 1.5);
    } else if (underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(c.surfaceContainer);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 6, -2, 6), 10, 10);
    }
    if (hasFocus()) {
        painter.setPen(QPen(c.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 7, -3, -3), 10, 10);
    }
}

void StripTab::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    updateCloseIcon();
    update();
}

void StripTab::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    updateCloseIcon();
    update();
}

void StripTab::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}

TabStrip::TabStrip(IndexCallback onSelect, IndexCallback onClose, QWidget* parent)
    : QWidget(parent), m_onSelect(std::move(onSelect)), m_onClose(std::move(onClose)),
      m_scroll(new QScrollArea(this)), m_row(new QWidget), m_rowLayout(new QHBoxLayout(m_row))
{
    setObjectName(QStringLiteral("tabStrip"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(56);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 1);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The bars were styled when the area was made, before this strip had the
    // name that the theme's rules select them by: style them again.
    for (QScrollBar* bar : {m_scroll->verticalScrollBar(), m_scroll->horizontalScrollBar()}) {
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
    }
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row->setObjectName(QStringLiteral("tabStripRow"));
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(4);
    // The stretch has to stay the last item: setTabs() inserts the tabs by position in front of
    // it, and it takes up the spare width so that they pack at the start side.
    m_rowLayout->addStretch();
    // The scroll area takes ownership of m_row, which was created without a parent.
    m_scroll->setWidget(m_row);
    layout->addWidget(m_scroll);
}

void TabStrip::setEndWidget(QWidget* widget)
{
    widget->setParent(this);
    static_cast<QHBoxLayout*>(layout())->addWidget(widget, 0, Qt::AlignVCenter);
}

void TabStrip::setTabs(const QStringList& titles, int selected)
{
    // The old tabs go later: this may run inside one of their own clicks.
    for (auto* tab : std::as_const(m_tabs)) {
        // Deletion waits for the event loop, so the tab is hidden and taken out of the layout now.
        // Left in, it would shift the insert positions used below.
        tab->hide();
        m_rowLayout->removeWidget(tab);
        tab->deleteLater();
    }
    m_tabs.clear();
    // An empty strip reports -1 whatever the caller passed. An index outside the list leaves no
    // tab marked as selected.
    m_selected = titles.isEmpty() ? -1 : selected;
    for (int position = 0; position < titles.size(); ++position) {
        auto* tab = new StripTab(titles[position], position == selected, m_row);
        // The position is captured by value. It stays right because a new list comes with new tabs
        // and new handlers.
        connect(tab, &QAbstractButton::clicked, this, [this, position] {
            if (m_onSelect)
                m_onSelect(position);
        });
        connect(tab->closeButton(), &QToolButton::clicked, this, [this, position] {
            if (m_onClose)
                m_onClose(position);
        });
        m_rowLayout->insertWidget(position, tab);
        m_tabs << tab;
    }
    if (auto* current = tabAt(m_selected)) {
        // Once laid out, scroll the selected tab into view.
        QTimer::singleShot(0, m_scroll, [scroll = m_scroll, tab = QPointer<StripTab>(current)] {
            // Another setTabs() call may have deleted the tab before the timer fired.
            if (tab)
                scroll->ensureWidgetVisible(tab, 24, 0);
        });
    }
}

QStringList TabStrip::titles() const
{
    QStringList list;
    for (auto* tab : m_tabs)
        list << tab->title();
    return list;
}

StripTab* TabStrip::tabAt(int position) const
{
    return position >= 0 && position < m_tabs.size() ? m_tabs[position] : nullptr;
}
