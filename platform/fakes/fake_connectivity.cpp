#include "platform/fakes/fake_connectivity.h"

QCoro::Task<Connectivity::Kinds> FakeConnectivity::check()
{
    ++checkCount;
    // A copy: QCoro moves from a non-const lvalue given to co_return.
    co_return Kinds(kinds);
}

void FakeConnectivity::setKinds(const Kinds& next)
{
    kinds = next;
    Q_EMIT changed(kinds);
}
