#pragma once

#include "money/money_form_kit.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class AppContainer;
class PageAppBar;
class QDialog;
class QVBoxLayout;

// What the full-screen pages around a form share (the sales invoice pages and
// the purchase pages): the page's column under its app bar, where its
// messages go, how it closes, and the send after the connectivity check.

// Where a page's messages go: the page stack that shows it (it outlives the
// page, so a message still shows when the page has closed meanwhile), else
// the page's window.
QPointer<QWidget> formPageSnackHost(QWidget* page);

// Closes `page` with `result` when it is the page on top of its navigator.
void closeFormPage(QWidget* page, bool result);

// Lays out `page` as a column: the app bar with `title` (set into `bar`), then
// whatever the caller adds.
QVBoxLayout* formPageColumn(QWidget* page, PageAppBar*& bar, const QString& title);

// Shows a dialog's form as the page's body, below the column's app bar:
// centred at the top of a scrolling area, under `above` when given (as wide
// as the form). The dialog's rejection (Escape) closes the page with no result.
void embedFormInPage(QWidget* page, QVBoxLayout* column, QDialog* form, QWidget* above = nullptr);

// Runs `send` after the connectivity check. Offline, the no-internet notice
// runs it once the connection is back, and the task ends only when that send
// has ended (passing its failure on), so the form stays busy meanwhile and a
// second press sends nothing.
QCoro::Task<void> sendWhenConnected(QPointer<QWidget> page, std::function<QCoro::Task<void>()> send);

// A payment page's send: awaits `send`. A failure is told in red with "خطا در
// ثبت پرداخت" and the server's message and passed on (the form stays open
// with its entries); a success fetches the figures of `moved` again, says
// "پرداخت با موفقیت ثبت شد" in green and closes the page with true.
QCoro::Task<void> sendPagePayment(QPointer<QWidget> page, AppContainer* container,
                                  std::function<QCoro::Task<void>()> send, MoneyPlaces moved);
