#include "tests/support/test_main.h"

#include "core/util/time_zone.h"
#include "widgets/theme/theme.h"

namespace TestEnv {

void initTestApplication()
{
    readTimeZoneOnce();   // as the program does at start
    Theme::loadFonts();
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
}

} // namespace TestEnv
