/*
 * Small helpers that screens share: snack messages that differ in colour, the card look, saving an
 * export through the file saver plugin, and closing a dialog with a result. The snack functions
 * all end in showSnack(), which drops the message when no host can be found.
 */
#include "widgets/feedback/feedback.h"

#include "widgets/common/card_shadow.h"
#include "widgets/feedback/snack_host.h"
#include "core/state/app_container.h"
#include "platform/file_saver.h"
#include "platform/plugin_registry.h"

#include <QDialog>
#include <QWidget>

namespace {
void showSnack(const QWidget* context, const QString& message, std::optional<QColor> color)
{
    if (auto* host = SnackHost::of(context))
        host->show({message, color, {}, {}});
}
} // namespace

void showErrorSnack(QWidget* screen, const QString& message)
{
    showSnack(screen, message, errorSnackColor);
}

void showErrorSnackIfMounted(const QPointer<QWidget>& screen, const QString& message)
{
    // The pointer clears only when the screen is destroyed. A message for a screen that is merely
    // hidden is still passed on.
    if (screen)
        showErrorSnack(screen, message);
}

void showSnackMessage(QWidget* screen, const QString& message)
{
    showSnack(screen, message, std::nullopt);
}

void showColoredSnack(QWidget* context, const QString& message, const QColor& color)
{
    showSnack(context, message, color);
}

CardDecoration cardDecoration()
{
    return {};
}

void applyCardDecoration(QWidget* card)
{
    const CardDecoration look = cardDecoration();
    card->setProperty("card", true);
    // Without this attribute a plain QWidget subclass does not paint a style sheet background.
    card->setAttribute(Qt::WA_StyledBackground);
    applyPaintedShadow(card, {look.shadowColor, QPoint(look.shadowOffsetX, look.shadowOffsetY), look.shadowBlur,
                              look.radius});
}

// The bytes and the name are taken by value because the coroutine is suspended while the user
// chooses a file, when a caller's temporaries may be gone. The exception for an absent plugin is
// stored in the task and surfaces when the caller awaits it.
QCoro::Task<std::optional<QString>> exportSaveFile(QWidget* parent, QByteArray bytes, QString suggestedName)
{
    auto* saver = AppContainer::instance().plugins().get<FileSaver>(QString::fromLatin1(PluginName::fileSaver));
    if (!saver)
        throw FileSaveError("ذخیره فایل روی این دستگاه پشتیبانی نمی‌شود");
    co_return co_await saver->saveFile(parent, QString::fromUtf8(exportSaveDialogTitle), suggestedName, bytes);
}

void popWithTrue(QDialog* dialog)
{
    dialog->done(QDialog::Accepted);
}

void popWithFalse(QDialog* dialog)
{
    dialog->done(QDialog::Rejected);
}
