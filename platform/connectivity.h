#pragma once

#include "platform/platform_export.h"

#include <QList>
#include <QObject>

#include <QCoro/QCoroTask>

// The computer's network connection as the operating system reports it: the
// list of active connection kinds, holding `None` when there is no connection.
// It says nothing about whether the API server answers.
class ZORVEL_PLATFORM_EXPORT Connectivity : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, Ethernet, Wifi, Mobile, Bluetooth, Vpn, Other };
    Q_ENUM(Kind)
    using Kinds = QList<Kind>;

    using QObject::QObject;

    virtual QCoro::Task<Kinds> check() = 0;

    static bool isOffline(const Kinds& kinds) { return kinds.contains(Kind::None); }

Q_SIGNALS:
    // The connection changed; `kinds` is the new state.
    void changed(const Connectivity::Kinds& kinds);
};
