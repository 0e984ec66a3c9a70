/*
 * Runs a camera scan from a button click to a callback holding the code. The page takes a
 * controller from the scanner plugin, switches between the live picture and a message as the
 * controller's state changes, and ends through one exit that emits done. scanBarcode hosts that
 * page on the navigator or in its own dialog and turns the emitted value into an optional text.
 * The button and the form factory sit on top of it, so a cancelled scan stops at the optional and
 * doesn't reach their callback.
 */
#include "products/barcode_scan.h"

#include "core/state/app_container.h"
#include "platform/barcode_scanner.h"
#include "platform/plugin_registry.h"
#include "resources/barcode_scan_button_factory.h"
#include "resources/engine_icons.h"
#include "widgets/common/icon_button.h"
#include "widgets/common/line_icons.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Gives null when no container exists yet, so a page can still be built then; it shows the
// noScanner message.
BarcodeScanner* scannerPlugin()
{
    if (!AppContainer::hasInstance())
        return nullptr;
    return AppContainer::instance().plugins().get<BarcodeScanner>(QString::fromLatin1(PluginName::barcodeScanner));
}

} // namespace

BarcodeScanPage::BarcodeScanPage(QWidget* parent)
    : QWidget(parent), m_close(new QToolButton(this)), m_body(new QStackedWidget(this)),
      m_message(new QLabel(this)), m_messageClose(new QPushButton(BarcodeTexts::closeLabel, this))
{
    const auto& c = Theme::colors();
    setObjectName(QStringLiteral("barcodeScanPage"));
    setAttribute(Qt::WA_StyledBackground);
    Theme::setLook(this, QStringLiteral("page"));
    // Without a focus policy the page could not hold the keyboard focus while the picture shows,
    // and Escape would not reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pageAppBar"));
    bar->setProperty("appBar", true);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(60);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 12, 0);
    auto* title = new QLabel(BarcodeTexts::pageTitle, bar);
    title->setProperty("role", QStringLiteral("appBarTitle"));
    m_close->setIcon(QIcon(lineIconPixmap(LineIcon::Close, 22, {.color = c.onSurface})));
    m_close->setIconSize(QSize(22, 22));
    m_close->setFixedSize(40, 40);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    labelIconButton(m_close, BarcodeTexts::closeLabel);
    connect(m_close, &QToolButton::clicked, this, [this] { finish({}); });
    row->addWidget(title, 1);
    row->addWidget(m_close);

    // Page 0: the camera's picture; page 1: a message in the middle.
    auto* messagePage = new QWidget(m_body);
    auto* messageColumn = new QVBoxLayout(messagePage);
    messageColumn->addStretch(1);
    m_message->setObjectName(QStringLiteral("scanMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // The text may include the controller's own error text, so characters that look like markup
    // are shown as they are.
    m_message->setTextFormat(Qt::PlainText);
    Theme::setLook(m_message, QStringLiteral("lead"));
    messageColumn->addWidget(m_message);
    m_messageClose->setObjectName(QStringLiteral("scanMessageClose"));
    m_messageClose->setCursor(Qt::PointingHandCursor);
    connect(m_messageClose, &QPushButton::clicked, this, [this] { finish({}); });
    messageColumn->addWidget(m_messageClose, 0, Qt::AlignHCenter);
    messageColumn->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_body, 1);

    BarcodeScanner* scanner = scannerPlugin();
    if (scanner) {
        // The controller is a child of the page, which frees it; the QPointer member turns null if
        // it goes earlier.
        m_controller = scanner->createController(BarcodeScannerSettings{}, this);
        QWidget* view = m_controller->createView(m_body);
        view->setObjectName(QStringLiteral("scanView"));
        view->setAccessibleName(BarcodeTexts::hint);
        m_body->addWidget(view);
        connect(m_controller, &BarcodeScannerController::detected, this, &BarcodeScanPage::onDetected);
        connect(m_controller, &BarcodeScannerController::stateChanged, this, &BarcodeScanPage::showState);
    }
    // Added last on purpose: showState finds the message page at count() - 1, which is 1 beside a
    // camera view and 0 when there is no scanner.
    m_body->addWidget(messagePage);
    // Sets the first state by hand, since without a controller no stateChanged will arrive. Both
    // stack pages must be in place by now.
    showState();
}

BarcodeScanPage::~BarcodeScanPage()
{
    // Covers a page destroyed without finish(), such as by its parent. Child objects are deleted
    // after this body, so the controller can still be called.
    if (m_controller)
        m_controller->stop();
}

