/*
 * Wraps a page-style ResourceForm in a dialog that is widened once to its maximum and whose height
 * then follows the form. The constructor fits the height once; later each contentChanged from the
 * form queues a fit for the next event loop turn, and m_fitPending folds a burst of such signals
 * into one pass.
 */
#include "resources/resource_form_dialog.h"

#include "widgets/common/dialog_keyboard.h"

#include "resources/engine_texts.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

QString resourceFormTitle(bool editing, const QString& resourceTitle)
{
    return (editing ? EngineTexts::editPrefix : EngineTexts::addPrefix) + resourceTitle;
}

ResourceFormDialog::ResourceFormDialog(const QString& title, QList<FieldSpec> fields, const QJsonObject& initialValues,
                                       FormRow row, FormSubmit onSubmit, QWidget* parent)
    : QDialog(parent)
    , m_title(new QLabel(title, this))
    , m_form(new ResourceForm(FormPresentation::page, std::move(fields), initialValues, std::move(row),
                              std::move(onSubmit), this))
{
    setWindowTitle(title);
    setMaximumSize(kMaxWidth, kMaxHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    m_title->setObjectName(QStringLiteral("formTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);
    layout->addWidget(m_form, 1);

    resize(kMaxWidth, height());
    fitToContent();
    keepFormKeyboard(this);
    connect(m_form, &ResourceForm::contentChanged, this, [this] {
        if (m_fitPending)
            return;
        m_fitPending = true;
        QTimer::singleShot(0, this, &ResourceFormDialog::fitToContent);
    });
}

void ResourceFormDialog::fitToContent()
{
    m_fitPending = false;
    // Activating the layout first lets sizeHint account for what the form has just changed. The
    // smallest limit wins: a hint of 900 is cut to 600, and a screen with 620 available lowers
    // that to 580.
    layout()->activate();
    int height = qMin(sizeHint().height(), kMaxHeight);
    if (const QScreen* screen = this->screen())
        height = qMin(height, screen->availableGeometry().height() - 40);
    if (height != this->height())
        resize(width(), height);
}
