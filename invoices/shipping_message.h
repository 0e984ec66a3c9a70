#pragma once

#include "sales/shipping_records.h"
#include "widgets/common/bottom_sheet.h"

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QPushButton;
class QVBoxLayout;

// The phone number in the international form messenger links want: only
// ASCII digits and "+" are kept; a leading "+" or "00" is dropped, a leading
// "0" becomes "98". None for no phone or nothing left.
std::optional<QString> MessagingPhoneNumber(const std::optional<QString>& phone);
// A link component: UTF-8, every byte but ASCII letters, digits and
// - _ . ! ~ * ' ( ) as %XX (upper case); `keep` lists further ASCII marks left as they are.
QByteArray percentEncodedComponent(const QString& text, const QByteArray& keep = {});

// The links of the message: "sms:" + phone + "?body=" + text; the WhatsApp
// chat of the messaging number (none without one); the Telegram share link
// with the tracking link as "url" and the text, or the text alone as "url".
QUrl shippingSmsLink(const ShippingShareInfo& info);
std::optional<QUrl> shippingWhatsAppLink(const ShippingShareInfo& info);
QUrl shippingTelegramLink(const ShippingShareInfo& info);

// The sheet that hands the message to the customer: SMS (with a phone),
// WhatsApp (with a messaging number), Telegram, other applications (on a
// desktop: the text goes to the clipboard and a snack bar says so) and
// copying the text. Every row closes the sheet; what follows is told on
// `host`, the screen under it.
class SendStatusSheet : public BottomSheet {
    Q_OBJECT
public:
    SendStatusSheet(ShippingShareInfo info, QWidget* host, QWidget* parent = nullptr);

    QPushButton* smsRow() const { return m_sms; }
    QPushButton* whatsAppRow() const { return m_whatsApp; }
    QPushButton* telegramRow() const { return m_telegram; }
    QPushButton* otherAppsRow() const { return m_otherApps; }
    QPushButton* copyRow() const { return m_copy; }

private:
    QPushButton* addRow(const QString& icon, const QString& title, const QString& subtitle, const QColor& color);
    void openLink(const QUrl& link);
    void copyText(const QString& notice);

    ShippingShareInfo m_info;
    QPointer<QWidget> m_host;
    QPushButton* m_sms = nullptr;
    QPushButton* m_whatsApp = nullptr;
    QPushButton* m_telegram = nullptr;
    QPushButton* m_otherApps = nullptr;
    QPushButton* m_copy = nullptr;
    QVBoxLayout* m_rows = nullptr;
};
