/*
 * Builds the common parts of the variant dialogs: the frame, the hint for a shop without
 * attributes, amount fields, notes and the loading block. The opener hands the frame a callback,
 * and a click on the hint's button reaches it through openAttributes(), which closes the dialog
 * first. The free functions return widgets for the caller to place in a layout.
 */
#include "products/variant_dialog_frame.h"

#include "products/catalog_icons.h"
#include "products/stock_texts.h"
#include "products/stock_widgets.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/progress_ring.h"
#include "widgets/input/amount_input_formatter.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

VariantDialogFrame::VariantDialogFrame(AppContainer& container, const QString& title, const QString& actionLabel,
                                       QWidget* parent)
    : FormDialogFrame(title, actionLabel, parent), m_container(container)
{
    setObjectName(QStringLiteral("variantDialog"));
    actionButton()->setObjectName(QStringLiteral("variantDialogAction"));
}

void VariantDialogFrame::openAttributes()
{
    // Copied to a local so that the call after reject() does not depend on the dialog still being
    // alive.
    std::function<void()> open = m_openAttributes;
    reject();
    if (open)
        open();
}

QWidget* makeNoAttributesHint(VariantDialogFrame* dialog)
{
    // Made without a parent; the layout the caller adds it to takes ownership.
    auto* hint = new QWidget;
    hint->setObjectName(QStringLiteral("noAttributesHint"));
    auto* layout = new QVBoxLayout(hint);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(12);
    auto* text = new QLabel(StockTexts::noAttributesHint, hint);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    Theme::setLook(text, QStringLiteral("muted"));
    layout->addWidget(text);
    auto* button = new QPushButton(catalogIcon(CatalogIcon::Attributes), StockTexts::manageAttributes, hint);
    button->setObjectName(QStringLiteral("manageAttributesButton"));
    button->setProperty("variant", QStringLiteral("outlined"));
    // Push buttons in a QDialog are auto-default, so Enter in a text field could otherwise press
    // this one.
    button->setAutoDefault(false);
    layout->addWidget(button, 0, Qt::AlignCenter);
    QPointer<VariantDialogFrame> frame(dialog);
    QObject::connect(button, &QPushButton::clicked, hint, [frame] {
        if (frame)
            frame->openAttributes();
    });
    return hint;
}

QLineEdit* makeAmountField(const QString& name)
{
    QLineEdit* edit = makeLineEdit(name);
    // The fixed direction also keeps AlignRight on the right, as Qt mirrors it under a
    // right-to-left layout.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignRight);
    // Only a hint to on-screen keyboards; typed and pasted text is left to the formatter.
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    AmountInputFormatter::attach(edit);
    return edit;
}

QLabel* variantNote(const QString& text, const QString& look, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    Theme::setLook(note, look);
    return note;
}

QWidget* variantLoadingBlock(QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->addWidget(new ProgressRing(32, block), 0, Qt::AlignCenter);
    return block;
}
