/*
 * Places the shared details widget under an app bar and acts on its download signal. The click
 * starts a detached coroutine that waits for the link to be opened and reports a failure on the
 * page, if the page still exists by then.
 */
#include "shell/update/version_changes_page.h"

#include "core/async/detached.h"
#include "widgets/feedback/feedback.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/theme/theme.h"
#include "shell/update/download_link.h"
#include "shell/update/update_texts.h"
#include "shell/update/version_details.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

VersionChangesPage::VersionChangesPage(QWidget* parent)
    : QWidget(parent), m_appBar(new PageAppBar(PageAppBar::TitlePlacement::Centre, this)),
      m_details(new VersionDetails(VersionDetails::Presentation::Page, this))
{
    setObjectName(QStringLiteral("VersionChangesPage"));
    setAttribute(Qt::WA_StyledBackground);
    m_appBar->setTitle(UpdateTexts::changesTitle);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(24, 24, 24, 24);
    m_details->setMaximumWidth(680);
    centre->addStretch(1);
    // With 1000 pixels inside the margins the details stop at 680 and each side gets 160; in a
    // narrow page the 100 to 1 stretch leaves them nearly the whole width.
    centre->addWidget(m_details, 100);
    centre->addStretch(1);
    page->addLayout(centre, 1);

    connect(m_details, &VersionDetails::downloadClicked, this, [this](const QString& url) {
        runDetached(download(url), "[VersionChangesPage] download");
    });
}

// The address is taken by value because the signal's reference need not outlive the suspension.
QCoro::Task<void> VersionChangesPage::download(QString downloadUrl)
{
    const QPointer<VersionChangesPage> self(this);
    const bool opened = co_await openDownloadLink(downloadUrl);
    if (!opened && self)
        showSnackMessage(this, UpdateTexts::cannotOpenLink);
}
