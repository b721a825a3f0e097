#pragma once
// The phases of play the main game component goes through, and a phase entry with its time,
// kept for the run summary.
#include <string_view>

namespace vx {

enum class GamePhase { Title, Tutorial, Countdown, Running, EndDelay, EndPanel, RetryCountdown };

std::string_view gamePhaseName(GamePhase phase);

struct PhaseMark {
    GamePhase phase = GamePhase::Title;
    float startTime = 0;  // game time
};

}  // namespace vx
