#pragma once

#include "widgets/common/form_dialog_frame.h"

#include <functional>

class AppContainer;
class QLabel;
class QLineEdit;

// The frame of the variant dialogs (FormDialogFrame): the container they
// work in, and where the "no attributes" hint sends the user.
class VariantDialogFrame : public FormDialogFrame {
    Q_OBJECT
public:
    VariantDialogFrame(AppContainer& container, const QString& title, const QString& actionLabel,
                       QWidget* parent = nullptr);

    // Where NoAttributesHint sends the user (the attributes page); set by the opener.
    void setOpenAttributes(std::function<void()> open) { m_openAttributes = std::move(open); }
    void openAttributes();

protected:
    AppContainer& m_container;

private:
    std::function<void()> m_openAttributes;
};
// "ابتدا باید حداقل یک ویژگی ... تعریف کنید." with the button "مدیریت ویژگی‌ها",
// which closes the dialog and opens the attributes page.
QWidget* makeNoAttributesHint(VariantDialogFrame* dialog);

// A number field of the variant dialogs: whole amounts grouped by thousands,
// Persian and Arabic-Indic digits read as ASCII, at most 12 digits.
QLineEdit* makeAmountField(const QString& name);

// A small note of the variant dialogs; `look` is "note", "errorNote" or "warningNote".
QLabel* variantNote(const QString& text, const QString& look, QWidget* parent);
// A turning ring with room above and below, while the dialog's data loads.
QWidget* variantLoadingBlock(QWidget* parent);
