/*
 * Splits the product version at its first plus sign: in "2.2.6+1" that is index 5, so left(5)
 * gives "2.2.6" and mid(6) gives "1".
 */
#include "platform/version_block.h"

QString VersionBlock::version() const
{
    const auto plus = productVersion.indexOf(u'+');
    return plus < 0 ? productVersion : productVersion.left(plus);
}

QString VersionBlock::buildNumber() const
{
    const auto plus = productVersion.indexOf(u'+');
    return plus < 0 ? QString() : productVersion.mid(plus + 1);
}
