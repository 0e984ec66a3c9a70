#pragma once

#include <QWidget>

class QVBoxLayout;
class LanguageNotifier;

// First-start choice of the interface language: three cards (فارسی, العربية,
// English). Choosing one stores it, switches the interface and opens the
// registration page; when a language has already been chosen the page gives
// way to the registration page at once.
class LanguageChoiceScreen : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        QString name;
        QString code;
        QString flag;
    };
    static const QList<Choice>& choices();

    explicit LanguageChoiceScreen(QWidget* parent = nullptr);

    void choose(const QString& code);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The first card ("فارسی") takes the focus the first time the page
    // shows, so Enter chooses it and the arrows and Tab move on from it.
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void leaveForRegistration();

    LanguageNotifier* m_language;
    QWidget* m_content;
    QWidget* m_list;
    QList<QWidget*> m_cards;
    bool m_leaving = false;
    bool m_focusedOnce = false;
};
