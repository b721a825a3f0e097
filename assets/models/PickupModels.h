#pragma once
// Coins (the spinner sits on a child named "csGold", which the game's optimiser looks for),
// the land mine and its warning sign, the explosion, and the three bonuses with sparkles.
#include <string_view>

#include "assets/models/ModelKit.h"
#include "engine/core/Prefab.h"

namespace vx::models {

enum class CoinColor { Gold, Silver, Ruby, Emerald };

inline constexpr std::string_view kCoinSpinnerName = "csGold";

Prefab makeCoin(const ModelKit& kit, CoinColor color);
Prefab makeLandMine(const ModelKit& kit);
Prefab makeLandMineSign(const ModelKit& kit);
Prefab makeExplosion(const ModelKit& kit);  // removes itself after its burst
Prefab makeBonusMoreSpeed(const ModelKit& kit);
Prefab makeBonusSlowSpeedDown(const ModelKit& kit);
Prefab makeBonusUndestructable(const ModelKit& kit);

}  // namespace vx::models
