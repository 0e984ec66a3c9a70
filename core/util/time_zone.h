#pragma once

// The C library takes the time zone from TZ. Where TZ is not set, as on a
// normal desktop, it looks at /etc/localtime again on every local-time
// conversion (a file status call each: reading a page of invoices made
// thousands). Called once at start, before any conversion, this names the
// system's zone file in TZ so that the zone is read once; a TZ that is set is
// left as it is. A change of the system's zone is then seen at the next start.
void readTimeZoneOnce();
