/*
 * Watches show and hide events through one filter on the application. When a modal window is shown
 * over a visible parent window, it lays a ShadeLayer over that parent and keeps the layer's
 * address in a property of the modal window; the hide reads the property to find and remove it.
 * The filter returns false throughout, so the events still reach their widgets.
 */
#include "widgets/theme/modal_shade.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

inline constexpr char shadeProperty[] = "zorvelModalShade";

// The layer over one window for one modal window; it follows the window's
// size and goes with the modal window's hide or destruction.
class ShadeLayer : public QWidget {
public:
    ShadeLayer(QWidget* modal, QWidget* window) : QWidget(window), m_modal(modal)
    {
        setObjectName(QStringLiteral("modalShade"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        window->installEventFilter(this);
        connect(modal, &QObject::destroyed, this, &QObject::deleteLater);
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ModalShade::colour());
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A child added later is stacked above its siblings and would show undimmed, so the layer
        // raises itself again.
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                raise();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_modal;
};

QWidget* shadeOf(QWidget* modal)
{
    return modal->property(shadeProperty).value<QWidget*>();
}

} // namespace

void ModalShade::install(QApplication& app)
{
    // The filter is a direct child of the application, so a second call finds it and does not dim
    // twice.
    if (app.findChild<ModalShade*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new ModalShade(&app));
}

QColor ModalShade::colour()
{
    // Black at 82 of 255, about 32 percent opaque.
    return QColor(0, 0, 0, 82);
}

bool ModalShade::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
        return false;
    if (type == QEvent::Hide) {
        if (QWidget* shade = shadeOf(widget)) {
            // Cleared before the delayed deletion, so a window shown again at once gets a new
            // layer, not the dying one.
            widget->setProperty(shadeProperty, QVariant());
            shade->hide();
            shade->deleteLater();
        }
        return false;
    }
    // A modal window over a window of this program, not yet shaded.
    if (!widget->isModal() || widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip)
        return false;
    QWidget* parent = widget->parentWidget();
    if (!parent || shadeOf(widget))
        return false;
    QWidget* window = parent->window();
    if (!window->isVisible())
        return false;
    widget->setProperty(shadeProperty, QVariant::fromValue<QWidget*>(new ShadeLayer(widget, window)));
    return false;
}
