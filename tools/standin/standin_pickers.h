#pragma once

#include "tools/standin/standin_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the invoice pickers read from the stand-in:
// - GET "/product" and GET "/customer" without "page" and "limit" answer every
//   record (the pickers load their whole list once);
// - customers' delivery addresses: GET and POST "/customeraddress/customer/<id>";
//   a customer with no address list but an address in the profile gets it
//   back as the "legacy" address;
// - a large catalogue on request: ZORVEL_STANDIN_LARGE_CATALOGUE set to a
//   number (or "1" for 10,000) adds that many generated products at start.
class StandinPickers : public StandinModule {
public:
    void install(StandinServer& server) override;

    // Adds `count` generated products to "/product" (names in Persian and
    // Latin, prices, stock), for speed checks of the pickers.
    static void addLargeCatalogue(StandinServer& server, int count);
    // The generated products themselves (no "_id").
    static QList<QJsonObject> largeCatalogue(int count);

    // The stored addresses of a customer, in order. Thread-safe.
    QList<QJsonObject> addresses(const QString& customerId) const;
    void setAddresses(const QString& customerId, QList<QJsonObject> addresses);

private:
    StandinReply listAddresses(const StandinRequest& request) const;
    StandinReply createAddress(const StandinRequest& request);

    StandinServer* m_server = nullptr;
    QHash<QString, QList<QJsonObject>> m_addresses;
};
