#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The name and argument a page was opened with.
struct RouteSettings {
    QString name;
    QVariant argument;
};

// Maps route names to page factories; the first equal name wins. A name that
// is not in the table opens the not-found page.
class RouteTable {
public:
    using PageFactory = std::function<QWidget*(const QVariant& argument)>;

    // With `keepSettings` the page can read its route's name and argument
    // (Navigator::settingsOf); other pages' routes carry no settings.
    void add(const QString& name, PageFactory factory, bool keepSettings = false);
    // Replaces the factory of a name already in the table (or adds it).
    void set(const QString& name, PageFactory factory, bool keepSettings = false);
    bool contains(const QString& name) const;
    QStringList names() const;

    struct Built {
        QWidget* page = nullptr;
        std::optional<RouteSettings> settings;
    };
    Built build(const RouteSettings& settings) const;

private:
    struct Route {
        QString name;
        PageFactory factory;
        bool keepSettings = false;
    };
    std::vector<Route> m_routes;
};
