#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The top bar of the full-screen profile, support and version pages: the
// page's title and, when the page can go back, a back arrow that closes it.
class PageAppBar : public QWidget {
    Q_OBJECT
public:
    enum class TitlePlacement { Start, Centre };

    explicit PageAppBar(TitlePlacement placement = TitlePlacement::Start, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QLabel* titleLabel() const { return m_title; }
    QToolButton* backButton() const { return m_back; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateBackButton();

    QToolButton* m_back;
    QLabel* m_title;
};

// A full-screen page around a screen's content: the app bar with the back
// arrow and `title`, `content` (re-parented into the page) below.
class PageFrame : public QWidget {
    Q_OBJECT
public:
    PageFrame(const QString& title, QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }

private:
    QWidget* m_content;
};
