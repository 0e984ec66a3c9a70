#include "platform/device_info.h"
