#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// Snack bars of one window: a one-line message floating at the bottom, shown
// for four seconds; a message asked for while another shows waits its turn.
class SnackHost : public QFrame {
    Q_OBJECT
public:
    static constexpr int defaultDurationMs = 4000;

    struct Snack {
        QString text;
        std::optional<QColor> background;   // none: the theme's default
        QString actionLabel;                // empty: no action
        std::function<void()> action;
    };

    // Overlays `window` (usually the application root) and follows its size.
    explicit SnackHost(QWidget* window);
    ~SnackHost() override;

    // The host that serves `widget`: the one in its window, else the main one.
    static SnackHost* of(const QWidget* widget);

    void show(Snack snack);

    bool isShowing() const { return m_current.has_value(); }
    QString currentText() const;
    std::optional<QColor> currentBackground() const;
    int pendingCount() const { return static_cast<int>(m_queue.size()); }
    int durationMs() const { return m_timer.interval(); }
    // Ends the snack now, as its timer would (tests drive time through this).
    void expireCurrent();
    // Runs the current snack's action and hides it.
    void triggerAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNext();
    void place();

    QPointer<QWidget> m_window;
    QLabel* m_label;
    QPushButton* m_action;
    QTimer m_timer;
    std::optional<Snack> m_current;
    std::deque<Snack> m_queue;
};
