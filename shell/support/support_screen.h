#pragma once

#include <QList>
#include <QWidget>

class PageAppBar;
class SupportContactCard;

// "/support": four ways to reach the vendor's support team (WhatsApp,
// Telegram, Bale, a phone call), each a card that opens its link in another
// application through `openExternalLink`.
class SupportScreen : public QWidget {
    Q_OBJECT
public:
    explicit SupportScreen(QWidget* parent = nullptr);

    const QList<SupportContactCard*>& cards() const { return m_cards; }

private:
    PageAppBar* m_appBar;
    QList<SupportContactCard*> m_cards;
};
