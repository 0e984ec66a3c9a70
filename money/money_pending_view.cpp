#include "money/money_pending_view.h"

#include "money/money_texts.h"
#include "widgets/common/line_icons.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* plainLabel(const QString& text, const char* name, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

} // namespace

MoneyPendingView::MoneyPendingView(const QString& title, const QString& name, const QString& detail, QWidget* parent)
    : QWidget(parent)
{
    const auto& c = Theme::colors();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch();

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("moneyPendingCard"));
    applyCardDecoration(card);
    card->setMinimumWidth(340);
    card->setMaximumWidth(480);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(36, 30, 36, 30);
    layout->setSpacing(8);

    auto* badge = new QLabel(card);
    badge->setFixedSize(64, 64);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 32px;").arg(c.primaryContainer.name()));
    badge->setPixmap(lineIconPixmap(LineIcon::Preparing, 30, {c.primary}));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(4);

    layout->addWidget(plainLabel(title, "moneyPendingTitle",
                                 QStringLiteral("font-size: 14pt; font-weight: 700; color: %1;").arg(c.onSurface.name()),
                                 card));
    m_name = plainLabel(name, "moneyPendingName",
                        QStringLiteral("font-size: 11.5pt; font-weight: 600; color: %1;").arg(c.primary.name()), card);
    layout->addWidget(m_name);
    m_detail = plainLabel(detail, "moneyPendingDetail",
                          QStringLiteral("font-size: 10.5pt; color: %1;").arg(c.onSurface.name()), card);
    m_detail->setVisible(!detail.isEmpty());
    layout->addWidget(m_detail);
    layout->addWidget(plainLabel(MoneyTexts::pendingLine, "moneyPendingText",
                                 QStringLiteral("font-size: 10pt; color: %1; padding-top: 6px;")
                                     .arg(c.onSurfaceVariant.name()),
                                 card));

    outer->addWidget(card, 0, Qt::AlignVCenter);
    outer->addStretch();
}

MoneyPendingDialog::MoneyPendingDialog(const QString& title, const QString& name, const QString& detail,
                                       QWidget* parent)
    : QDialog(parent)
    , m_view(new MoneyPendingView(title, name, detail, this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("moneyPendingDialog"));
    setStyleSheet(QStringLiteral("#moneyPendingDialog { background: %1; }").arg(Theme::colors().surface.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 20);
    layout->addWidget(m_view);
    auto* close = new QPushButton(MoneyTexts::close, this);
    close->setObjectName(QStringLiteral("moneyPendingClose"));
    close->setAccessibleName(MoneyTexts::close);
    close->setCursor(Qt::PointingHandCursor);
    close->setMinimumWidth(120);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

