#pragma once
// The conversions between engine types and room values are part of the contracts (platform/ValueConvert.h).
#include "platform/ValueConvert.h"
