#pragma once

#include <QFrame>
#include <QIcon>
#include <QPointer>
#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;
class ThinProgressBar;

// The box around one input of a form: a white rounded outline that turns the
// primary colour while the input inside has focus and red while the field has
// an error. Optionally it carries a floating label on its top edge, a help
// button and an icon at its end, a thin progress line while its content
// loads, and it can act as one button (a date box).
class FieldBox : public QFrame {
    Q_OBJECT
public:
    explicit FieldBox(QWidget* parent = nullptr);

    // The input inside; the box takes ownership. Frameless inputs are meant
    // (the box's style sheet removes their own border).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Empty: no floating label.
    void setFloatingLabel(const QString& label);
    QString floatingLabel() const { return m_label; }
    // Non-empty: a help button inside the box's end that emits helpRequested.
    void setHelpVisible(bool visible);
    QToolButton* helpButton() const { return m_help; }
    void setEndIcon(const QIcon& icon);

    void setError(bool error);
    bool hasError() const { return m_error; }
    // Shows a thin progress line in place of the content.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The whole box acts as a button: a click, Space or Return emits clicked().
    void setClickable(bool clickable);

    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();
    void helpRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int labelBand() const;
    void updateMargins();
    // Texts start at the box's leading edge (the right in a right-to-left
    // layout) whatever script they are in, so that codes and numbers line
    // up with Persian texts.
    void alignContentToStart();
    bool focusInside() const;

    QHBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    QLabel* m_endIcon;
    QToolButton* m_help;
    ThinProgressBar* m_progress;
    QString m_label;
    bool m_error = false;
    bool m_busy = false;
    bool m_clickable = false;
    bool m_hovered = false;
};
