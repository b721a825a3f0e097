/*
 * Gives each phase a fixed name; the views point at string literals, so they stay valid for the
 * whole run.
 */
#include "game/GamePhase.h"

namespace vx {

std::string_view gamePhaseName(GamePhase phase) {
    switch (phase) {
        case GamePhase::Title: return "title";
        case GamePhase::Tutorial: return "tutorial";
        case GamePhase::Countdown: return "countdown";
        case GamePhase::Running: return "running";
        case GamePhase::EndDelay: return "endDelay";
        case GamePhase::EndPanel: return "endPanel";
        case GamePhase::RetryCountdown: return "retryCountdown";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

}  // namespace vx
