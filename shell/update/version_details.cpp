/*
 * Shows the state of the update check as one of three stacked views that are all built once in the
 * constructor. Each notifier change runs render(), which picks the view and, for a new version,
 * fills the labels and stores the download address before switching to it. The widget neither
 * closes anything nor opens links itself: its buttons only emit signals, and the dialog or page
 * that owns it acts on them. The presentation changes the header and the box decoration, while the
 * data path is the same for both.
 */
#include "shell/update/version_details.h"
#include "widgets/common/icon_button.h"

#include "widgets/feedback/feedback.h"
#include "widgets/common/progress_ring.h"
#include "core/state/app_container.h"
#include "widgets/common/glyphs.h"
#include "widgets/theme/theme.h"
#include "shell/update/app_version_provider.h"
#include "shell/update/update_texts.h"
#include "core/util/date_format.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These values are indexes into m_views, so they must match the order in which the constructor
// adds the three widgets.
enum Page { LoadingPage = 0, MessagePage = 1, DetailsPage = 2 };

// Builds an icon and an empty text label side by side, returns the label for render() to fill and
// hands the layout back through `row`. The caller must add that layout to its own, otherwise the
// two labels are never positioned. The icon is item 0 of the row, which the constructor relies on
// for the requirement line.
QLabel* infoLine(QWidget* parent, Glyph glyph, QHBoxLayout*& row, const QString& objectName)
{
    const auto& c = Theme::colors();
    row = new QHBoxLayout;
    row->setSpacing(10);
    auto* icon = new QLabel(parent);
    icon->setFixedSize(22, 22);
    icon->setPixmap(glyphPixmap(glyph, 20, c.secondary));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(parent);
    text->setObjectName(objectName);
    text->setWordWrap(true);
    // The texts include values from the update answer; as plain text, a "<b>" in them shows as
    // typed instead of being read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setProperty("role", QStringLiteral("versionInfo"));
    row->addWidget(text, 1);
    return text;
}

} // namespace

