#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWidget>

#include "resources/loading_suggestion_picker.h"

#include <functional>


// One product the picker can suggest: its id, name (and the name in lower
// case, for matching), sell price and the whole JSON object as the server
// sent it.
struct ProductSuggestion {
    QString id;
    QString name;
    QString foldedName;
    double sellPrice = 0;
    QJsonObject json;
};

// The products of an answer to GET "/product": the body itself when it is a
// list, else its "data" (absent means none). A product without text "_id" or
// "name", or an entry that is not an object, fails the whole read
// (JsonFormatError).
QList<ProductSuggestion> readProductSuggestions(const QJsonValue& body);

// The suggestions for `text`, as indexes into `products`: the first five
// when the text is exactly empty, else every product whose lower-cased name
// contains the lower-cased text (not trimmed), in the server's order.
QList<int> matchProductSuggestions(const QList<ProductSuggestion>& products, const QString& text);

namespace ProductPickerTexts {
inline const QString label = QStringLiteral("محصول");
inline const QString loadFailed = QStringLiteral("دریافت لیست محصولات ناموفق بود");
} // namespace ProductPickerTexts

// The product field of an invoice line: loads the products once (GET
// "/product") and suggests them by name while the user types. Picking one
// passes its JSON object to the callback, empties the field and takes the
// focus from it. A failed load shows an error line with a retry button.
class ProductPicker : public LoadingSuggestionPicker {
    Q_OBJECT
public:
    ProductPicker(const QString& label, std::function<void(const QJsonObject& product)> onChosen,
                  QWidget* parent = nullptr);

    const QList<ProductSuggestion>& products() const { return m_products; }
    // The names suggested now, in order.
    QStringList suggestedNames() const { return offeredNames(); }

    // Picks the suggestion at `row` of the list now offered.
    void choose(int row);

protected:
    QString listPath() const override;
    void readChoices(const QJsonValue& body) override;
    void choicesLoaded() override;

private:
    void refreshSuggestions(const QString& text);

    std::function<void(const QJsonObject&)> m_onChosen;
    QList<ProductSuggestion> m_products;
    QList<int> m_offered;
};
