/*
 * Shows one card per language and gives way to the registration page once a choice is stored. A
 * click on a card goes to choose, which stores the code through the language notifier; a choice
 * stored earlier is caught by render, which is tied to the same notifier. Both paths end in
 * leaveForRegistration, where m_leaving lets a single page change through even if storing the
 * language also triggers render.
 */
#include "shell/i18n/language_choice_screen.h"

#include "widgets/feedback/feedback.h"
#include "core/i18n/language_notifier.h"
#include "shell/signin/signin_routes.h"
#include "widgets/nav/navigator.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyleOption>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Returns a square pixmap with rounded corners; the clip is set before the branch, so the
// placeholder is rounded like a real flag.
QPixmap flagPixmap(const QString& path, int size)
{
    QPixmap source(path);
    QPixmap out(size, size);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(0, 0, size, size, 12, 12);
    painter.setClipPath(clip);
    if (source.isNull()) {
        // Placeholder when the image cannot be loaded.
        painter.fillRect(out.rect(), Theme::colors().surfaceContainer);
        painter.setPen(QPen(Theme::colors().outline, 3));
        painter.drawEllipse(QRectF(size * 0.25, size * 0.25, size * 0.5, size * 0.5));
        painter.drawLine(QPointF(size * 0.5, size * 0.25), QPointF(size * 0.5, size * 0.75));
    } else {
        // Scaled to cover the square, then centred, so the longer side is cropped equally at both
        // ends. A 300 by 200 image at size 64 becomes 96 by 64 and is drawn at x = -16, losing 16
        // pixels left and right.
        const QPixmap scaled = source.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    }
    return out;
}

// A whole-card button: a click, Space or Enter chooses; assistive tools see a
// button named after the language with its press action.
class ChoiceCard : public QAbstractButton {
public:
    ChoiceCard(const LanguageChoiceScreen::Choice& choice, std::function<void()> onTap, QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("languageCard_") + choice.code);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // This text is not painted, because paintEvent draws just the styled background; the
        // visible name is the label added below.
        setText(choice.name);
        setAccessibleName(choice.name);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
        applyCardDecoration(this);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(20, 8, 20, 8);
        layout->setSpacing(18);
        // Plain labels leave mouse presses unhandled, so Qt passes them to the card and a click on
        // the flag or the name still counts.
        auto* flag = new QLabel(this);
        flag->setPixmap(flagPixmap(choice.flag, 64));
        flag->setFixedSize(64, 64);
        auto* name = new QLabel(choice.name, this);
        name->setObjectName(QStringLiteral("languageName"));
        // Each name starts at the reading side of the interface, whatever its own script.
        name->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                           | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        layout->addWidget(flag);
        layout->addWidget(name, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The card's background, border and focus ring come from the style sheet.
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    // QAbstractButton handles Space by itself; Return and Enter are added here so that they choose
    // the focused card too.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            // Shows the card pressed and emits clicked a moment later, so onTap runs after this
            // handler has returned.
            animateClick();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

} // namespace

// The codes are those of AppRoot::supportedLocales, kept as a separate list, so a new language
// belongs in both. The order here is the order of the cards, and the first one receives the
// initial focus.
const QList<LanguageChoiceScreen::Choice>& LanguageChoiceScreen::choices()
{
    static const QList<Choice> list{
        {QStringLiteral("فارسی"), QStringLiteral("fa"), QStringLiteral(":/assets/flag/persian.png")},
        {QStringLiteral("العربية"), QStringLiteral("ar"), QStringLiteral(":/assets/flag/arabic.png")},
        {QStringLiteral("English"), QStringLiteral("en"), QStringLiteral(":/assets/flag/english.png")},
    };
    return list;
}

LanguageChoiceScreen::LanguageChoiceScreen(QWidget* parent)
    : QWidget(parent), m_language(&AppContainer::instance().read(selectedLanguageProvider)),
      m_content(new QWidget(this)), m_list(new QWidget(m_content))
{
    setObjectName(QStringLiteral("LanguageChoiceScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The page's whole content sits in one child widget, so render can hide or show it in a single
    // call.
    outer->addWidget(m_content);

    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* appBar = new QWidget(m_content);
    appBar->setProperty("appBar", true);
    appBar->setAttribute(Qt::WA_StyledBackground);
    auto* barLayout = new QHBoxLayout(appBar);
    barLayout->setContentsMargins(16, 14, 16, 14);
    auto* title = new QLabel(QStringLiteral("انتخاب زبان"), appBar);
    title->setObjectName(QStringLiteral("appBarTitle"));
    title->setProperty("role", QStringLiteral("appBarTitle"));
    title->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(title);
    layout->addWidget(appBar);

    auto* listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(24, 0, 24, 0);
    listLayout->setSpacing(16);
    listLayout->addStretch();
    for (const auto& choice : choices()) {
        // The code is captured by value, so the click handler does not depend on the loop
        // variable.
        auto* card = new ChoiceCard(choice, [this, code = choice.code] { choose(code); }, m_list);
        m_cards << card;
        listLayout->addWidget(card);
    }
    listLayout->addStretch();
    auto* center = new QHBoxLayout;
    center->addStretch();
    center->addWidget(m_list, 0);
    center->addStretch();
    m_list->setMinimumWidth(420);
    m_list->setMaximumWidth(560);
    layout->addLayout(center, 1);

    // Comes after the widgets are built, because render shows or hides m_content.
    watch(m_language, this, [this] { render(); });
}

void LanguageChoiceScreen::render()
{
    // A language already chosen on this computer: nothing to ask.
    if (m_language->state() && m_language->hasStoredChoice()) {
        // Hidden at once, so the cards do not appear while the page change is still queued. A
        // language in effect without a stored choice does not get here and still shows the cards.
        m_content->hide();
        leaveForRegistration();
        return;
    }
    m_content->show();
}

void LanguageChoiceScreen::choose(const QString& code)
{
    if (!m_language->setLanguage(code))
        return;   // the choice could not be stored: stay on the page
    // If setLanguage has already led to render and from there to leaving, this second call returns
    // at once.
    leaveForRegistration();
}

void LanguageChoiceScreen::leaveForRegistration()
{
    if (m_leaving)
        return;
    // Set before the timer is queued, so a further call in the same turn cannot queue a second
    // replacement. The delay also matters when render runs during construction: the page factory
    // has not yet returned this page to the navigator.
    m_leaving = true;
    // Right after the current event, and only while this page is still shown.
    QTimer::singleShot(0, this, [self = QPointer<LanguageChoiceScreen>(this)] {
        if (!self)
            return;
        // Without a navigator around the page nothing is replaced. The argument asks
        // RegisterScreen for its first-start presentation.
        if (auto* navigator = Navigator::of(self))
            navigator->replace(self, SigninRoutes::phone, SigninRoutes::firstStartArgument);
    });
}

void LanguageChoiceScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag is set on the first show, so showing the page again leaves the focus where the user
    // put it.
    if (std::exchange(m_focusedOnce, true) || m_cards.isEmpty())
        return;
    // After the page stack has finished showing the page, as the sign-in pages do.
    QTimer::singleShot(0, m_cards.first(), [card = QPointer<QWidget>(m_cards.first())] {
        if (card)
            card->setFocus(Qt::OtherFocusReason);
    });
}

void LanguageChoiceScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Cards take 12 percent of the page height, cut to whole pixels, but at least 72: a height of
    // 810 gives 97, while 500 gives 60 and is raised to 72.
    const int cardHeight = qMax(72, static_cast<int>(height() * 0.12));
    for (auto* card : m_cards)
        card->setFixedHeight(cardHeight);
}
