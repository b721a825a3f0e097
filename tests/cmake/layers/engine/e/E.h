#pragma once
#include "engine/e/EBackend.h"
