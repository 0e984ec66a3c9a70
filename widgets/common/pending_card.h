#pragma once

#include <QWidget>

class QLabel;

// What a screen that is not built yet shows: a card with the screen's title,
// the record it was opened for (its name and one detail line, each hidden when
// empty) and a line saying that this part of the program is being prepared.
// Record texts are shown as plain text.
class PendingCard : public QWidget {
    Q_OBJECT
public:
    PendingCard(const QString& title, const QString& name, const QString& detail, const QString& pendingText,
                QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* detailLabel() const { return m_detail; }

private:
    QLabel* m_name;
    QLabel* m_detail;
};
