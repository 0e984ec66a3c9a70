#pragma once

#include <QWidget>

class QLabel;

// The page of a route name that is not in the table.
class RouteNotFoundPage : public QWidget {
    Q_OBJECT
public:
    static QString textFor(const QString& name);

    explicit RouteNotFoundPage(const QString& name, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* m_label;
};
