#include "widgets/common/card_shadow.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QMargins>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// The shadow of a rounded rectangle of `size` exactly as the drop-shadow
// effect draws it beneath the shape, with the shape itself left out. The
// effect draws the shadow and then the shape over it; drawing the shape once
// with the effect and once without gives both, and the shadow is what the
// first holds beyond the second.
QImage renderShadow(QSize size, const ShadowLook& look)
{
    const QRect bounds = QRect(QPoint(), size).marginsAdded(shadowMargins(look));
    QGraphicsScene scene;
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(), QSizeF(size)), look.radius, look.radius);
    QGraphicsPathItem* shape = scene.addPath(path, Qt::NoPen, QBrush(Qt::black));
    const auto render = [&scene, &bounds] {
        QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(), QSizeF(bounds.size())), QRectF(bounds), Qt::IgnoreAspectRatio);
        return image;
    };
    const QImage alone = render();
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setColor(look.color);
    effect->setOffset(look.offset);
    effect->setBlurRadius(look.blur);
    shape->setGraphicsEffect(effect);
    QImage shadow = render();

    // Where the shape covers a pixel by w, the picture with the effect holds
    // w + (1 - w) * s: s is the shadow's own coverage there.
    const QRgb color = look.color.rgb();
    for (int y = 0; y < shadow.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        for (int x = 0; x < shadow.width(); ++x) {
            const int w = qAlpha(under[x]);
            const int both = qAlpha(out[x]);
            const int s = w >= 255 ? 0 : std::clamp(((both - w) * 255 + (255 - w) / 2) / (255 - w), 0, 255);
            out[x] = qPremultiply(qRgba(qRed(color), qGreen(color), qBlue(color), s));
        }
    }
    return shadow;
}

// The shadow of a card big enough that its corners, and how far the blur
// reaches from them, stand apart: its four corners are any card's corners
// and the rows and columns between them are all alike.
struct NineSlice {
    QImage image;
    QMargins corners;   // the corner sizes in the image, from its edges
};

const NineSlice& nineSlice(const ShadowLook& look)
{
    using Key = std::tuple<QRgb, int, int, int, int>;
    static std::map<Key, NineSlice> cache;
    const Key key{look.color.rgba(), look.offset.x(), look.offset.y(), look.blur, look.radius};
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const int reach = look.radius + look.blur + 2;
    const int side = 2 * look.radius + 6 * look.blur + 8;
    const QMargins margins = shadowMargins(look);
    NineSlice slice{renderShadow(QSize(side, side), look),
                    QMargins(margins.left() + reach, margins.top() + reach, margins.right() + reach,
                             margins.bottom() + reach)};
    return cache.emplace(key, std::move(slice)).first->second;
}

// Paints the shadow whose whole rectangle (the card and its shadow margins) is
// `full` from the nine-slice image: the corners as they are, the image's
// middle line stretched between them. The slices do not overlap. False, with
// nothing painted, for a card too small for the corners.
bool paintNineSlice(QPainter& painter, const QRect& full, const ShadowLook& look)
{
    const NineSlice& slice = nineSlice(look);
    const QMargins& c = slice.corners;
    if (full.width() <= c.left() + c.right() || full.height() <= c.top() + c.bottom())
        return false;
    const QSize from = slice.image.size();
    const int fromX[] = {0, c.left(), from.width() - c.right(), from.width()};
    const int toX[] = {full.left(), full.left() + c.left(), full.right() + 1 - c.right(), full.right() + 1};
    const int fromY[] = {0, c.top(), from.height() - c.bottom(), from.height()};
    const int toY[] = {full.top(), full.top() + c.top(), full.bottom() + 1 - c.bottom(), full.bottom() + 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRect source(column == 1 ? from.width() / 2 : fromX[column], row == 1 ? from.height() / 2 : fromY[row],
                               column == 1 ? 1 : fromX[column + 1] - fromX[column],
                               row == 1 ? 1 : fromY[row + 1] - fromY[row]);
            const QRect target(toX[column], toY[row], toX[column + 1] - toX[column], toY[row + 1] - toY[row]);
            painter.drawImage(target, slice.image, source);
        }
    }
    return true;
}

