/*
 * Builds repeatable sample rows and the matching table description, so a grid can be filled
 * without a data source. Rows are computed from a running number alone, so equal arguments give
 * equal lists. The column and action lambdas read the fields of those rows, and the stock figure
 * also decides which actions a row offers. A QGuiApplication must exist before the actions are
 * built, because their shared icon is drawn on a QPixmap.
 */
#pragma once
// Product-like rows for the benchmarks of lists: 7 columns with an amount and
// a quantity, 3 row actions.

#include "resources/data_grid_table.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace BenchProducts {

struct Product {
    QString id;
    QString name;
    QString code;
    QString category;
    QString unit;
    qint64 price = 0;
    int stock = 0;
    QString brand;
};

// Content depends only on n = i + seed, so row 0 with seed 50 equals row 50 with seed 0. For n =
// 500 the price is 85000 + 2500 * 500 = 1,335,000 and the stock is 3500 % 500 = 0. Keep n
// non-negative, since a negative n can give a negative stock.
inline QList<Product> products(int count, int seed)
{
    static const std::array names = {QStringLiteral("چای سبز ممتاز"), QStringLiteral("قهوه ترک ۲۵۰ گرمی"),
                                     QStringLiteral("برنج هاشمی گیلان"), QStringLiteral("روغن آفتابگردان ۱.۵ لیتری"),
                                     QStringLiteral("عسل طبیعی کوهستان"), QStringLiteral("زعفران سرگل یک مثقالی")};
    static const std::array categories = {QStringLiteral("نوشیدنی"), QStringLiteral("خواربار"),
                                          QStringLiteral("لبنیات")};
    QList<Product> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int n = i + seed;
        list.append({QString::number(n), names[std::size_t(n) % names.size()] + QLatin1Char(' ') + QString::number(n),
                     QStringLiteral("PR-%1").arg(10000 + n), categories[std::size_t(n) % categories.size()],
                     QStringLiteral("عدد"), 85000 + 2500LL * (n % 997), (n * 7) % 500, QStringLiteral("برند %1").arg(n % 40)});
    }
    return list;
}

inline QList<ColumnSpec<Product>> columns()
{
    return {
        {.title = QStringLiteral("کد"), .value = [](const Product& p) { return QVariant(p.code); },
         .sortKey = QStringLiteral("code")},
        {.title = QStringLiteral("نام کالا"), .value = [](const Product& p) { return QVariant(p.name); },
         .sortKey = QStringLiteral("name")},
        {.title = QStringLiteral("دسته‌بندی"), .value = [](const Product& p) { return QVariant(p.category); }},
        {.title = QStringLiteral("برند"), .value = [](const Product& p) { return QVariant(p.brand); }},
        {.title = QStringLiteral("واحد"), .value = [](const Product& p) { return QVariant(p.unit); }},
        {.title = QStringLiteral("قیمت فروش"), .type = ColumnType::currency,
         .value = [](const Product& p) { return QVariant(p.price); }, .sortKey = QStringLiteral("price")},
        {.title = QStringLiteral("موجودی"), .type = ColumnType::number,
         .value = [](const Product& p) { return QVariant(p.stock); }, .sortKey = QStringLiteral("stock")},
    };
}

inline QIcon squareIcon()
{
    QPixmap pixmap(18, 18);
    // A new pixmap has undefined content, so it is cleared before the square is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(3, 3, 12, 12), Qt::black);
    return QIcon(pixmap);
}

// The last action depends on stock, which is 0 when n is a multiple of 500, so the grid also meets
// rows with two actions.
inline QList<RowAction<Product>> actions()
{
    const auto noop = [](const Product&) -> QCoro::Task<void> { co_return; };
    const QIcon icon = squareIcon();
    return {
        {.label = QStringLiteral("مشاهده"), .icon = icon, .onTap = noop},
        {.label = QStringLiteral("ویرایش"), .icon = icon, .onTap = noop},
        {.label = QStringLiteral("حذف"), .icon = icon, .visibleWhen = [](const Product& p) { return p.stock > 0; },
         .onTap = noop},
    };
}

} // namespace BenchProducts
