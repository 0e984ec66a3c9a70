#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QDialog;
class QWidget;

// Shared feedback and look: snack bars, the card look, the export save step
// and the closers of confirmation dialogs.

inline const QColor errorSnackColor{0xF4, 0x43, 0x36};

// Snack bar with the message on red.
void showErrorSnack(QWidget* screen, const QString& message);
// The same, or nothing when the screen is no longer shown (after an awaited request).
void showErrorSnackIfMounted(const QPointer<QWidget>& screen, const QString& message);
// Snack bar in the theme's default colours.
void showSnackMessage(QWidget* screen, const QString& message);
// Snack bar on the given colour (green for success, red for failure, orange for warnings).
void showColoredSnack(QWidget* context, const QString& message, const QColor& color);

// The white card look: radius 16, a soft shadow (black 5%, 0/4 offset, blur 10).
struct CardDecoration {
    QColor background = Qt::white;
    int radius = 16;
    QColor shadowColor = QColor::fromRgbF(0, 0, 0, 0.05f);
    int shadowOffsetX = 0;
    int shadowOffsetY = 4;
    int shadowBlur = 10;
};
CardDecoration cardDecoration();
// Gives a frame the card look.
void applyCardDecoration(QWidget* card);

inline constexpr char exportSaveDialogTitle[] = "ذخیره فایل خروجی";
// Asks where to save and writes the bytes there; the chosen path, or none when
// cancelled. Throws FileSaveError when the file cannot be written.
QCoro::Task<std::optional<QString>> exportSaveFile(QWidget* parent, QByteArray bytes, QString suggestedName);

// Close a confirmation dialog with true (confirm) or false (cancel).
void popWithTrue(QDialog* dialog);
void popWithFalse(QDialog* dialog);
