#include "platform/printing.h"
