#pragma once
#include "engine/b/B.h"
