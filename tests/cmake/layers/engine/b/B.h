#pragma once
#include "engine/c/C.h"
