/*
 * Edits the store details and pictures that belong to the invoice. StoreInfoNotifier holds the
 * data: typing, picking and deleting write to it by field key, and the watch brings its state back
 * through showStored(), which touches only what differs. A StoreImageBox just displays a picture
 * and emits requests; it changes its image when the stored text has changed. Picking runs as a
 * detached coroutine that may outlive the screen, so it checks its pointers after the wait.
 */
#include "settings/store_info_screen.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "money/money_form_kit.h"
#include "platform/image_picker.h"
#include "platform/plugin_registry.h"
#include "printing/invoice_pdf.h"
#include "printing/store_info.h"
#include "settings/settings_icons.h"
#include "settings/settings_texts.h"
#include "settings/store_image.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QAbstractButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

constexpr int kBoxHeight = 130;
constexpr qreal kBoxRatio = 1.4;
constexpr int kRadius = 12;
const QColor kBoxFill(0xF2, 0xF2, 0xF2);
const QColor kBoxBorder(0xBD, 0xBD, 0xBD);

// A card headed by an icon and a bold title.
QFrame* headedCard(SettingsGlyph glyph, const QString& title)
{
    QFrame* card = makeMoneyCard(nullptr);
    card->setObjectName(QStringLiteral("storeInfoCard"));
    card->setAccessibleName(title);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(settingsGlyph(glyph, Theme::colors().primary, 20));
    header->addWidget(icon);
    header->addWidget(makeBoldLabel(title, card, 11), 1);
    // The cast relies on makeMoneyCard() giving the card a QVBoxLayout; the constructor below does
    // the same with each card.
    static_cast<QVBoxLayout*>(card->layout())->addLayout(header);
    return card;
}

// Two widgets side by side, sharing the width.
QHBoxLayout* pair(QWidget* first, QWidget* second)
{
    // The row has no parent yet. The caller must add it to a layout, which then takes over the row
    // and its widgets.
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Equal stretch halves the width, and top alignment keeps widgets of different heights on one
    // upper edge.
    row->addWidget(first, 1, Qt::AlignTop);
    row->addWidget(second, 1, Qt::AlignTop);
    return row;
}

// A small round button of one colour with a white glyph, or a ring in its
// place while busy.
class RoundGlyphButton : public QAbstractButton {
public:
    RoundGlyphButton(SettingsGlyph glyph, const QColor& color, const QString& label, QWidget* parent)
        : QAbstractButton(parent), m_glyph(settingsGlyph(glyph, Qt::white, 16)), m_color(color),
          m_ring(new ProgressRing(16, this))
    {
        setObjectName(QStringLiteral("storeImageAction"));
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(label);
        setAccessibleName(label);
        // A ring of 16 in a button of 30 leaves 7 on each side, the same offset at which
        // paintEvent() draws the glyph.
        m_ring->move(7, 7);
        m_ring->hide();
    }
    // Changes the look only. The button still emits clicked while busy, and StoreImageBox decides
    // whether to act on it.
    void setBusy(bool busy)
    {
        m_ring->setVisible(busy);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(hasFocus() ? QPen(Theme::colors().onSurface, 2) : QPen(Qt::NoPen));
        p.setBrush(isDown() ? m_color.darker(115) : m_color);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // isHidden() tells the ring's own state, whereas isVisible() would also be false while a
        // parent is not shown.
        if (m_ring->isHidden())
            p.drawPixmap(7, 7, m_glyph);
    }

private:
    QPixmap m_glyph;
    QColor m_color;
    ProgressRing* m_ring;
};

// The whole empty image box as one button: the add-image icon over
// "انتخاب تصویر", or nothing (the box's ring shows) while busy.
class BoxPickButton : public QAbstractButton {
public:
    BoxPickButton(const QString& label, QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("storeImagePick"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(SettingsText::pickImage + QStringLiteral(" — ") + label);
        setText(SettingsText::pickImage);
    }
    // Written by StoreImageBox::place(), which must call update() afterwards, as a plain field
    // does not repaint the button.
    bool busy = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The focus frame is drawn before the busy check, so the keyboard user does not lose it
        // during a pick.
        if (hasFocus()) {
            p.setPen(QPen(Theme::colors().primary, 2));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
        }
        if (busy)
            return;
        // Icon and caption are set around the middle. In a box of 182 by 130 the icon starts at x
        // 75 and y 31 and ends at 63, and the caption's line begins at 69.
        p.drawPixmap((width() - 32) / 2, height() / 2 - 34, settingsGlyph(SettingsGlyph::Image, SettingsColor::grey, 32));
        p.setPen(SettingsColor::grey);
        QFont small = font();
        small.setPointSizeF(9.5);
        p.setFont(small);
        p.drawText(QRect(0, height() / 2 + 4, width(), 24), Qt::AlignCenter, SettingsText::pickImage);
    }
};

} // namespace

