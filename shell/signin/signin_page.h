#pragma once

#include <QPointer>
#include <QWidget>

class AppLocalizations;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

// The frame of every sign-in page: the themed background, and centred on it a
// white card of at most 440 px that starts with the header band (logo,
// subtitle above title) and holds the page's own content; the whole column
// scrolls when the window is small. Captions come from the translation table
// of the interface language and follow it live.
class SigninPage : public QWidget {
    Q_OBJECT
public:
    explicit SigninPage(QWidget* parent = nullptr);

    QLabel* headerSubtitle() const { return m_subtitle; }
    QLabel* headerTitle() const { return m_title; }

protected:
    // The layout under the header band.
    QVBoxLayout* body() const { return m_body; }
    const AppLocalizations& translations() const;
    // Re-reads every caption of the page; called now and at every change of language.
    void followTranslations();
    virtual void retranslate() = 0;

    // A centred line of secondary text.
    QLabel* addNote(const QString& objectName);
    // A text button (links to the other sign-in pages).
    QPushButton* addLink(const QString& objectName, QLayout* into = nullptr);

    // The control that takes the keyboard focus when the page first shows,
    // so typing goes into it at once.
    void setFirstFocus(QWidget* widget) { m_firstFocus = widget; }
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> m_firstFocus;
    bool m_focusedOnce = false;
    QLabel* m_subtitle;
    QLabel* m_title;
    QVBoxLayout* m_body;
};
