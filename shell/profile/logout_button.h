#pragma once

#include "widgets/common/busy_button.h"

// The outlined red sign-out button: a door icon and "خروج از حساب", or a
// turning ring and "در حال خروج..." while signing out.
class LogoutButton : public BusyButton {
    Q_OBJECT
public:
    explicit LogoutButton(QWidget* parent = nullptr);
};
