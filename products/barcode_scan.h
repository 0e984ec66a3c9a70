#pragma once

#include "platform/barcode_scanner.h"

#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class AppContainer;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace BarcodeTexts {
inline const QString pageTitle = QStringLiteral("اسکن بارکد");
inline const QString buttonLabel = QStringLiteral("اسکن بارکد با دوربین");
inline const QString closeLabel = QStringLiteral("بستن");
inline const QString hint = QStringLiteral("بارکد را جلوی دوربین بگیرید.");
inline const QString noCamera = QStringLiteral("دوربینی به این رایانه وصل نیست.");
inline const QString noScanner = QStringLiteral("اسکن با دوربین روی این رایانه در دسترس نیست.");
inline const QString cameraFailed = QStringLiteral("دوربین باز نشد.");
inline const QString starting = QStringLiteral("در حال روشن کردن دوربین…");
} // namespace BarcodeTexts

// The camera page: the camera's picture filling the page under a bar with
// the title and a close button. It closes itself once, with the first
// non-empty code read; the close button, Escape or the back action close it
// without a code. Without a camera it says so and can only be closed.
class BarcodeScanPage : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeScanPage(QWidget* parent = nullptr);
    ~BarcodeScanPage() override;

    BarcodeScannerController* controller() const { return m_controller; }
    QToolButton* closeButton() const { return m_close; }
    QLabel* messageLabel() const { return m_message; }
    bool hasReturned() const { return m_returned; }
    // Puts the keyboard focus where it belongs: the close button of a message, else the page.
    void takeFocus();

Q_SIGNALS:
    // The page is done: the code read, or an invalid value when closed without one.
    void done(const QVariant& code);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onDetected(const QStringList& rawValues);
    void showState();
    void finish(const QVariant& result);

    QPointer<BarcodeScannerController> m_controller;
    QToolButton* m_close;
    QStackedWidget* m_body;
    QLabel* m_message;
    QPushButton* m_messageClose;
    bool m_returned = false;
};

// Opens a new scan page over `context` (on its page stack, or in a window of
// its own over a dialog) and calls `onClosed` with the code it returned, or
// none when it was closed without one.
void scanBarcode(QWidget* context, std::function<void(std::optional<QString> code)> onClosed);

// The small round scanner button beside a barcode input: a click opens the
// scan page and hands a non-empty code to the callback.
class BarcodeScanButton : public QToolButton {
    Q_OBJECT
public:
    explicit BarcodeScanButton(std::function<void(const QString& code)> onCode, QWidget* parent = nullptr);

private:
    std::function<void(const QString& code)> m_onCode;
};

// Opens the scanner for `button` and calls its callback with a non-empty code.
void openBarcodeScanner(BarcodeScanButton* button, const std::function<void(const QString&)>& onCode);

// Gives the barcode fields of the resource forms this scan button.
void installBarcodeScanButton(AppContainer& container);
