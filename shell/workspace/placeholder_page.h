#pragma once

#include <QVariant>
#include <QWidget>

class QLabel;
class QToolButton;

// The page of a section whose own screen has not been built yet: its title and
// a short line saying that the section is being prepared. Full-screen pages
// have an app bar (with a back arrow when they can go back) and, where their
// section has one, the bottom bar of full-screen pages; workspace panels have
// a header. Pages opened with a record keep it (`argument`).
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString preparingText = QStringLiteral("این بخش در حال آماده‌سازی است.");

    enum class Kind { Screen, Panel };
    enum class BottomBar {
        None,
        MainMenu,       // handled by MainMenuNavigation
        BottomNavTab,   // handled by openBottomNavTab
    };

    PlaceholderPage(const QString& title, Kind kind, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    Kind kind() const { return m_kind; }
    BottomBar bottomBar() const { return m_bottomBar; }
    QVariant argument() const { return m_argument; }

    // The record the page was opened with (its name shows under the title).
    void setArgument(const QVariant& argument);
    // Adds the bottom bar once; later calls do nothing.
    void setBottomBar(BottomBar bar);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateBackButton();

    QString m_title;
    Kind m_kind;
    BottomBar m_bottomBar = BottomBar::None;
    QVariant m_argument;
    QToolButton* m_back = nullptr;
    QLabel* m_detail = nullptr;
};
