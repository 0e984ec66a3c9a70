#include "platform/url_launcher.h"
