#include "platform/image_picker.h"