// The shadow, a childless widget beneath the card in the card's parent.
class ShadowBackdrop final : public QWidget
{
public:
    ShadowBackdrop(QWidget* parent, const ShadowLook& look) : QWidget(parent), m_look(look)
    {
        setObjectName(QStringLiteral("cardShadow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Nothing of the shadow shows where the card covers it: leaving that out
    // keeps a repaint inside the card from reaching the shadow.
    void resizeEvent(QResizeEvent*) override
    {
        const QRect card = rect().marginsRemoved(shadowMargins(m_look));
        const int r = m_look.radius;
        // The straight parts, and the square whose corners touch the rounded ones.
        const int inset = int(std::ceil(r - r / std::sqrt(2.0))) + 1;
        const QRegion covered = QRegion(card.adjusted(r, 1, -r, -1))
                                    .united(card.adjusted(1, r, -1, -r))
                                    .united(card.adjusted(inset, inset, -inset, -inset));
        setMask(QRegion(rect()).subtracted(covered));
    }

    // Straight from the shared nine-slice image: a backdrop keeps no image of
    // its own size (a dashboard's cards would keep megabytes of them).
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        if (paintNineSlice(painter, rect(), m_look))
            return;
        const QSize card = size().shrunkBy(shadowMargins(m_look));
        if (m_small.size() != size())
            m_small = renderShadow(card, m_look);
        painter.drawImage(0, 0, m_small);
    }

private:
    ShadowLook m_look;
    QImage m_small;   // a card too small for the nine slices, drawn on its own
};

// Keeps the shadow beneath its card. A child of the card, so the shadow goes with it.
class ShadowTracker final : public QObject
{
public:
    ShadowTracker(QWidget* card, const ShadowLook& look) : QObject(card), m_card(card), m_look(look)
    {
        setObjectName(QStringLiteral("cardShadowTracker"));
        card->installEventFilter(this);
        follow();
    }
    ~ShadowTracker() override { delete m_backdrop.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_card) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
            case QEvent::ParentChange:
                follow();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void follow()
    {
        QWidget* parent = m_card->isWindow() ? nullptr : m_card->parentWidget();
        if (!parent) {
            delete m_backdrop.data();
            return;
        }
        if (!m_backdrop)
            m_backdrop = new ShadowBackdrop(parent, m_look);
        else if (m_backdrop->parentWidget() != parent)
            m_backdrop->setParent(parent);
        m_backdrop->setGeometry(m_card->geometry().marginsAdded(shadowMargins(m_look)));
        m_backdrop->stackUnder(m_card);
        m_backdrop->setVisible(!m_card->isHidden());
    }

    QWidget* m_card;
    ShadowLook m_look;
    QPointer<ShadowBackdrop> m_backdrop;
};

} // namespace

QMargins shadowMargins(const ShadowLook& look)
{
    const int blur = look.blur;
    return {std::max(0, blur - look.offset.x()), std::max(0, blur - look.offset.y()),
            std::max(0, blur + look.offset.x()), std::max(0, blur + look.offset.y())};
}

QImage paintedShadowImage(QSize size, const ShadowLook& look)
{
    QImage out(QRect(QPoint(), size).marginsAdded(shadowMargins(look)).size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    if (!paintNineSlice(painter, out.rect(), look)) {
        painter.end();
        return renderShadow(size, look);
    }
    return out;
}

void applyPaintedShadow(QWidget* widget, const ShadowLook& look)
{
    // A second call replaces the shadow, as setting a second effect did.
    delete widget->findChild<QObject*>(QStringLiteral("cardShadowTracker"), Qt::FindDirectChildrenOnly);
    new ShadowTracker(widget, look);
}
