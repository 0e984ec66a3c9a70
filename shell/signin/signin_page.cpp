/*
 * Builds the shell that sign-in pages derive from: a scroll area, a centred card, a header band
 * and an empty body layout that the subclass fills. The constructor makes the widgets without
 * texts; these arrive once the subclass calls followTranslations(), which leads to its
 * retranslate(). Keyboard focus is handed out once, at the first show that finds a first-focus
 * widget set.
 */
#include "shell/signin/signin_page.h"

#include "widgets/common/app_logo.h"
#include "widgets/feedback/feedback.h"
#include "core/i18n/app_localizations.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Scales to physical pixels and then records the ratio, so size 72 at ratio 2 gives 144 pixels
// laid out as 72. A null image gives an empty pixmap.
QPixmap logoPixmap(int size, qreal ratio)
{
    const QImage source = appLogo();
    if (source.isNull())
        return {};
    QPixmap scaled = QPixmap::fromImage(
        source.scaled(QSize(size, size) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}
} // namespace

SigninPage::SigninPage(QWidget* parent)
    : QWidget(parent), m_subtitle(new QLabel), m_title(new QLabel), m_body(new QVBoxLayout)
{
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("signinPage", true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setObjectName(QStringLiteral("signinScroll"));
    scroll->setFocusPolicy(Qt::NoFocus);   // Tab goes from control to control, not to the frame
    outer->addWidget(scroll);

    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("signinCanvas"));
    scroll->setWidget(canvas);
    auto* column = new QVBoxLayout(canvas);
    column->setContentsMargins(24, 32, 24, 32);
    column->addStretch(1);

    auto* card = new QFrame(canvas);
    card->setObjectName(QStringLiteral("signinCard"));
    applyCardDecoration(card);
    card->setMinimumWidth(360);
    card->setMaximumWidth(440);
    // The vertical Maximum policy keeps the card no taller than its content; the stretches above
    // and below share the spare height and centre it.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    // The header band: logo, subtitle above title.
    auto* band = new QFrame(card);
    band->setObjectName(QStringLiteral("headerBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(28, 28, 28, 12);
    bandLayout->setSpacing(6);
    auto* logo = new QLabel(band);
    logo->setObjectName(QStringLiteral("appLogo"));
    // A screen with ratio 1 still gets a logo rendered at ratio 2.
    logo->setPixmap(logoPixmap(72, devicePixelRatioF() > 1 ? devicePixelRatioF() : 2.0));
    logo->setAlignment(Qt::AlignCenter);
    bandLayout->addWidget(logo);
    bandLayout->addSpacing(6);
    // Both header labels were created without a parent; the band takes ownership of them here.
    m_subtitle->setParent(band);
    m_subtitle->setObjectName(QStringLiteral("headerSubtitle"));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    bandLayout->addWidget(m_subtitle);
    m_title->setParent(band);
    m_title->setObjectName(QStringLiteral("headerTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    bandLayout->addWidget(m_title);
    cardLayout->addWidget(band);

    m_body->setContentsMargins(28, 12, 28, 24);
    m_body->setSpacing(14);
    cardLayout->addLayout(m_body);

    auto* center = new QHBoxLayout;
    center->addStretch(1);
    // Stretch 100 against 1 and 1 gives the card nearly all the width until it reaches its maximum
    // of 440; the sides then share the rest equally.
    center->addWidget(card, 100);
    center->addStretch(1);
    column->addLayout(center);
    column->addStretch(1);
}

void SigninPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // While no first-focus widget is set the flag stays false, so a later show can still give the
    // focus.
    if (m_focusedOnce || !m_firstFocus)
        return;
    m_focusedOnce = true;
    // After the page stack has finished showing the page.
    QTimer::singleShot(0, m_firstFocus.data(), [target = m_firstFocus] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    });
}

const AppLocalizations& SigninPage::translations() const
{
    return translationsOf(this);
}

// Not to be called from this class's own constructor: retranslate() is pure virtual here, and the
// subclass's widgets that it fills must exist first.
void SigninPage::followTranslations()
{
    watch(&AppContainer::instance().read(localizationsProvider), this, [this] { retranslate(); });
}

QLabel* SigninPage::addNote(const QString& objectName)
{
    auto* note = new QLabel(this);
    note->setObjectName(objectName);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setProperty("role", QStringLiteral("signinNote"));
    // Adding the note to the body makes the card its parent in place of the page.
    m_body->addWidget(note);
    return note;
}

QPushButton* SigninPage::addLink(const QString& objectName, QLayout* into)
{
    auto* link = new QPushButton(this);
    link->setObjectName(objectName);
    link->setProperty("variant", QStringLiteral("text"));
    link->setCursor(Qt::PointingHandCursor);
    // With `into` the caller's layout decides the placement; only a link in the body is centred
    // here.
    if (into)
        into->addWidget(link);
    else
        m_body->addWidget(link, 0, Qt::AlignHCenter);
    return link;
}