// Gives the error message, or nothing when the text is acceptable. An empty field is acceptable,
// as a number is not required. "0123456789" is refused because it has 10 characters, and
// "12345678901" because it does not begin with zero.
std::optional<QString> validateStorePhone(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString digits = normalizeDigits(text);
    const QString trimmed = digits.trimmed();
    // Starts as false for text made of spaces alone, where the loop has nothing to check and would
    // leave it true.
    bool number = !trimmed.isEmpty();
    for (const QChar c : trimmed)
        number = number && c >= u'0' && c <= u'9';
    if (text.size() == 11 && digits.front() == u'0' && number)
        return std::nullopt;
    return SettingsText::phoneInvalid;
}

// --- StoreImageBox

StoreImageBox::StoreImageBox(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(label), m_frame(new QWidget(this)), m_pick(new BoxPickButton(label, m_frame)),
      m_ring(new ProgressRing(22, m_frame)),
      m_edit(new RoundGlyphButton(SettingsGlyph::Edit, SettingsColor::selected,
                                  SettingsText::changeImage + QStringLiteral(" — ") + label, m_frame)),
      m_delete(new RoundGlyphButton(SettingsGlyph::Delete, SettingsColor::red,
                                    SettingsText::removeImage + QStringLiteral(" — ") + label, m_frame))
{
    setObjectName(QStringLiteral("storeImageBox"));
    setAccessibleName(label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeBoldLabel(label, this, 10));
    // A height of 130 at the ratio 1.4 makes the frame 182 wide.
    m_frame->setFixedSize(int(kBoxHeight * kBoxRatio), kBoxHeight);
    column->addWidget(m_frame, 0, Qt::AlignLeading);
    // The frame has no layout. Its children are placed by hand, the pick button here and the
    // others in place().
    m_pick->setGeometry(m_frame->rect());
    // The button stays enabled while busy, so repeated clicks are dropped here.
    connect(m_pick, &QAbstractButton::clicked, this, [this] {
        if (!m_busy)
            Q_EMIT pickRequested();
    });
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        if (!m_busy)
            Q_EMIT pickRequested();
    });
    connect(m_delete, &QAbstractButton::clicked, this, &StoreImageBox::deleteRequested);
    // Sets the first visibility and positions; until then no child has been placed for the current
    // state.
    place();
}

void StoreImageBox::setImage(const QString& base64)
{
    // showStored() calls this on every change of any field, so the comparison saves decoding the
    // picture again with each typed letter.
    if (base64 == m_base64)
        return;
    m_base64 = base64;
    // Text that cannot be decoded leaves a null image, which paintEvent() skips.
    m_image = decodeBase64Image(base64).value_or(QImage());
    place();
    update();
}

void StoreImageBox::setBusy(bool busy)
{
    m_busy = busy;
    place();
}

// Brings the child widgets in line with the image and the busy state. An empty box shows the pick
// button over its whole area, a filled one the edit and delete buttons. It can be called at any
// time and as often as needed.
void StoreImageBox::place()
{
    const bool has = hasImage();
    m_pick->setVisible(!has);
    // The constructor creates exactly these classes, which is what makes this cast and the one for
    // m_edit valid.
    static_cast<BoxPickButton*>(m_pick)->busy = m_busy;
    m_pick->update();
    // Just one ring turns at a time: this one in an empty box, or the edit button's when there is
    // a picture to replace.
    m_ring->setVisible(!has && m_busy);
    m_ring->move((m_frame->width() - m_ring->width()) / 2, (m_frame->height() - m_ring->height()) / 2);
    m_edit->setVisible(has);
    m_delete->setVisible(has);
    static_cast<RoundGlyphButton*>(m_edit)->setBusy(has && m_busy);
    // The top start corner.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int w = m_frame->width();
    // The step of 36 is a button of 30 and a gap of 6. In a frame 182 wide, edit and delete stand
    // at 8 and 44 from left to right, or at 144 and 108 from right to left.
    const int first = rtl ? w - 8 - 30 : 8;
    const int second = rtl ? first - 36 : first + 36;
    m_edit->move(first, 8);
    m_delete->move(second, 8);
    m_frame->update();
}

void StoreImageBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout direction may be inherited from a parent set after construction, so the positions
    // are worked out again when a layout sizes the box.
    place();
}

// The box paints background and picture itself at the frame's place; the buttons are child widgets
// and so appear on top.
void StoreImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a pixel inwards puts the border of width 1 on whole pixels, so it stays sharp.
    const QRectF box = QRectF(m_frame->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(clip, kBoxFill);
    if (!m_image.isNull()) {
        p.save();
        // Rounds the corners of the picture too. The clip is lifted again by restore(), or it
        // would cut off the outer half of the border.
        p.setClipPath(clip);
        // The whole picture, centred in the box.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        // The box measures 181 by 129 after the inset. A square picture of 400 is fitted to 129 by
        // 129 and leaves 26 free on the left and right; a smaller picture is enlarged the same
        // way.
        const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        p.drawImage(target, m_image);
        p.restore();
    }
    p.setPen(QPen(kBoxBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

// --- StoreInfoScreen

StoreInfoScreen::StoreInfoScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_store(container.get(storeInfoProvider))
{
    setObjectName(QStringLiteral("storeInfoScreen"));
    setAccessibleName(SettingsText::invoice);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // m_store keeps the notifier alive as long as the screen, so the handlers below can capture
    // the plain pointer.
    StoreInfoNotifier* store = m_store.get();
    // Builds one field and ties it to its key. The same key writes the value here and reads it in
    // showStored(), so it must be one that StoreInfo knows.
    const auto textField = [this, store](const QString& key, const QString& label, bool phone) {
        auto* field = new MoneyField(MoneyField::Kind::text, label);
        m_fields.insert(key, field);
        // A Latin label ("Instagram") stands at the start side like the others.
        if (auto* caption = field->findChild<QLabel*>(QStringLiteral("moneyFieldLabel"))) {
            const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
            // AlignAbsolute keeps Qt from mirroring the side that was just chosen by direction.
            caption->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft));
        }
        if (phone) {
            // Numbers read left to right, whatever the interface's direction.
            field->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
            field->edit()->setLayoutDirection(Qt::LeftToRight);
            field->edit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // textEdited comes from the user's typing and not from setText(), so values filled in by
        // showStored() are not written back.
        connect(field->edit(), &QLineEdit::textEdited, this, [field, store, key, phone](const QString& text) {
            if (phone)
                field->setError(validateStorePhone(text));
            store->setStoreField(key, text);
        });
        return field;
    };

    QFrame* storeCard = headedCard(SettingsGlyph::Store, SettingsText::storeCard);
    auto* storeLayout = static_cast<QVBoxLayout*>(storeCard->layout());
    storeLayout->addLayout(pair(textField(QStringLiteral("storeName"), SettingsText::storeName, false),
                                textField(QStringLiteral("address"), SettingsText::address, false)));
    storeLayout->addLayout(pair(textField(QStringLiteral("phone"), SettingsText::phone, true),
                                textField(QStringLiteral("mobile"), SettingsText::mobile, true)));
    column->addWidget(storeCard);

    QFrame* imagesCard = headedCard(SettingsGlyph::Image, SettingsText::imagesCard);
    m_logo = new StoreImageBox(SettingsText::logo);
    m_stamp = new StoreImageBox(SettingsText::stamp);
    static_cast<QVBoxLayout*>(imagesCard->layout())->addLayout(pair(m_logo, m_stamp));
    connect(m_logo, &StoreImageBox::pickRequested, this, &StoreInfoScreen::pickStoreLogo);
    connect(m_stamp, &StoreImageBox::pickRequested, this, &StoreInfoScreen::pickStoreStamp);
    // An empty text stands for no picture. The box itself is emptied later, when showStored()
    // passes it the new state.
    connect(m_logo, &StoreImageBox::deleteRequested, this,
            [store] { store->setStoreField(QStringLiteral("logoBase64"), QString()); });
    connect(m_stamp, &StoreImageBox::deleteRequested, this,
            [store] { store->setStoreField(QStringLiteral("stampBase64"), QString()); });
    column->addWidget(imagesCard);

    QFrame* socialCard = headedCard(SettingsGlyph::Share, SettingsText::socialCard);
    auto* socialLayout = static_cast<QVBoxLayout*>(socialCard->layout());
    socialLayout->addLayout(pair(textField(QStringLiteral("instagram"), QStringLiteral("Instagram"), false),
                                 textField(QStringLiteral("whatsapp"), QStringLiteral("WhatsApp"), false)));
    socialLayout->addLayout(pair(textField(QStringLiteral("telegram"), QStringLiteral("Telegram"), false),
                                 textField(QStringLiteral("website"), QStringLiteral("Website"), false)));
    column->addWidget(socialCard);

    QFrame* footerCard = headedCard(SettingsGlyph::Text, SettingsText::footerCard);
    auto* footerLayout = static_cast<QVBoxLayout*>(footerCard->layout());
    auto* footerLabel = makePlainLabel(SettingsText::footer, footerCard);
    footerLabel->setObjectName(QStringLiteral("moneyFieldLabel"));
    footerLayout->addWidget(footerLabel);
    m_footer = new QPlainTextEdit;
    m_footer->setObjectName(QStringLiteral("storeFooterEdit"));
    m_footer->setAccessibleName(SettingsText::footer);
    // Tab leaves the field instead of inserting a tab character.
    m_footer->setTabChangesFocus(true);
    // Up to three lines high.
    const QFontMetrics metrics(m_footer->font());
    // With a line spacing of 16 and a document margin of 4 this gives 48 + 8 + 8 = 64.
    m_footer->setFixedHeight(metrics.lineSpacing() * 3 + 2 * int(m_footer->document()->documentMargin()) + 8);
    footerLayout->addWidget(m_footer);
    // Unlike textEdited, textChanged also fires when the program sets the text, so the comparison
    // lets only a real difference reach the store.
    connect(m_footer, &QPlainTextEdit::textChanged, this, [this, store] {
        if (m_footer->toPlainText() != store->state().footer)
            store->setStoreField(QStringLiteral("footer"), m_footer->toPlainText());
    });
    column->addWidget(footerCard);
    column->addStretch(1);

    // Must come last, since showStored() uses the fields, the footer and both image boxes.
    watch(store, this, [this] { showStored(); });
}

void StoreInfoScreen::showStored()
{
    const StoreInfo& info = m_store->state();
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QString value = info.field(it.key()).value_or(QString());
        QLineEdit* edit = it.value()->edit();
        // setText() moves the cursor to the end, so writing back an equal text would disturb
        // someone typing in the middle.
        if (edit->text() != value)
            edit->setText(value);
    }
    if (m_footer->toPlainText() != info.footer) {
        // Keeps setPlainText() from reaching the textChanged handler; signals resume at the end of
        // this block.
        const QSignalBlocker block(m_footer);
        m_footer->setPlainText(info.footer);
    }
    m_logo->setImage(info.logoBase64);
    m_stamp->setImage(info.stampBase64);
}

void StoreInfoScreen::pickStoreLogo()
{
    pick(QStringLiteral("logoBase64"), m_logo);
}

void StoreInfoScreen::pickStoreStamp()
{
    pick(QStringLiteral("stampBase64"), m_stamp);
}

void StoreInfoScreen::pick(const QString& key, StoreImageBox* box)
{
    // The check is made for each box, so logo and stamp can be picked independently of each other.
    if (box->isBusy())
        return;
    // Set before the task starts; runPick() clears it at its end.
    box->setBusy(true);
    runDetached(runPick(QPointer<StoreInfoScreen>(this), &m_container, key, QPointer<StoreImageBox>(box)),
                "[StoreInfoScreen] pickStoreImage");
}

QCoro::Task<void> StoreInfoScreen::runPick(QPointer<StoreInfoScreen> screen, AppContainer* container, QString key,
                                           QPointer<StoreImageBox> box)
{
    // Holding the notifier here lets a picked image be stored even when the screen has been closed
    // meanwhile.
    std::shared_ptr<StoreInfoNotifier> store = container->get(storeInfoProvider);
    try {
        // The picker is a plain pointer used throughout the wait, so the container's plugins must
        // outlive the pick.
        auto* picker = container->plugins().get<ImagePicker>(QString::fromLatin1(PluginName::imagePicker));
        if (!picker)
            throw std::runtime_error("no image picker");
        const std::optional<QString> base64 = co_await pickStoreImage(*picker, screen ? screen->window() : nullptr);
        // A cancelled pick gives nothing and leaves the stored picture as it was.
        if (base64)
            store->setStoreField(key, *base64);
    } catch (...) {
        if (screen)
            showSnackMessage(screen, SettingsText::pickFailed);
    }
    // Reached after success, cancelling and failure alike, because the handler above does not
    // rethrow. Otherwise the box would stay busy and refuse further picks.
    if (screen && box)
        box->setBusy(false);
}
