#include "resources/resource_list_screen.h"
