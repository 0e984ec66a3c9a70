#include "resources/resource_panel.h"
