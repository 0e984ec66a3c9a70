#include "platform/secure_storage.h"
