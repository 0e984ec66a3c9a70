/*
 * Turns a door's access kind into a yes or no for one user, refusing values outside the enum.
 */
#include "shell/app/route_door.h"

#include "core/session/current_user.h"

bool RouteDoor::opensFor(const CurrentUser& user) const
{
    switch (access) {
    case Access::anyone:
        return true;
    case Access::owner:
        return !user.isStaff;
    case Access::permission:
        return hasPermission(user, permission);
    }
    return false;
}
