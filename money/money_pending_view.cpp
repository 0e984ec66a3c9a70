/*
 * Builds the placeholder card by handing the caller's texts and a fixed pending line to
 * PendingCard, and wraps that card in a dialog above a centred close button. The dialog owns both
 * widgets through Qt parenting.
 */
#include "money/money_pending_view.h"

#include "money/money_texts.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MoneyPendingView::MoneyPendingView(const QString& title, const QString& name, const QString& detail, QWidget* parent)
    : PendingCard(title, name, detail, MoneyTexts::pendingLine, parent)
{
}

MoneyPendingDialog::MoneyPendingDialog(const QString& title, const QString& name, const QString& detail,
                                       QWidget* parent)
    : QDialog(parent)
    , m_view(new MoneyPendingView(title, name, detail, this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("moneyPendingDialog"));
    Theme::setLook(this, QStringLiteral("page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 20);
    layout->addWidget(m_view);
    auto* close = new QPushButton(MoneyTexts::close, this);
    close->setObjectName(QStringLiteral("moneyPendingClose"));
    close->setAccessibleName(MoneyTexts::close);
    close->setCursor(Qt::PointingHandCursor);
    close->setMinimumWidth(120);
    // Makes Return activate the button, so the keyboard can dismiss the dialog.
    close->setDefault(true);
    // Ends with the same rejected result as Esc, so callers have one outcome to handle.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