// Creates every widget before it starts watching the notifier, because render() uses the labels
// and the stack without testing them for null.
VersionDetails::VersionDetails(Presentation presentation, QWidget* parent)
    : QWidget(parent), m_notifier(&AppContainer::instance().read(appVersionProvider))
{
    const auto& c = Theme::colors();
    setObjectName(QStringLiteral("versionDetails"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_views = new QStackedWidget(this);
    outer->addWidget(m_views);

    // Loading.
    auto* loading = new QWidget(m_views);
    auto* loadingLayout = new QVBoxLayout(loading);
    m_ring = new ProgressRing(36, loading);
    loadingLayout->addWidget(m_ring, 0, Qt::AlignCenter);
    m_views->addWidget(loading);

    // One centred sentence: failed, or nothing new.
    auto* message = new QWidget(m_views);
    auto* messageLayout = new QVBoxLayout(message);
    m_message = new QLabel(message);
    m_message->setObjectName(QStringLiteral("versionMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    messageLayout->addWidget(m_message, 0, Qt::AlignCenter);
    m_views->addWidget(message);

    // The details.
    auto* details = new QWidget(m_views);
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Only the dialog gets a close button; on the page m_close stays null, and so does what
    // closeButton() returns. The header belongs to the details view, so it is not on screen with
    // the ring or the single sentence.
    if (presentation == Presentation::Dialog) {
        auto* header = new QHBoxLayout;
        auto* title = new QLabel(UpdateTexts::changesTitle, details);
        title->setObjectName(QStringLiteral("dialogTitle"));
        header->addWidget(title, 1);
        m_close = new QToolButton(details);
        m_close->setObjectName(QStringLiteral("closeButton"));
        m_close->setAutoRaise(true);
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setFixedSize(36, 36);
        m_close->setIconSize(QSize(20, 20));
        m_close->setIcon(glyphIcon(Glyph::Close, 20, c.onSurfaceVariant));
        labelIconButton(m_close, QStringLiteral("بستن"));
        header->addWidget(m_close);
        column->addLayout(header);
        auto* divider = new QFrame(details);
        divider->setObjectName(QStringLiteral("versionDivider"));
        divider->setFixedHeight(1);
        column->addWidget(divider);
        // The click is passed on as a signal, and UpdateDialog connects it to reject().
        connect(m_close, &QToolButton::clicked, this, &VersionDetails::closeClicked);
    }

    auto* box = new QFrame(details);
    box->setObjectName(QStringLiteral("versionBox"));
    if (presentation == Presentation::Page) {
        applyCardDecoration(box);
    } else {
        box->setAttribute(Qt::WA_StyledBackground);
        box->setProperty("presentation", QStringLiteral("dialog"));
    }
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(20, 18, 20, 18);
    boxLayout->setSpacing(10);
    if (presentation == Presentation::Page) {
        auto* head = new QHBoxLayout;
        head->setSpacing(12);
        auto* badge = new QLabel(box);
        badge->setObjectName(QStringLiteral("versionBadge"));
        badge->setFixedSize(44, 44);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(glyphPixmap(Glyph::Update, 22, c.primary));
        head->addWidget(badge);
        auto* ready = new QLabel(UpdateTexts::newVersionReady, box);
        ready->setObjectName(QStringLiteral("newVersionReady"));
        head->addWidget(ready, 1);
        boxLayout->addLayout(head);
        boxLayout->addSpacing(4);
    }
    // One variable serves three lines: each infoLine() call overwrites it, so the row must be
    // added to boxLayout before the next call.
    QHBoxLayout* row = nullptr;
    m_version = infoLine(box, Glyph::Update, row, QStringLiteral("latestVersion"));
    boxLayout->addLayout(row);
    m_released = infoLine(box, Glyph::Calendar, row, QStringLiteral("releasedAt"));
    boxLayout->addLayout(row);
    m_requirement = infoLine(box, Glyph::Shield, row, QStringLiteral("requirement"));
    // This icon is kept because render() changes it with the answer; the other two lines keep the
    // icon they are built with.
    m_requirementIcon = qobject_cast<QLabel*>(row->itemAt(0)->widget());
    boxLayout->addLayout(row);
    column->addWidget(box);

    auto* heading = new QLabel(UpdateTexts::changesHeading, details);
    heading->setObjectName(QStringLiteral("changesHeading"));
    column->addWidget(heading);

    // The change notes: plain text in a white box that scrolls.
    auto* notes = new QFrame(details);
    notes->setObjectName(QStringLiteral("descriptionBox"));
    notes->setAttribute(Qt::WA_StyledBackground);
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(1, 1, 1, 1);
    m_descriptionArea = new QScrollArea(notes);
    m_descriptionArea->setObjectName(QStringLiteral("descriptionArea"));
    // The canvas follows the viewport's width, which lets the word-wrapped notes break at the
    // visible edge instead of running wide.
    m_descriptionArea->setWidgetResizable(true);
    m_descriptionArea->setFrameShape(QFrame::NoFrame);
    m_descriptionArea->viewport()->setAutoFillBackground(false);
    // Made without a parent; setWidget() below gives it to the scroll area, which then deletes it.
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("descriptionCanvas"));
    auto* canvasLayout = new QVBoxLayout(canvas);
    canvasLayout->setContentsMargins(16, 12, 16, 12);
    m_description = new QLabel(canvas);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    // AlignLeading follows the layout direction: the right side in a right-to-left layout, the
    // left side otherwise.
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    canvasLayout->addWidget(m_description);
    // Takes the height that short notes leave over, so they stay at the top.
    canvasLayout->addStretch(1);
    m_descriptionArea->setWidget(canvas);
    notesLayout->addWidget(m_descriptionArea);
    notes->setMinimumHeight(90);
    // The notes are the one stretching item of the column, so extra height goes to them and not to
    // the box or the button.
    column->addWidget(notes, 1);

    m_download = new QPushButton(UpdateTexts::download, details);
    m_download->setObjectName(QStringLiteral("downloadButton"));
    m_download->setCursor(Qt::PointingHandCursor);
    m_download->setMinimumHeight(46);
    m_download->setIcon(glyphIcon(Glyph::Update, 18, c.onPrimary));
    m_download->setIconSize(QSize(18, 18));
    column->addWidget(m_download);
    m_views->addWidget(details);

    // The address is read at the click, not captured here, so the signal carries the one from the
    // latest answer with an update.
    connect(m_download, &QPushButton::clicked, this, [this] { Q_EMIT downloadClicked(m_downloadUrl); });
    watch(m_notifier, this, [this] { render(); });
}

// Derives the view from the stack's index, so there is no second state to keep in step.
// UpdateDialog uses the result to choose its height.
VersionDetails::View VersionDetails::view() const
{
    switch (m_views->currentIndex()) {
    case LoadingPage:
        return View::Loading;
    case MessagePage:
        return View::Message;
    default:
        return View::Details;
    }
}

// The label keeps its last sentence while another view is shown, so the text alone does not tell
// that the message is visible; view() does.
QString VersionDetails::messageText() const
{
    return m_message->text();
}

// Tests the state in a fixed order: loading, failure, nothing new, then details. The early returns
// leave the detail labels and m_downloadUrl as they were, out of sight until an answer with an
// update fills them again.
void VersionDetails::render()
{
    const auto& c = Theme::colors();
    const auto& state = m_notifier->state();
    if (state.isLoading()) {
        m_views->setCurrentIndex(LoadingPage);
        return;
    }
    // A missing value counts as a failure too; this test must come before the dereference below.
    if (state.hasError() || !state.value()) {
        m_message->setText(UpdateTexts::loadFailed);
        m_views->setCurrentIndex(MessagePage);
        return;
    }
    const AppVersionModel& model = *state.value();
    if (!model.hasUpdate) {
        m_message->setText(UpdateTexts::upToDate);
        m_views->setCurrentIndex(MessagePage);
        return;
    }
    m_downloadUrl = model.downloadUrl;
    m_version->setText(UpdateTexts::newVersionPrefix + model.latestVersion);
    m_released->setText(UpdateTexts::releaseDatePrefix + jalaliLongDate(model.releasedAt));
    // One flag sets the text, the tone and the icon together: with forceUpdate true the line reads
    // as required, with the alert glyph in the error colour; with false it reads as optional, with
    // the shield in the success colour.
    const QColor tone = model.forceUpdate ? c.error : c.success;
    m_requirement->setText(model.forceUpdate ? UpdateTexts::required : UpdateTexts::optional);
    // The theme colours the line by its tone.
    Theme::setStyleProperty(m_requirement, "tone",
                            model.forceUpdate ? QStringLiteral("required") : QStringLiteral("optional"));
    m_requirementIcon->setPixmap(glyphPixmap(model.forceUpdate ? Glyph::Alert : Glyph::Shield, 20, tone));
    m_description->setText(model.description);
    m_views->setCurrentIndex(DetailsPage);
}
