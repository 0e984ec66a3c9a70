#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// Label and colour of an invoice's payment status, looked up in lower case;
// an unknown status is "نامشخص" in grey.
QString PaymentStatusLabel(const QString& status);
QColor PaymentStatusColor(const QString& status);

// The status of one invoice: its label, bold, in the status colour on a
// 15% tint of it, with rounded corners. The label is also its accessible name.
class PaymentStatusChip : public QWidget {
    Q_OBJECT
public:
    explicit PaymentStatusChip(const QString& status, QWidget* parent = nullptr);

    void setStatus(const QString& status);
    const QString& status() const { return m_status; }
    QString text() const { return PaymentStatusLabel(m_status); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    QString m_status;
};