// Picks a message for the current state; an empty message means the picture can be shown. While
// the camera is starting, the message has no close button of its own, and the one in the bar
// remains.
void BarcodeScanPage::showState()
{
    using State = BarcodeScannerController::State;
    const State state = m_controller ? m_controller->state() : State::noCamera;
    QString message;
    if (!m_controller)
        message = BarcodeTexts::noScanner;
    else if (state == State::noCamera)
        message = BarcodeTexts::noCamera;
    else if (state == State::failed)
        message = m_controller->errorText().isEmpty()
            ? BarcodeTexts::cameraFailed
            : BarcodeTexts::cameraFailed + QStringLiteral("\n") + m_controller->errorText();
    else if (state == State::starting || state == State::idle)
        message = BarcodeTexts::starting;
    const bool camera = message.isEmpty();
    m_message->setText(message);
    m_messageClose->setVisible(state == State::noCamera || state == State::failed || !m_controller);
    m_body->setCurrentIndex(camera ? 0 : m_body->count() - 1);
    if (m_messageClose->isVisible())
        m_messageClose->setFocus();
}

void BarcodeScanPage::takeFocus()
{
    // isVisibleTo tells whether the button would show once the page does, so the choice is also
    // right before the page is on screen, where isVisible is false.
    if (m_messageClose->isVisibleTo(this))
        m_messageClose->setFocus();
    else
        setFocus();
}

void BarcodeScanPage::onDetected(const QStringList& rawValues)
{
    // Reads that arrive after the page has finished are dropped. Of several values in one read the
    // first counts: "123" and "456" give "123". An empty first value leaves the scan running.
    if (m_returned || rawValues.isEmpty())
        return;
    const QString value = rawValues.first();
    if (value.isEmpty())
        return;
    finish(value);
}

// The single exit for a code, the close buttons and the keys. An invalid QVariant means closed
// without a code.
void BarcodeScanPage::finish(const QVariant& result)
{
    if (m_returned)
        return;
    // Set before stop() and done, so a read or a second close that arrives during either returns
    // at once and done is emitted one time.
    m_returned = true;
    if (m_controller)
        m_controller->stop();
    Q_EMIT done(result);
}

void BarcodeScanPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        finish({});
        return;
    }
    QWidget::keyPressEvent(event);
}

void scanBarcode(QWidget* context, std::function<void(std::optional<QString>)> onClosed)
{
    // Shared by both ways of hosting the page: an invalid or empty result becomes nullopt.
    auto deliver = [onClosed = std::move(onClosed)](const QVariant& result) {
        const QString code = result.toString();
        if (onClosed)
            onClosed(result.isValid() && !code.isEmpty() ? std::optional<QString>(code) : std::nullopt);
    };
    QWidget* window = context ? context->window() : nullptr;
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    // A context inside a dialog takes the second path even if a navigator is found for it.
    if (navigator && !qobject_cast<QDialog*>(window)) {
        auto* page = new BarcodeScanPage;
        QPointer<Navigator> stack(navigator);
        QObject::connect(page, &BarcodeScanPage::done, navigator, [stack, page](const QVariant& code) {
            // Pops while this page is on top, so that another page isn't closed in its place.
            if (stack && stack->top() == page)
                stack->pop(code);
        });
        navigator->push(page, deliver);
        page->takeFocus();
        return;
    }
    // Over a dialog (a workspace form), the page gets a window of its own.
    auto* dialog = new QDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(BarcodeTexts::pageTitle);
    dialog->setModal(true);
    auto* page = new BarcodeScanPage(dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // Three quarters of the window, with a floor: 1000 by 500 gives 750 by 400.
    if (window)
        dialog->resize(std::max(480, window->width() * 3 / 4), std::max(400, window->height() * 3 / 4));
    else
        dialog->resize(640, 520);
    // Shared because open() returns at once and the handlers run later. It stays invalid if the
    // dialog is closed by its window frame, which reports no code.
    auto result = std::make_shared<QVariant>();
    QObject::connect(page, &BarcodeScanPage::done, dialog, [dialog, result](const QVariant& code) {
        *result = code;
        dialog->accept();
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [deliver, result](int) { deliver(*result); });
    dialog->open();
    page->takeFocus();
}

BarcodeScanButton::BarcodeScanButton(std::function<void(const QString&)> onCode, QWidget* parent)
    : QToolButton(parent), m_onCode(std::move(onCode))
{
    setObjectName(QStringLiteral("barcodeScanButton"));
    setIcon(engineIcon(QStringLiteral("barcode"), Theme::colors().onSurface));
    setIconSize(QSize(20, 20));
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    labelIconButton(this, BarcodeTexts::buttonLabel);
    setProperty("iconButton", false);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);
    connect(this, &QToolButton::clicked, this, [this] { openBarcodeScanner(this, m_onCode); });
}

void openBarcodeScanner(BarcodeScanButton* button, const std::function<void(const QString&)>& onCode)
{
    // The button may be destroyed while the scan is open; the guard then skips the focus. Focus
    // returns before onCode runs, so the callback can move it on.
    QPointer<BarcodeScanButton> guard(button);
    scanBarcode(button, [guard, onCode](std::optional<QString> code) {
        if (guard)
            guard->setFocus();
        if (code && !code->isEmpty() && onCode)
            onCode(*code);
    });
}

void installBarcodeScanButton(AppContainer& container)
{
    container.read(barcodeScanButtonFactoryProvider).make =
        [](QWidget* parent, std::function<void(const QString&)> onCode) -> QWidget* {
        return new BarcodeScanButton(std::move(onCode), parent);
    };
}
