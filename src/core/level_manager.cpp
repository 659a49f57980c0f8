#include "core/level_manager.h"
