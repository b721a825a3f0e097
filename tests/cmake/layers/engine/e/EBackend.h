#pragma once
#include <outside/library.h>
#include <sys/types.h>
#include <vector>
