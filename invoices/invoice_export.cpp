/*
 * Offers the export formats as a menu and carries one export from the request to a saved file. The
 * format string links the two halves: the menu passes the picked value to its callback, and the
 * export puts it in the query and derives the file name from it. The export suspends at the
 * request and again at the save dialog, and the screen can be destroyed during either, so it is
 * held through a QPointer and tested after both.
 */
#include "invoices/invoice_export.h"

#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "invoices/invoice_page_texts.h"
#include "resources/resource_list_view_icons.h"
#include "resources/resource_operations.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QMenu>
#include <QToolButton>
#include <QUrl>

namespace PT = InvoicePageTexts;

const QList<ExportFormatItem>& exportFormatItems()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid; the labels are those read at that first call.
    static const QList<ExportFormatItem> items{{QStringLiteral("excel"), PT::exportExcel},
                                               {QStringLiteral("csv"), PT::exportCsv}};
    return items;
}

QToolButton* makeExportMenuButton(QWidget* parent, std::function<void(const QString& format)> onPick)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("exportMenuButton"));
    button->setIcon(listIcon(ListIcon::download, Theme::colors().onSurface));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(PT::exportMenu);
    button->setAccessibleName(PT::exportMenu);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setCursor(Qt::PointingHandCursor);
    // setMenu does not take ownership, so the button is made the parent and frees the menu.
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("exportMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 24px; }"));
    for (const ExportFormatItem& item : exportFormatItems()) {
        QAction* action = menu->addAction(item.label);
        action->setData(item.value);
        // With the button as context, the connection ends when the button is destroyed.
        QObject::connect(action, &QAction::triggered, button, [onPick, value = item.value] { onPick(value); });
    }
    button->setMenu(menu);
    return button;
}

// The strings are taken by value because the coroutine uses them after suspending; `container` is
// a reference and must outlive the first steps up to the request.
QCoro::Task<void> exportInvoiceList(QPointer<QWidget> screen, AppContainer& container, QString apiPath,
                                    QString baseName, QString format)
{
    try {
        RequestOptions options;
        options.responseType = ResponseType::Bytes;
        ApiClient& client = container.read(apiClientProvider);
        const QString path = apiPath + QStringLiteral("/export?format=")
            + QString::fromLatin1(QUrl::toPercentEncoding(format));
        const ApiResponse response = co_await client.get(path, QueryParams(), options);
        if (!screen)
            co_return;
        const std::optional<QString> saved = co_await exportSaveFile(screen, response.bytes,
                                                                     exportFileName(baseName, format));
        if (saved && screen)
            showColoredSnack(screen, PT::fileSaved, Theme::colors().success);
    } catch (...) {
        showErrorSnackIfMounted(screen, PT::exportFailed + failureText(std::current_exception(), true));
    }
}
