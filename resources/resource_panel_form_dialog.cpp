/*
 * Builds a form dialog whose height follows its content. The constructor stacks a title row, a
 * divider and the ResourceForm, then sizes the window once; after that each contentChanged from
 * the form leads to a deferred fitToContent. Saving is left to the submit callback handed to the
 * form, while the close button rejects the dialog.
 */
#include "resources/resource_panel_form_dialog.h"

#include "widgets/common/dialog_keyboard.h"

#include "widgets/theme/theme.h"
#include "resources/engine_icons.h"
#include "resources/engine_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

ResourcePanelFormDialog::ResourcePanelFormDialog(const QString& title, QList<FieldSpec> fields,
                                                 const QJsonObject& initialValues, FormRow row, FormSubmit onSubmit,
                                                 QWidget* parent)
    : QDialog(parent)
    , m_title(new QLabel(title, this))
    , m_close(new QToolButton(this))
    , m_form(new ResourceForm(FormPresentation::panel, std::move(fields), initialValues, std::move(row),
                              std::move(onSubmit), this))
{
    setWindowTitle(title);
    setMaximumWidth(kMaxWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 18);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    m_title->setObjectName(QStringLiteral("formTitle"));
    // Keeps markup characters in a title visible as text instead of being rendered.
    m_title->setTextFormat(Qt::PlainText);
    m_close->setIcon(engineIcon(QStringLiteral("close"), Theme::colors().onSurfaceVariant));
    m_close->setIconSize(QSize(20, 20));
    m_close->setToolTip(EngineTexts::closeTooltip);
    m_close->setAccessibleName(EngineTexts::closeTooltip);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(m_close);
    layout->addLayout(header);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setObjectName(QStringLiteral("panelFormDivider"));
    layout->addWidget(divider);
    layout->addWidget(m_form, 1);

    // The width is set first because fitToContent keeps the current width and changes only the
    // height.
    resize(kMaxWidth, height());
    fitToContent();
    keepFormKeyboard(this);
    connect(m_form, &ResourceForm::contentChanged, this, [this] {
        // Several changes in one pass of the event loop share one fit: three signals in a row
        // start one timer.
        if (m_fitPending)
            return;
        m_fitPending = true;
        QTimer::singleShot(0, this, &ResourcePanelFormDialog::fitToContent);
    });
}

void ResourcePanelFormDialog::fitToContent()
{
    // Cleared first, so a change signalled during the fit can schedule another.
    m_fitPending = false;
    // Applies pending layout changes now, so that sizeHint reflects the current fields.
    layout()->activate();
    int height = sizeHint().height();
    if (const QScreen* screen = this->screen())
        height = qMin(height, screen->availableGeometry().height() - 40);
    if (height != this->height())
        resize(width(), height);
}
