#pragma once

#include "products/card_list_page.h"

#include "products/product_record.h"
#include "products/variant_record.h"

#include <QDialog>
#include <QWidget>

#include <QCoro/QCoroTask>

class AppContainer;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class VariantDialogFrame;

// The texts of a variant card and of the summary line.
namespace VariantTexts {
// "۱۲ تنوع · موجودی کل: ۴۰ کیلوگرم · ارزش موجودی: ۱٬۲۰۰٬۰۰۰" (the value only
// when above 0); stock in the product's unit (ProductRecord::quantityText).
QString summary(const QList<VariantRecord>& variants, const ProductRecord& product);
// "موجودی: ۱۴ کیلوگرم  ·  خرید: ۸۰٬۰۰۰  ·  فروش: ۹۵٬۰۰۰ (محصول)  ·  SKU: A-1".
QString subtitle(const VariantRecord& variant, const ProductRecord& product);
} // namespace VariantTexts

// Fetches a product's variants and the product lists again.
void refreshVariants(AppContainer& container, const QString& productId);

// The sheet of "تنوع جدید": "generate", "one", or "" when closed otherwise.
class NewVariantSheet : public QDialog {
    Q_OBJECT
public:
    explicit NewVariantSheet(QWidget* parent = nullptr);
    QString choice() const { return m_choice; }
    QPushButton* generateEntry() const { return m_generate; }
    QPushButton* addOneEntry() const { return m_addOne; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_choice;
    QPushButton* m_generate;
    QPushButton* m_addOne;
};

// The variants of one product with their stock and prices, and every action
// on them: generate, add one, edit, buy, adjust, trace, delete.
class ProductVariantsBrowser : public QWidget {
    Q_OBJECT
public:
    ProductVariantsBrowser(AppContainer& container, ProductRecord product, QWidget* parent = nullptr);

    using Area = CardListPage::Area;
    Area area() const { return m_page->area(); }
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* errorText() const { return m_page->errorText(); }
    QPushButton* retryButton() const { return m_page->retryButton(); }
    QPushButton* newButton() const { return m_page->newButton(); }
    QToolButton* attributesButton() const { return m_attributes; }
    const ProductRecord& product() const { return m_product; }
    // The cards shown, in order (each named after its variant's id).
    QList<QWidget*> cards() const;
    QWidget* card(const QString& variantId) const;
    // The card's menu entries, in order.
    QList<QAction*> menuActions(const QString& variantId) const;

    // Shows a variant dialog; when it closes with success, the variants are fetched again.
    QCoro::Task<void> openVariantDialog(VariantDialogFrame* dialog);
    QCoro::Task<void> deleteVariant(VariantRecord variant);
    // The "تنوع جدید" sheet, then the chosen dialog.
    QCoro::Task<void> chooseNewVariant();
    void openEdit(const VariantRecord& variant);
    void openAttributesPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render(const AsyncValue<QList<VariantRecord>>& state);
    QWidget* makeCard(const VariantRecord& variant);

    AppContainer& m_container;
    ProductRecord m_product;
    QList<VariantRecord> m_variants;
    QLabel* m_summary;
    CardListPage* m_page;
    QToolButton* m_attributes;
};
