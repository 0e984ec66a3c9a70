#pragma once

#include "platform/version_block.h"

// The version block compiled into this executable.
VersionBlock hostVersionBlock();
