#pragma once

#include "widgets/common/form_dialog_frame.h"
#include "core/state/app_container.h"
#include "core/state/notifier.h"

#include "widgets/common/busy_button.h"

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// Small pieces the stock, attribute and variant screens share.

// One input with its caption above and, below it, a grey helper line that a
// red error line replaces while the field has an error. The caption names the
// input for screen readers too.
class CaptionedField : public QWidget {
    Q_OBJECT
public:
    CaptionedField(const QString& caption, QWidget* input, const QString& helper = {}, QWidget* parent = nullptr);

    QWidget* input() const { return m_input; }
    QLabel* captionLabel() const { return m_caption; }
    QLabel* helperLabel() const { return m_helper; }
    QLabel* errorLabel() const { return m_error; }
    void setCaption(const QString& caption);
    void setHelper(const QString& helper);
    // Empty: no error.
    void setError(const QString& error);
    QString error() const;

private:
    QLabel* m_caption;
    QWidget* m_input;
    QLabel* m_helper;
    QLabel* m_error;
};

// A line edit with the look of the forms (rounded outline) and an accessible name.
QLineEdit* makeLineEdit(const QString& accessibleName, const QString& placeholder = {}, QWidget* parent = nullptr);

// The shared filled button with a turning ring while busy (BusyButton of widgets/),
// labelled `text` and disabled while busy.
BusyButton* makeBusyButton(const QString& text, QWidget* parent);
void setButtonBusy(BusyButton* button, bool busy);

// Calls `onChange` now and whenever the notifier behind `provider` changes,
// also after the provider is invalidated (the new notifier is followed), for
// as long as `context` lives.
template <typename T>
void followProvider(AppContainer& container, const Provider<T>& provider, QObject* context,
                    std::function<void(T&)> onChange)
{
    AppContainer* c = &container;
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto follow = [c, &provider, context, onChange, connection] {
        QObject::disconnect(*connection);
        T& notifier = c->read(provider);
        *connection = QObject::connect(&notifier, &Notifier::changed, context, [&notifier, onChange] { onChange(notifier); });
        onChange(notifier);
    };
    follow();
    QObject::connect(c, &AppContainer::invalidated, context, [follow, &provider](const void* which) {
        if (which == &provider)
            follow();
    });
}
