/*
 * Turns one shipping message into links for messengers and shows them as a sheet of tappable rows.
 * The link builders are plain functions of the share info: they percent-encode the phone and text
 * first, then join the pieces into a URL that is parsed as already encoded. The sheet's
 * constructor builds the links once, adds a row for each channel that can be used, and lets the
 * click handlers carry their link by value. A click ends in openLink or copyText, which take what
 * they need from the sheet, close it, and then act on the host widget beneath.
 */
#include "invoices/shipping_message.h"

#include "core/async/detached.h"
#include "invoices/invoice_detail_sections.h"
#include "invoices/invoice_detail_texts.h"
#include "shell/support/open_external_link.h"
#include "widgets/feedback/feedback.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace D = DetailTexts;

namespace {

// Hosts of the messengers' web links.
const QString kWhatsAppChat = QStringLiteral("https://wa.me/");
const QString kTelegramShare = QStringLiteral("https://t.me/share/url");

// Expects text that is already percent-encoded. Strict parsing takes the escapes as they are and
// corrects nothing, so a raw blank or other forbidden character gives an invalid QUrl; callers
// must escape each variable part first.
QUrl messageUrl(const QByteArray& text)
{
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

} // namespace

// Filters first and looks at the prefix afterwards, so blanks and dashes cannot hide it: "0912-345
// 67" is kept as "091234567" and becomes "9891234567", while "+98 912" becomes "98912".
std::optional<QString> MessagingPhoneNumber(const std::optional<QString>& phone)
{
    if (!phone)
        return std::nullopt;
    QString kept;
    for (const QChar c : *phone) {
        if ((c >= u'0' && c <= u'9') || c == u'+')
            kept.append(c);
    }
    if (kept.isEmpty())
        return std::nullopt;
    if (kept.startsWith(u'+'))
        return kept.mid(1);
    // Must be tested before the single zero: "0098912" gives "98912" here, but the next branch
    // would turn it into "98098912".
    if (kept.startsWith(QLatin1String("00")))
        return kept.mid(2);
    if (kept.startsWith(u'0'))
        return QStringLiteral("98") + kept.mid(1);
    // No known prefix: the digits go back unchanged, with no country code added.
    return kept;
}

// Works on UTF-8 bytes, not characters, so one Persian letter becomes two escapes: "س" gives
// "%D8%B3". Since "&", "=", "?" and "#" are escaped unless listed in `keep`, the text cannot end
// its own query value or start another.
QByteArray percentEncodedComponent(const QString& text, const QByteArray& keep)
{
    static const QByteArray marks("-_.!~*'()");
    QByteArray out;
    for (const char byte : text.toUtf8()) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // no longer format as two hex digits.
        const auto c = static_cast<unsigned char>(byte);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || marks.contains(byte) || keep.contains(byte);
        if (plain) {
            out.append(byte);
        } else {
            out.append('%');
            // The padding keeps each escape at two digits: a line break is "a" in hex and must go
            // out as "%0A".
            out.append(QByteArray::number(c, 16).rightJustified(2, '0').toUpper());
        }
    }
    return out;
}

// Without a phone the recipient is left empty ("sms:?body=..."); the sheet calls this only when a
// phone is set.
QUrl shippingSmsLink(const ShippingShareInfo& info)
{
    // The phone as stored; only what a link cannot carry (a blank) is escaped.
    return messageUrl("sms:" + percentEncodedComponent(info.phone.value_or(QString()), "+") + "?body="
                      + percentEncodedComponent(info.text));
}

std::optional<QUrl> shippingWhatsAppLink(const ShippingShareInfo& info)
{
    const std::optional<QString> number = MessagingPhoneNumber(info.phone);
    if (!number)
        return std::nullopt;
    return messageUrl(kWhatsAppChat.toLatin1() + percentEncodedComponent(*number) + "?text="
                      + percentEncodedComponent(info.text));
}

QUrl shippingTelegramLink(const ShippingShareInfo& info)
{
    // The carrier's own tracking link, when set, takes precedence over the general one.
    const QString tracking = info.carrierTrackingUrl ? *info.carrierTrackingUrl : info.trackingUrl;
    QByteArray link = kTelegramShare.toLatin1();
    if (!tracking.isEmpty())
        link += "?url=" + percentEncodedComponent(tracking) + "&text=" + percentEncodedComponent(info.text);
    else
        link += "?url=" + percentEncodedComponent(info.text);
    return messageUrl(link);
}

// ---------------------------------------------------------------- the sheet

