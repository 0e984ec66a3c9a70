#pragma once

#include "resources/resource_form.h"

#include <QDialog>

class QLabel;
class QToolButton;

// The create and edit dialog of the workspace panel: a title row with a close
// button, a divider, the fields as boxes 320 wide flowing in rows (at most 700
// wide) and the save button at the right; at most 740 wide. The submit
// callback closes it on success.
class ResourcePanelFormDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 740;

    ResourcePanelFormDialog(const QString& title, QList<FieldSpec> fields, const QJsonObject& initialValues,
                            FormRow row, FormSubmit onSubmit, QWidget* parent = nullptr);

    ResourceForm* form() const { return m_form; }
    QLabel* titleLabel() const { return m_title; }
    QToolButton* closeButton() const { return m_close; }

private:
    // Height for the content as it now stands, within the limits.
    void fitToContent();

    QLabel* m_title;
    QToolButton* m_close;
    ResourceForm* m_form;
    bool m_fitPending = false;
};
