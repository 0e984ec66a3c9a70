#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

// The start-up decision without the splash (route "/startup"): a progress
// indicator while the stored access token is read, then the workspace when
// there is one (its expiry is not tested), else the language choice when no
// language has been chosen on this computer yet, else the registration page
// in its first-start presentation.
// The chosen page takes the gate's place in the page stack. No screen of the
// program navigates here.
class StartupGate : public QWidget {
    Q_OBJECT
public:
    explicit StartupGate(QWidget* parent = nullptr);

private:
    QCoro::Task<void> decide();
};