SendStatusSheet::SendStatusSheet(ShippingShareInfo info, QWidget* host, QWidget* parent)
    : BottomSheet(parent, 600, 0.9)
    , m_info(std::move(info))
    , m_host(host)
{
    setObjectName(QStringLiteral("sendStatusSheet"));
    setWindowTitle(D::sendStatusTitle);
    setAccessibleName(D::sendStatusTitle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    auto* title = new QLabel(D::sendStatusTitle, this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(17);
    title->setFont(titleFont);
    column->addWidget(title);

    // Read from m_info, because the constructor's `info` has already been moved from.
    auto* text = new QLabel(m_info.text, this);
    text->setObjectName(QStringLiteral("shareMessageText"));
    // Stops Qt from guessing at rich text, so characters such as "<" in the message are shown
    // literally.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setStyleSheet(QStringLiteral("QLabel { background: #F5F5F5; border-radius: 10px; padding: 10px; }"));
    text->setAccessibleName(m_info.text);
    column->addWidget(text);

    // Has to exist before the first addRow call, which appends to it. Adding it to the column here
    // keeps the rows between the message and the missing-phone note.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    column->addLayout(m_rows);

    const QUrl telegram = shippingTelegramLink(m_info);
    if (m_info.phone) {
        const QUrl sms = shippingSmsLink(m_info);
        m_sms = addRow(QStringLiteral("sms"), D::sms, *m_info.phone, QColor(0x21, 0x96, 0xF3));
        connect(m_sms, &QPushButton::clicked, this, [this, sms] { openLink(sms); });
    }
    // A set phone is not enough: one with no digits or "+" in it, such as "---", still gets the
    // SMS row but no WhatsApp row.
    if (const std::optional<QUrl> whatsApp = shippingWhatsAppLink(m_info)) {
        m_whatsApp = addRow(QStringLiteral("chat"), D::whatsapp, QString(), QColor(0x4C, 0xAF, 0x50));
        connect(m_whatsApp, &QPushButton::clicked, this, [this, link = *whatsApp] { openLink(link); });
    }
    m_telegram = addRow(QStringLiteral("send"), D::telegram, QString(), QColor(0x03, 0xA9, 0xF4));
    connect(m_telegram, &QPushButton::clicked, this, [this, telegram] { openLink(telegram); });
    // A desktop has no share sheet for a text: the text goes to the clipboard
    // and the snack bar tells the user to paste it where they like.
    m_otherApps = addRow(QStringLiteral("apps"), D::otherApps, QString(), QColor(0x67, 0x3A, 0xB7));
    connect(m_otherApps, &QPushButton::clicked, this, [this] { copyText(D::textCopiedForApps); });
    m_copy = addRow(QStringLiteral("copy"), D::copyText, QString(), QColor(0x9E, 0x9E, 0x9E));
    connect(m_copy, &QPushButton::clicked, this, [this] { copyText(D::textCopied); });

    if (!m_info.phone) {
        auto* note = new QLabel(D::noPhone, this);
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("QLabel { color: #757575; font-size: 12px; }"));
        column->addWidget(note);
    }
    // The selectors match the object name that addRow gives each row, so the two must change
    // together.
    setStyleSheet(QStringLiteral("QPushButton#sendStatusRow { text-align: right; padding: 8px; border: none; min-height: 52px; max-height: 56px;"
                                 " border-radius: 10px; background: transparent; }"
                                 "QPushButton#sendStatusRow:hover, QPushButton#sendStatusRow:focus { background: #F1F5F3; }"));
}

QPushButton* SendStatusSheet::addRow(const QString& icon, const QString& title, const QString& subtitle,
                                     const QColor& color)
{
    auto* row = new QPushButton(this);
    row->setObjectName(QStringLiteral("sendStatusRow"));
    // The button has no text of its own, only child labels, so its spoken name is put together
    // from the title and the subtitle.
    row->setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral("، ") + subtitle);
    row->setMinimumHeight(52);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(12);
    auto* badge = new QLabel(row);
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    // An alpha of 31 out of 255 makes the badge a tint of about 12% of the icon's colour.
    badge->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1, %2, %3, 31); border-radius: 20px; }")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
    badge->setPixmap(invoiceLineIcon(icon, color).pixmap(22, 22));
    // Lets the mouse pass through to the button, so the whole row acts as one target; the labels
    // below do the same.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new QLabel(title, row);
    QFont font = titleLabel->font();
    font.setWeight(QFont::DemiBold);
    titleLabel->setFont(font);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* sub = new QLabel(subtitle, row);
        sub->setTextFormat(Qt::PlainText);
        // A phone reads left to right, placed at the start of the row like the title.
        sub->setLayoutDirection(Qt::LeftToRight);
        // isRightToLeft() asks the sheet, not the label just forced left to right, so in a
        // right-to-left sheet the phone sits at the right edge.
        sub->setAlignment(Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        sub->setStyleSheet(QStringLiteral("QLabel { color: #757575; }"));
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(sub);
    }
    layout->addWidget(badge);
    layout->addLayout(texts, 1);
    m_rows->addWidget(row);
    return row;
}

void SendStatusSheet::openLink(const QUrl& link)
{
    // Copied before accept() so that no member is read once the sheet has closed. The guarded
    // pointer turns null if the host is destroyed in the meantime.
    const QPointer<QWidget> host = m_host;
    accept();
    runDetached(openExternalLink(host.data(), link, UrlLauncher::Mode::ExternalApplication, D::appNotOpened),
                "[SendStatusSheet] link");
}

void SendStatusSheet::copyText(const QString& notice)
{
    // Copied while the sheet is still open; the text stays on the clipboard even when the host is
    // gone and the notice is skipped.
    QGuiApplication::clipboard()->setText(m_info.text);
    const QPointer<QWidget> host = m_host;
    accept();
    if (host)
        showSnackMessage(host, notice);
}
