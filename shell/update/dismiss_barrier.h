#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;

// The dimmed layer over a window while one of its dialogs is open: it takes
// every click on the window and closes the dialog with a click outside it,
// as a tap on the shade of a dismissible dialog does; Esc in the window closes
// it too. It goes away with the dialog.
class DismissBarrier : public QWidget {
    Q_OBJECT
public:
    // Covers the window of `dialog`'s parent; the dialog is shown without
    // window modality (the barrier stands in for it).
    static DismissBarrier* attach(QDialog* dialog);
    ~DismissBarrier() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DismissBarrier(QDialog* dialog, QWidget* window);

    QPointer<QDialog> m_dialog;
    QPointer<QWidget> m_previousFocus;   // gets the focus back when the dialog goes
};
