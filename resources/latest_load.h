#pragma once

#include <QtGlobal>

// Numbers the loads of a list so that only the answer of the latest one
// applies: a slow answer to an older search, filter or page can neither
// replace the rows of a newer load nor end its loading state. Each load takes
// a ticket when it starts and, once its answer is in, applies it only while
// its ticket is still the latest.
class LatestLoad {
public:
    using Ticket = quint64;

    Ticket start() { return ++m_latest; }
    bool isLatest(Ticket ticket) const { return ticket == m_latest; }

private:
    Ticket m_latest = 0;
};
