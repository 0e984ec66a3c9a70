#include "tests/support/test_main.h"

#include "widgets/theme/theme.h"

namespace testenv {

void initTestApplication()
{
    Theme::loadFonts();
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
}

} // namespace testenv
