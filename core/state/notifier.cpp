#include "core/state/notifier.h"
