/*
 * Wraps any content widget in a dialog with a title row, sized and centred from the parent's
 * window. The size is computed once, in the constructor, so later changes of that window do not
 * alter it.
 */
#include "products/product_large_dialog.h"

#include "widgets/theme/theme.h"
#include "products/product_texts.h"
#include "resources/engine_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QSize ProductLargeDialog::sizeFor(const QSize& windowSize)
{
    // A window 800 wide gives 800 - 48 = 752; from 1008 upwards the width stays 960. The height
    // follows the same rule with its own limit.
    const int width = windowSize.width() < kWidth + 2 * kInset ? windowSize.width() - 2 * kInset : kWidth;
    const int height = windowSize.height() < kHeight + 2 * kInset ? windowSize.height() - 2 * kInset : kHeight;
    // A window under 49 would give zero or less, so each side is held at 1 or more.
    return {qMax(width, 1), qMax(height, 1)};
}

ProductLargeDialog::ProductLargeDialog(const QString& title, QWidget* content, QWidget* parent)
    : QDialog(parent)
    , m_content(content)
    , m_close(new QToolButton(this))
{
    const auto& c = Theme::colors();
    setWindowTitle(title);
    setObjectName(QStringLiteral("productLargeDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("productLargeDialogHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 10, 12, 10);
    auto* heading = new QLabel(title, header);
    heading->setTextFormat(Qt::PlainText);
    heading->setObjectName(QStringLiteral("productLargeDialogTitle"));
    m_close->setIcon(engineIcon(QStringLiteral("close"), c.onSurfaceVariant));
    m_close->setIconSize(QSize(20, 20));
    m_close->setToolTip(ProductTexts::close);
    m_close->setAccessibleName(ProductTexts::close);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    // Closing by the button goes through reject(), so finished() is emitted and listeners on it
    // run.
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(heading, 1);
    row->addWidget(m_close);
    layout->addWidget(header);

    // From here the dialog owns the content and deletes it along with itself.
    content->setParent(this);
    layout->addWidget(content, 1);

    // Without a parent the assumed window is just large enough for the full 960 × 720, and the
    // position is left to the system.
    QWidget* window = parent ? parent->window() : nullptr;
    const QSize size = sizeFor(window ? window->size() : QSize(kWidth + 2 * kInset, kHeight + 2 * kInset));
    resize(size);
    if (window)
        move(window->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
}
