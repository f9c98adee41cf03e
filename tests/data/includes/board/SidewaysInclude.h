#pragma once

// A board header that reaches sideways into skins: tools/check-includes must refuse it.
#include "skins/SkinPackRules.h"
