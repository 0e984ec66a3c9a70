#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWidget>

#include "resources/loading_suggestion_picker.h"

#include <functional>
#include <optional>


// A customer the picker offers: id and name.
struct CustomerChoice {
    QString id;
    QString name;
    bool operator==(const CustomerChoice&) const = default;
};

// The customers of an answer to GET "/customer": the body when it is a list,
// else its "data" (absent: none). An entry without text "_id" and "name"
// fails the whole read.
QList<CustomerChoice> readCustomerChoices(const QJsonValue& body);
// The choices offered for `text`: the first five when it is exactly empty,
// else every one whose lower-cased name contains the lower-cased text (not
// trimmed), in the server's order.
QList<int> matchCustomerChoices(const QList<CustomerChoice>& choices, const QString& text);

namespace CustomerPickerTexts {
inline const QString customerLabel = QStringLiteral("مشتری");
inline const QString supplierLabel = QStringLiteral("تأمین‌کننده");
inline const QString loadFailed = QStringLiteral("دریافت لیست مشتریان ناموفق بود");
} // namespace CustomerPickerTexts

// The searchable customer (or supplier) field of the invoice editors. It
// loads the customers itself, offers them while the user types, and calls
// the callback each time the chosen customer changes: a picked option, a
// typed text equal to a name, a text that stops matching, the clear button
// (the last two with none and none).
class CustomerPicker : public LoadingSuggestionPicker {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(std::optional<QString> id, std::optional<QString> name)>;

    CustomerPicker(const QString& label, std::optional<QString> initialCustomerId, ChangeCallback onChange,
                   QWidget* parent = nullptr);

    const std::optional<QString>& chosenId() const { return m_chosenId; }
    const QList<CustomerChoice>& choices() const { return m_choices; }

    void pick(int row);

protected:
    QString listPath() const override;
    void readChoices(const QJsonValue& body) override;
    void choicesLoaded() override;

private:
    void offer(const QString& text);
    void edited(const QString& text);
    void apply(const std::optional<QString>& id, const std::optional<QString>& name);

    ChangeCallback m_onChange;
    std::optional<QString> m_initialId;
    std::optional<QString> m_chosenId;
    QList<CustomerChoice> m_choices;
    QList<int> m_offered;
    bool m_fieldShown = false;
};
