#pragma once

#include <QPushButton>
#include <QVariantAnimation>

// The outlined red sign-out button: a door icon and "خروج از حساب", or a
// turning ring and "در حال خروج..." while signing out.
class LogoutButton : public QPushButton {
    Q_OBJECT
public:
    explicit LogoutButton(QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    void updateLook();

    bool m_busy = false;
    qreal m_turn = 0;
    QVariantAnimation m_spin;
};
