#include "platform/fakes/fake_device_info.h"
