#pragma once

#include <QLabel>

class AppContainer;

// A small line shown where the overdue list would be when it could not be
// fetched ("فهرست سررسیدهای گذشته دریافت نشد"); hidden otherwise.
class OverdueNotice : public QLabel {
    Q_OBJECT
public:
    explicit OverdueNotice(AppContainer& container, QWidget* parent = nullptr);
};
