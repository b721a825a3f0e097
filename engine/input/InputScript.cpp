/*
 * Reads a text script of timed input and plays it back, and writes live input in the same format.
 * parse() turns each line into events or pauses, kept in two lists sorted by time. feed() and
 * takePauses() walk those lists with a position each, handing out what is due. Script positions
 * have y downwards while Input has it upwards, so both feed() and the recorder flip y with the
 * screen height.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>

namespace vx {

namespace {

// The words are views into the line, so they live only as long as the script text. A carriage
// return counts as a blank, which lets files with CRLF line ends parse.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be used up: "12px" parses as 12 but stops early, so it is refused.
bool toDouble(std::string_view s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The words of one line and what went wrong with them. Word 0 is the time, word 1 the command, and
// arguments start at 2.
struct LineParser {
    std::vector<std::string_view> words;
    std::string error;

    bool number(size_t i, double& out) {
        if (i >= words.size()) { error = "missing number"; return false; }
        if (!toDouble(words[i], out)) { error = "'" + std::string(words[i]) + "' is not a number"; return false; }
        return true;
    }
    // n counts the time and the command too, so a tap checks for 4 and the message says 2
    // arguments. The message reads words[1], so there must be at least two words; parse() checks
    // that first.
    bool count(size_t n) {
        if (words.size() == n) return true;
        error = "expected " + std::to_string(n - 2) + " arguments after '" + std::string(words[1]) + "'";
        return false;
    }
};

// The gap between the down and the up that "tap" and "key" produce: a tap at 2 lifts at 2.05.
constexpr double kTapLength = 0.05;
// A line is due in the frame whose time reaches it, rounding included.
constexpr double kEpsilon = 1e-5;

}  // namespace

// Stops at the first bad line and returns nothing, filling in error if the caller gave one. Empty
// text gives an empty script.
std::optional<InputScript> InputScript::parse(std::string_view text, InputScriptError* error) {
    InputScript script;
    int lineNo = 0;
    double lastTime = 0;
    std::string_view lastWord;
    int lastLine = 0;
    auto fail = [&](std::string message) -> std::optional<InputScript> {
        if (error) *error = {lineNo, std::move(message)};
        return std::nullopt;
    };
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it, from 1.
        ++lineNo;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline takes all the remaining text and ends the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        LineParser p{splitWords(line), {}};
        if (p.words.empty()) continue;
        if (p.words.size() < 2) return fail("expected a time and a command");
        double t = 0;
        // An empty p.error here means the number was read but is negative.
        if (!p.number(0, t) || t < 0) return fail(p.error.empty() ? "time must not be negative" : p.error);
        // Equal times are allowed and keep the order of their lines.
        if (t < lastTime)
            return fail("time " + std::string(p.words[0]) + " comes before " + std::string(lastWord) + " on line " +
                        std::to_string(lastLine) + ": lines must be in time order");
        lastTime = t;
        lastWord = p.words[0];
        lastLine = lineNo;
        std::string_view cmd = p.words[1];
        auto add = [&](double at, InputEvent e) { script.events_.push_back({at, e}); };
        // Handles down, move and up; the finger is 0 when left out.
        auto pointer = [&](InputEventKind kind) -> bool {
            if (p.words.size() != 4 && p.words.size() != 5) { p.error = "expected X Y [finger]"; return false; }
            double x, y, f = 0;
            if (!p.number(2, x) || !p.number(3, y) || (p.words.size() == 5 && !p.number(4, f))) return false;
            add(t, {kind, static_cast<int>(f), {static_cast<float>(x), static_cast<float>(y)}, Key::None, {}});
            return true;
        };
        // With both flags set the up follows kTapLength later; "keyup" alone acts at the line's
        // own time.
        auto key = [&](bool down, bool up) -> bool {
            if (!p.count(3)) return false;
            Key k = keyFromName(p.words[2]);
            // The name "none" ends up here too, as it gives the same Key::None as an unknown name.
            if (k == Key::None) { p.error = "unknown key '" + std::string(p.words[2]) + "'"; return false; }
            if (down) add(t, {InputEventKind::KeyDown, 0, {}, k, {}});
            if (up) add(down ? t + kTapLength : t, {InputEventKind::KeyUp, 0, {}, k, {}});
            return true;
        };
        bool ok = true;
        if (cmd == "down") ok = pointer(InputEventKind::PointerDown);
        else if (cmd == "move") ok = pointer(InputEventKind::PointerMove);
        else if (cmd == "up") ok = pointer(InputEventKind::PointerUp);
        else if (cmd == "tap") {
            double x, y;
            ok = p.count(4) && p.number(2, x) && p.number(3, y);
            if (ok) {
                Vec2 pos{static_cast<float>(x), static_cast<float>(y)};
                add(t, {InputEventKind::PointerDown, 0, pos, Key::None, {}});
                add(t + kTapLength, {InputEventKind::PointerUp, 0, pos, Key::None, {}});
            }
        } else if (cmd == "swipe") {
            double x1, y1, x2, y2, d;
            ok = p.count(7) && p.number(2, x1) && p.number(3, y1) && p.number(4, x2) && p.number(5, y2) && p.number(6, d);
            if (ok && d <= 0) { ok = false; p.error = "swipe duration must be positive"; }
            if (ok) {
                Vec2 a{static_cast<float>(x1), static_cast<float>(y1)}, b{static_cast<float>(x2), static_cast<float>(y2)};
                add(t, {InputEventKind::PointerDown, 0, a, Key::None, {}});
                constexpr int kSteps = 5;
                // A swipe at 1 lasting 0.5 moves at about 1.1, 1.2, 1.3, 1.4 and 1.5, a fifth of
                // the way each time, the last move landing on b.
                for (int i = 1; i <= kSteps; ++i) {
                    float f = static_cast<float>(i) / kSteps;
                    add(t + d * f, {InputEventKind::PointerMove, 0, a + (b - a) * f, Key::None, {}});
                }
                // Slightly after the last move, so the lift sorts behind it by time and not just
                // by insertion.
                add(t + d + 1e-4, {InputEventKind::PointerUp, 0, b, Key::None, {}});
            }
        } else if (cmd == "key") ok = key(true, true);
        else if (cmd == "keydown") ok = key(true, false);
        else if (cmd == "keyup") ok = key(false, true);
        else if (cmd == "tilt") {
            double x, y, z;
            ok = p.count(5) && p.number(2, x) && p.number(3, y) && p.number(4, z);
            if (ok) add(t, {InputEventKind::Acceleration, 0, {}, Key::None,
                            {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}});
        } else if (cmd == "pause" || cmd == "resume") {
            ok = p.count(2);
            // Pauses are not input events, so they go in a list that takePauses() serves.
            if (ok) script.pauses_.push_back({t, cmd == "pause"});
        } else {
            return fail("unknown command '" + std::string(cmd) + "'");
        }
        if (!ok) return fail(p.error);
    }
    // Needed because taps, keys and swipes add events later than their own line: a tap at 1 lifts
    // at 1.05, after a move on the next line at 1.02. The sort is stable so that events at the
    // same time keep the script's order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const TimedInput& a, const TimedInput& b) { return a.time < b.time; });
    std::stable_sort(script.pauses_.begin(), script.pauses_.end(),
                     [](const TimedPause& a, const TimedPause& b) { return a.time < b.time; });
    return script;
}

void InputScript::feed(Input& input, double now, int screenHeight) {
    // Recorded times are rounded to six decimals and can land just after their frame: 1.2345678 is
    // written as 1.234568. kEpsilon still makes such a line due in that frame.
    while (next_ < events_.size() && events_[next_].time <= now + kEpsilon) {
        // Works on a copy, so the flip below leaves the stored script unchanged.
        InputEvent e = events_[next_++].event;
        e.position.y = static_cast<float>(screenHeight) - e.position.y;
        input.push(e);
    }
}

// Returns every change now due, in order, with true for a pause; each is handed out once.
std::vector<bool> InputScript::takePauses(double now) {
    std::vector<bool> due;
    while (nextPause_ < pauses_.size() && pauses_[nextPause_].time <= now + kEpsilon) due.push_back(pauses_[nextPause_++].paused);
    return due;
}

// Writes what beginFrame() applied, so it belongs after that call and before the next one. All
// events of a frame get the same time, and lines come out in a form parse() accepts.
void InputRecorder::record(const Input& input, double now, int screenHeight) {
    for (const InputEvent& e : input.appliedThisFrame()) {
        float y = static_cast<float>(screenHeight) - e.position.y;
        switch (e.kind) {
        case InputEventKind::PointerDown:
        case InputEventKind::PointerMove:
        case InputEventKind::PointerUp: {
            const char* name = e.kind == InputEventKind::PointerDown ? "down" : e.kind == InputEventKind::PointerMove ? "move" : "up";
            std::fprintf(out_, "%.6f %s %.3f %.3f %d\n", now, name, e.position.x, y, e.fingerId);
            break;
        }
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp:
            // Printed with an explicit length, since a string_view does not promise a terminating
            // zero.
            std::fprintf(out_, "%.6f %s %.*s\n", now, e.kind == InputEventKind::KeyDown ? "keydown" : "keyup",
                         static_cast<int>(keyName(e.key).size()), keyName(e.key).data());
            break;
        case InputEventKind::Acceleration:
            std::fprintf(out_, "%.6f tilt %.5f %.5f %.5f\n", now, e.acceleration.x, e.acceleration.y, e.acceleration.z);
            break;
        }
    }
    // Flushed at every call, so that what was recorded is not lost in the buffer if the process
    // dies.
    std::fflush(out_);
}

}  // namespace vx
