#pragma once
// Scripted input: a small text file of timed taps, swipes, keys and tilts, one per line.
//
//   # comment                      positions are screen pixels, origin top-left
//   0.50 tap 270 480               down, then up 0.05 s later
//   2.00 swipe 270 700 270 300 0.2 down, moves over 0.2 s, up
//   3.00 down 100 100 [finger]     also: move X Y [finger], up X Y [finger]
//   4.00 key space                 down, then up 0.05 s later; also: keydown NAME, keyup NAME
//   5.00 tilt 0.3 0 -1             accelerometer reading
//   6.00 pause                     the app goes to the background; 7.00 resume: it comes back
//
// Times are seconds of real time since start-up. A recorded session is written in the same
// form (down/move/up/keydown/keyup/tilt), so a recording replays as a script.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace vx {

struct TimedInput {
    double time = 0;
    InputEvent event;  // positions here are top-left based
};

struct InputScriptError {
    int line = 0;
    std::string message;
};

class InputScript {
public:
    // Parses the text; on failure returns the first problem and its line number.
    static std::optional<InputScript> parse(std::string_view text, InputScriptError* error);

    // Queues every event whose time has come. screenHeight turns top-left positions into
    // the touch space (origin bottom-left).
    void feed(Input& input, double now, int screenHeight);
    // The pause changes (true: to the background) whose time has come, in order.
    std::vector<bool> takePauses(double now);
    bool finished() const { return next_ >= events_.size() && nextPause_ >= pauses_.size(); }
    const std::vector<TimedInput>& events() const { return events_; }

private:
    struct TimedPause {
        double time = 0;
        bool paused = false;
    };

    std::vector<TimedInput> events_;
    size_t next_ = 0;
    std::vector<TimedPause> pauses_;
    size_t nextPause_ = 0;
};

// Writes what the input applied each frame as script lines.
class InputRecorder {
public:
    explicit InputRecorder(std::FILE* out) : out_(out) {}
    void record(const Input& input, double now, int screenHeight);

private:
    std::FILE* out_;
};

}  // namespace vx
