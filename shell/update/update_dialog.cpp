#include "shell/update/update_dialog.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "shell/update/app_version_provider.h"
#include "shell/update/dismiss_barrier.h"
#include "shell/update/download_link.h"
#include "shell/update/update_texts.h"
#include "shell/update/version_details.h"

#include <QVBoxLayout>

UpdateDialog::UpdateDialog(QWidget* parent)
    : QDialog(parent), m_details(new VersionDetails(VersionDetails::Presentation::Dialog, this))
{
    setObjectName(QStringLiteral("UpdateDialog"));
    setWindowTitle(UpdateTexts::changesTitle);
    setMaximumSize(520, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->addWidget(m_details);

    connect(m_details, &VersionDetails::closeClicked, this, &QDialog::reject);
    // The dialog stays open whether the link opened or not.
    connect(m_details, &VersionDetails::downloadClicked, this, [](const QString& url) {
        runDetached([](QString address) -> QCoro::Task<void> { co_await openDownloadLink(address); }(url),
                    "[UpdateDialog] download");
    });
    connect(&AppContainer::instance().read(appVersionProvider), &Notifier::changed, this,
            &UpdateDialog::fitToContent);
    fitToContent();
}

void UpdateDialog::fitToContent()
{
    // The details take the full height; a ring or one sentence needs little.
    const bool details = m_details->view() == VersionDetails::View::Details;
    resize(520, details ? 600 : 240);
    // Stays centred over the window when the answer arrives while it is open.
    if (isVisible() && parentWidget()) {
        const QRect window = parentWidget()->window()->geometry();
        move(window.center() - QPoint(width() / 2, height() / 2));
    }
}

UpdateDialog* showUpdateDialog(QWidget* context)
{
    QWidget* window = context ? context->window() : nullptr;
    auto* dialog = new UpdateDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    DismissBarrier::attach(dialog);
    dialog->show();
    // The dialog takes the keyboard (Esc closes it, Tab reaches its buttons).
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}
