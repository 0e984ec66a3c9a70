#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

// One input of a sign-in page: an optional caption, the input row (always
// laid out left to right, with an optional "+98"-style prefix) and an error
// line under it.
class SigninField : public QWidget {
    Q_OBJECT
public:
    enum class Prefix {
        none,
        box,      // a separate box to the left of the field
        inline_,  // prefix text inside the field, before what is typed
    };

    explicit SigninField(Prefix prefix = Prefix::none, const QString& prefixText = {}, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QLabel* prefixLabel() const { return m_prefix; }
    QString prefixText() const { return m_prefixText; }
    QLabel* errorLabel() const { return m_error; }

    void setCaption(const QString& caption);
    void setHint(const QString& hint);
    // Shows the message under the field and marks the field; none hides it.
    void setError(const std::optional<QString>& message);
    std::optional<QString> error() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_caption;
    QLineEdit* m_edit;
    QLabel* m_prefix = nullptr;
    QLabel* m_error;
    QString m_prefixText;
};
