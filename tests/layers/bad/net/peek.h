#pragma once
// A net header that reaches up into state.
#include "state/app_state.h"
#include "util/text.h"
