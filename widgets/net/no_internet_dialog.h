#pragma once

#include "platform/connectivity.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QPushButton;

// The modal notice shown while the computer has no network connection. Only a
// returning connection closes it: by itself when the monitor reports one, or
// by "تلاش مجدد" once the monitor says it is back. Then it runs the caller's
// retry callback once. Neither Esc nor the window's close button closes it.
class NoInternetDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("مشکل اتصال!");
    static inline const QString messageText =
        QStringLiteral("اتصال به اینترنت برقرار نیست. لطفاً اتصال خود را بررسی کنید.");
    static inline const QString retryText = QStringLiteral("تلاش مجدد");

    NoInternetDialog(Connectivity* monitor, std::function<void()> onRetry, QWidget* parent = nullptr);
    ~NoInternetDialog() override;

    QPushButton* retryButton() const { return m_retry; }
    bool isSubscribed() const { return bool(m_subscription); }

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onConnectivityChanged(const Connectivity::Kinds& kinds);
    void retryPressed();
    // Closes the dialog (first caller only) and runs the retry callback.
    void finish();

    QPointer<Connectivity> m_monitor;
    std::function<void()> m_onRetry;
    QPushButton* m_retry = nullptr;
    QMetaObject::Connection m_subscription;
    bool m_finished = false;
};
