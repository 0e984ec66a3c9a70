/*
 * Builds the label's text from the unknown route name once, in the constructor; text() reads it
 * back from the label, which is the only place it is kept.
 */
#include "widgets/nav/route_not_found_page.h"

#include <QLabel>
#include <QVBoxLayout>

QString RouteNotFoundPage::textFor(const QString& name)
{
    return QStringLiteral("مسیر یافت نشد: ") + name;
}

RouteNotFoundPage::RouteNotFoundPage(const QString& name, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(textFor(name), this))
{
    auto* layout = new QVBoxLayout(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setObjectName(QStringLiteral("routeNotFoundText"));
    layout->addWidget(m_label);
}

QString RouteNotFoundPage::text() const
{
    return m_label->text();
}
