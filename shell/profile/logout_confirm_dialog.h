#pragma once

#include <QDialog>

class QPushButton;

// The question before signing out: "انصراف" closes it with false (rejected),
// the red "خروج" with true (accepted). Closing it any other way is no answer.
class LogoutConfirmDialog : public QDialog {
    Q_OBJECT
public:
    explicit LogoutConfirmDialog(QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};
