#pragma once

#include <QWidget>

#include <functional>

class AppVersionNotifier;
class QFrame;
class QLabel;
class QPushButton;

// The announcement of a newer version: a card with an icon, the title over
// the subtitle and the filled "مشاهده" button that runs the callback, set in
// from the edges of the panel it is placed on. It
// reads `appVersionProvider` (which starts the update check on its first
// read) and shows itself only while the check's answer says that a newer
// version exists; otherwise (running, failed, up to date) it stays hidden and
// takes no room.
class UpdateBanner : public QWidget {
    Q_OBJECT
public:
    // The dashboard's banner: "به‌روزرسانی جدید زورول", "برای دیدن تغییرات
    // نسخه کلیک کنید", and "مشاهده" opens UpdateDialog (a click outside closes it).
    explicit UpdateBanner(QWidget* parent = nullptr);
    UpdateBanner(const QString& title, const QString& subtitle, std::function<void()> onView,
                 QWidget* parent = nullptr);

    QFrame* card() const { return m_card; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QPushButton* viewButton() const { return m_view; }

protected:
    bool event(QEvent* event) override;

private:
    void render();

    AppVersionNotifier* m_notifier;
    std::function<void()> m_onView;
    QFrame* m_card;
    QLabel* m_title;
    QLabel* m_subtitle;
    QPushButton* m_view;
};
