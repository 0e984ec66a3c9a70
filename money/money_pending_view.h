#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include "widgets/common/pending_card.h"

class QLabel;

// What the money screens that are not built yet (receive, pay, withdraw,
// transfer, deposit, customer history) show: a card with the screen's title,
// the record's name, its balance line and a line that this part is being
// prepared.
class MoneyPendingView : public PendingCard {
    Q_OBJECT
public:
    MoneyPendingView(const QString& title, const QString& name, const QString& detail, QWidget* parent = nullptr);
};

// The view in a dialog with "بستن", which closes it without a result (rejected):
// nothing was done, so the list that opened it changes nothing.
class MoneyPendingDialog : public QDialog {
    Q_OBJECT
public:
    MoneyPendingDialog(const QString& title, const QString& name, const QString& detail, QWidget* parent = nullptr);

    MoneyPendingView* view() const { return m_view; }

private:
    MoneyPendingView* m_view;
};

