#pragma once

#include "cheques/cheque_record.h"
#include "core/net/idempotent_send.h"
#include "resources/resource_definition.h"

#include <QDialog>
#include <QPointer>

#include <memory>

#include <QCoro/QCoroTask>

class AppContainer;
class QComboBox;
class QPushButton;

// The two actions of a pending cheque, the same on the page and in the panel.
// After a success every cheque list is fetched again, the reminders are
// rebuilt (a cleared or cancelled cheque must not remind any more) and a snack
// bar says so; a failure shows the server's message (else a fixed text) in a
// red snack bar.

// "تغییر وضعیت": the status dialog, awaited until it closes.
QCoro::Task<void> changeChequeStatus(const RowActionContext& context, const ChequeRecord& cheque);
// "لغو چک": the question, then (on "لغو چک") the cancel request.
QCoro::Task<void> cancelCheque(const RowActionContext& context, const ChequeRecord& cheque);

// What follows a successful change: every cheque list fetched again and the
// reminders rebuilt.
void afterChequeChange(AppContainer& container);

// "تغییر وضعیت چک": one drop-down "وضعیت جدید" (empty at first) with "پاس شده"
// and "برگشت خورده", "انصراف" and "ثبت". "ثبت" without a choice does nothing;
// with one it sends PATCH "/checkbank/<id>/status" {"status": choice} once
// (presses while it runs are ignored); the dialog closes accepted on success
// and stays open with its choice on failure.
class ChequeStatusDialog : public QDialog {
    Q_OBJECT
public:
    ChequeStatusDialog(AppContainer& container, ChequeRecord cheque, QWidget* listView, QWidget* parent);

    QComboBox* statusBox() const { return m_status; }
    QPushButton* submitButton() const { return m_submit; }
    bool isSending() const { return m_sending; }

private:
    QCoro::Task<void> submit();

    AppContainer& m_container;
    ChequeRecord m_cheque;
    QPointer<QWidget> m_listView;
    QComboBox* m_status;
    QPushButton* m_submit;
    bool m_sending = false;
    // The key of this dialog's press, kept for the next press while the
    // outcome of the last one is unknown.
    std::shared_ptr<PressKey> m_press = std::make_shared<PressKey>();
};

// "لغو چک": the question with the cheque's number, price and due date and the
// warning; accepted on "لغو چک".
QDialog* makeChequeCancelDialog(QWidget* parent, const ChequeRecord& cheque);
