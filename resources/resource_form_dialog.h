#pragma once

#include "resources/resource_form.h"

#include <QDialog>

class QLabel;

// "افزودن " or "ویرایش " followed by the resource's title.
QString resourceFormTitle(bool editing, const QString& resourceTitle);

// The create and edit dialog of the full-screen list page: the title centred
// above one column of fields and a full-width save button; at most 550 wide
// and 600 high, the fields scrolling when they do not fit. It has no close
// button of its own (Escape closes it). The submit callback closes it on success.
class ResourceFormDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 550;
    static constexpr int kMaxHeight = 600;

    ResourceFormDialog(const QString& title, QList<FieldSpec> fields, const QJsonObject& initialValues, FormRow row,
                       FormSubmit onSubmit, QWidget* parent = nullptr);

    ResourceForm* form() const { return m_form; }
    QLabel* titleLabel() const { return m_title; }

private:
    // Height for the content as it now stands, within the limits.
    void fitToContent();

    QLabel* m_title;
    ResourceForm* m_form;
    bool m_fitPending = false;
};
