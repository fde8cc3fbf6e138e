#pragma once
// The stream hook is a contract the game's components implement (platform/NetworkStream.h).
#include "platform/NetworkStream.h"
