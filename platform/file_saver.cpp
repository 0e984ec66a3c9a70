#include "platform/file_saver.h"
