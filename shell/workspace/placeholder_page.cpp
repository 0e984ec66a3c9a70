/*
 * Builds a page that shows a title and a card with a fixed text, either as a screen with an app
 * bar or as a panel with a heading. The constructor lays out the chosen kind; later, setArgument
 * can put a record's name on the card and setBottomBar can add a bar under the body. Only the
 * screen kind has a back button, whose visibility is worked out from the navigator each time the
 * page is shown.
 */
#include "shell/workspace/placeholder_page.h"
#include "widgets/common/icon_button.h"

#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"
#include "shell/workspace/app_bottom_nav.h"
#include "widgets/common/line_icons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString recordName(const QVariant& argument)
{
    // An argument that does not convert gives an empty object, and a missing or non-string name
    // gives an empty string, so callers need no check of their own.
    const QJsonObject record = argument.toJsonObject();
    const QJsonValue name = record.value(QLatin1String("name"));
    return name.isString() ? name.toString() : QString();
}

// Returns the card and hands back through `detail` the label for the record's name. The card owns
// that label, which starts hidden and empty until setArgument fills it.
QWidget* preparingCard(const QString& title, QLabel*& detail, QWidget* parent)
{
    const auto& c = Theme::colors();
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("placeholderCard"));
    applyCardDecoration(card);
    card->setMaximumWidth(520);
    card->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(40, 36, 40, 36);
    layout->setSpacing(10);

    auto* badge = new QLabel(card);
    badge->setObjectName(QStringLiteral("placeholderBadge"));
    badge->setFixedSize(72, 72);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(lineIconPixmap(LineIcon::Preparing, 34, {c.primary}));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(6);

    auto* heading = new QLabel(title, card);
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    detail = new QLabel(card);
    detail->setObjectName(QStringLiteral("placeholderRecord"));
    detail->setAlignment(Qt::AlignCenter);
    detail->hide();
    layout->addWidget(detail);

    auto* text = new QLabel(PlaceholderPage::preparingText, card);
    text->setObjectName(QStringLiteral("placeholderText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    return card;
}

} // namespace

PlaceholderPage::PlaceholderPage(const QString& title, Kind kind, QWidget* parent)
    : QWidget(parent), m_title(title), m_kind(kind)
{
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (kind == Kind::Screen) {
        setObjectName(QStringLiteral("placeholderScreen"));
        auto* appBar = new QWidget(this);
        appBar->setProperty("appBar", true);
        appBar->setAttribute(Qt::WA_StyledBackground);
        appBar->setFixedHeight(60);
        auto* bar = new QHBoxLayout(appBar);
        bar->setContentsMargins(12, 0, 16, 0);
        bar->setSpacing(8);
        m_back = new QToolButton(appBar);
        m_back->setObjectName(QStringLiteral("backButton"));
        m_back->setAutoRaise(true);
        m_back->setCursor(Qt::PointingHandCursor);
        m_back->setIconSize(QSize(22, 22));
        m_back->setFixedSize(40, 40);
        labelIconButton(m_back, QStringLiteral("بازگشت"));
        // Stays hidden until showEvent, when the page's place in the navigator can be asked.
        m_back->hide();
        connect(m_back, &QToolButton::clicked, this, [this] {
            // Pops only while this page is on top; otherwise a further click could close a
            // different page.
            if (auto* navigator = Navigator::of(this); navigator && navigator->top() == this)
                navigator->pop();
        });
        bar->addWidget(m_back);
        auto* heading = new QLabel(title, appBar);
        heading->setObjectName(QStringLiteral("appBarTitle"));
        heading->setProperty("role", QStringLiteral("appBarTitle"));
        bar->addWidget(heading, 1);
        layout->addWidget(appBar);
    } else {
        setObjectName(QStringLiteral("placeholderPanel"));
        auto* header = new QLabel(title, this);
        header->setObjectName(QStringLiteral("panelTitle"));
        header->setContentsMargins(28, 22, 28, 6);
        layout->addWidget(header);
    }

    auto* body = new QHBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->addStretch();
    // The stretches on both sides centre the card across the page, and the alignment centres it
    // vertically.
    body->addWidget(preparingCard(title, m_detail, this), 0, Qt::AlignVCenter);
    body->addStretch();
    // The body takes all spare height, which keeps a bar added later at the bottom edge.
    layout->addLayout(body, 1);
}

void PlaceholderPage::setArgument(const QVariant& argument)
{
    m_argument = argument;
    const QString name = recordName(argument);
    m_detail->setText(name);
    // A later argument without a name hides the label again.
    m_detail->setVisible(!name.isEmpty());
}

void PlaceholderPage::setBottomBar(BottomBar bar)
{
    // The first bar set is kept: later calls, and a call with None, change nothing, so a second
    // bar is never added.
    if (m_bottomBar != BottomBar::None || bar == BottomBar::None)
        return;
    m_bottomBar = bar;
    AppBottomNav::TapCallback onTap;
    if (bar == BottomBar::MainMenu) {
        onTap = MainMenuNavigation(this);
    } else {
        // Both branches end in openBottomNavTab for this page. The QPointer guards against a call
        // after the page is destroyed, as MainMenuNavigation does with its own.
        onTap = [self = QPointer<QWidget>(this)](int position) {
            if (self)
                openBottomNavTab(self, AppContainer::instance(), position);
        };
    }
    // Goes to the end of the constructor's vertical layout, below the body, with its first item
    // selected.
    layout()->addWidget(new AppBottomNav(0, std::move(onTap), this));
}

void PlaceholderPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on each show because the page may have been built before it entered a navigator, and
    // the pages below it can differ by then.
    updateBackButton();
}

void PlaceholderPage::updateBackButton()
{
    // The panel kind creates no back button.
    if (!m_back)
        return;
    auto* navigator = Navigator::of(this);
    // The null check comes first, as the other two tests call into the navigator. Being on top is
    // not enough: there must also be a page to go back to.
    const bool canGoBack = navigator && navigator->top() == this && navigator->canPop();
    // Rebuilt on every show so the icon takes the current theme colour and layout direction.
    m_back->setIcon(lineIconIcon(LineIcon::Back, 22,
                                 {Theme::colors().onSurface, false, Qt::white,
                                  layoutDirection() == Qt::RightToLeft}));
    m_back->setVisible(canGoBack);
}
