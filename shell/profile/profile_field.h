#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

// One business detail of the profile pages: the caption above the field and
// the field's check message under it. The text follows the interface's
// direction (names and lines of business are written in Persian).
class ProfileField : public QWidget {
    Q_OBJECT
public:
    explicit ProfileField(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QLabel* captionLabel() const { return m_caption; }
    QLabel* errorLabel() const { return m_error; }

    QString text() const;
    void setText(const QString& text);
    void setCaption(const QString& caption);
    // Shows the message under the field and marks the field; none hides it.
    void setError(const std::optional<QString>& message);
    std::optional<QString> error() const;

private:
    QLabel* m_caption;
    QLineEdit* m_edit;
    QLabel* m_error;
};
