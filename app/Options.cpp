/*
 * Turns the program's argument list into an Options value, or into one line saying what is wrong
 * with it. parseOptions() walks the arguments once, takes an option's value from the argument
 * after it, and has the small parsers above it check numbers and sizes before anything is stored.
 * The first problem ends the walk, and the half-filled Options is dropped with it. Rules that tie
 * options together wait until the walk is over, so the order on the command line does not matter
 * to them.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/platform/SystemLanguage.h"

namespace vx::app {

namespace {

// The age gate lists the years from the current one down to this one.
constexpr unsigned long long kFirstBirthYear = 1901;

// The whole string has to be the number: from_chars stops at the first character it cannot use,
// and the pointer check then refuses "1.5s". Empty text, a leading space and a leading plus sign
// fail as well.
bool toDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A minus sign is not accepted for an unsigned type, so "-1" fails instead of wrapping to a huge
// value. A number too large for the type fails through the error code.
bool toULL(const std::string& s, unsigned long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The upper bound also guarantees that the casts to int in parseSize() lose nothing.
constexpr int kMinSide = 16, kMaxSide = 16384;

// Splits at the first 'x', so "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
// is not wholly a number. The outputs are written only once both sides have passed, so a refused
// size leaves them as they were.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    unsigned long long a = 0, b = 0;
    if (!toULL(s.substr(0, x), a) || !toULL(s.substr(x + 1), b)) return false;
    if (a < kMinSide || b < kMinSide || a > kMaxSide || b > kMaxSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// The defaults and ranges quoted here are typed by hand. They have to be changed together with the
// initial values in Options and the checks in parseOptions().
const char* usageText() {
    return "usage: vantorix [options]\n"
           "  --help                  show this help and exit\n"
           "  --headless              run without a window (offscreen rendering, fixed time step)\n"
           "  --no-render             with --headless: draw nothing at all (null renderer)\n"
           "  --seconds N             stop after N seconds (headless default: 10)\n"
           "  --autopilot             the game plays itself\n"
           "  --autopilot-quit        at the end of --seconds, leave the app: Back, quit, rating prompt,\n"
           "                          post-roll, rate-it-now; the run ends when the app quits\n"
           "  --size WxH              screen size in pixels (default 540x960)\n"
           "  --scene NAME|INDEX      scene to open (default: the first of the build list)\n"
           "  --seed N                seed of the random generator (default 1)\n"
           "  --input FILE            play a scripted input file\n"
           "  --record FILE           record the input of this session as a script\n"
           "  --screenshot FILE       write the last frame as PNG\n"
           "  --screenshot-every S DIR  write a PNG every S seconds into DIR\n"
           "  --summary FILE          write a JSON summary of the run\n"
           "  --data-dir DIR          persistent data directory (default: $XDG_DATA_HOME/vantorix)\n"
           "  --server URL|embedded   the maker's server (default: embedded, on 127.0.0.1)\n"
           "  --offline               behave as a device without a network connection (and start\n"
           "                          no embedded server)\n"
           "  --slow-device LEVEL     the start scene takes the device for slow at LEVEL (1-4)\n"
           "  --birth-year YYYY       the autopilot's year of birth on the age gate (default 1990)\n"
           "  --locale CODE           system language and locale code, for example de, ar or hin\n"
           "  --debug-overlay         show the debug overlay with the banners' trace lines\n"
           "  --ad-close-order closed-first|resume-first\n"
           "                          whether a full-screen ad's \"closed\" comes before the app's\n"
           "                          resume or after it (default closed-first)\n"
           "  --ca-file PEM           trust exactly these certificates for https (verification stays on)\n"
           "Exit codes: 0 success, 1 run-time failure, 2 bad command line or input file.\n";
}

// An option given twice keeps its last value. Help only sets a flag and the walk goes on, so a bad
// option after --help is still reported as an error.
ParseResult parseOptions(const std::vector<std::string>& args) {
    Options o;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps the loop's own index past the value, so that the value is not read as an option on
        // the next round. It returns false, with the output untouched, when the option is the last
        // argument.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--no-render") o.noRender = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--autopilot-quit") o.autopilotQuit = true;
        else if (a == "--seconds") {
            if (!value(v) || !toDouble(v, o.seconds) || o.seconds <= 0) return fail("--seconds needs a positive number");
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height))
                return fail("--size needs WxH with each side from " + std::to_string(kMinSide) + " to " +
                            std::to_string(kMaxSide) + " pixels, for example 540x960");
        } else if (a == "--scene") {
            // An empty name is refused because an empty scene already stands for the first one.
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a name or an index");
        } else if (a == "--seed") {
            if (!value(v) || !toULL(v, o.seed)) return fail("--seed needs a non-negative integer");
        } else if (a == "--input") {
            if (!value(o.inputFile)) return fail("--input needs a file");
        } else if (a == "--record") {
            if (!value(o.recordFile)) return fail("--record needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return fail("--screenshot needs a file");
        } else if (a == "--screenshot-every") {
            // This option takes two arguments: "--screenshot-every 2 shots" stores 2 here, and the
            // second value() call below then takes "shots".
            if (!value(v) || !toDouble(v, o.screenshotEvery) || o.screenshotEvery <= 0)
                return fail("--screenshot-every needs a positive number of seconds and a directory");
            if (!value(o.screenshotDir)) return fail("--screenshot-every needs a directory after the seconds");
        } else if (a == "--summary") {
            if (!value(o.summaryFile)) return fail("--summary needs a file");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a directory");
        } else if (a == "--server") {
            if (!value(o.server) || (o.server != "embedded" && o.server.rfind("http://", 0) != 0 &&
                                     o.server.rfind("https://", 0) != 0))
                return fail("--server needs an http:// or https:// URL, or 'embedded'");
            while (o.server.size() > 8 && o.server.back() == '/') o.server.pop_back();
        } else if (a == "--debug-overlay") {
            o.debugOverlay = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--slow-device") {
            unsigned long long level = 0;
            // The range is checked on the wide type, before the cast to int. 0 is refused because
            // it is the default, meaning that no level was set.
            if (!value(v) || !toULL(v, level) || level < 1 || level > 4) return fail("--slow-device needs a level from 1 to 4");
            o.slowDeviceLevel = static_cast<int>(level);
        } else if (a == "--birth-year") {
            unsigned long long year = 0;
            // The message below spells out 1901 itself, so it has to follow any change to
            // kFirstBirthYear.
            if (!value(v) || !toULL(v, year) || year < kFirstBirthYear || year > 9999)
                return fail("--birth-year needs a year from 1901 on, for example 1990");
            o.birthYear = static_cast<int>(year);
        } else if (a == "--locale") {
            // A code counts as known when the language lookup gives it a three-letter code; an
            // empty one refuses the option.
            if (!value(o.locale) || languageFromLocale(o.locale).iso3.empty())
                return fail("--locale needs a language code, for example de, ar or hin");
        } else if (a == "--ad-close-order") {
            // Stays empty both when the value is missing and when its text is not recognised, so
            // one test covers both cases.
            std::optional<sdk::AdCloseOrder> order;
            if (value(v)) order = sdk::parseAdCloseOrder(v);
            if (!order) return fail("--ad-close-order needs closed-first or resume-first");
            o.adCloseOrder = *order;
        } else if (a == "--ca-file") {
            if (!value(o.caFile) || o.caFile.empty()) return fail("--ca-file needs a PEM file");
        } else {
            // Arguments without leading dashes end up here too, as the program takes no positional
            // ones.
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // Drawing nothing implies having no window. This has to come before the next check, so that
    // --no-render with --autopilot-quit counts as headless there.
    if (o.noRender && !o.headless) o.headless = true;
    // The quit sequence starts when --seconds runs out. A window without a limit would never get
    // there, whereas a headless run has its default length.
    if (o.autopilotQuit && !o.headless && o.seconds <= 0) return fail("--autopilot-quit needs --seconds in a window");
    return {o, {}};
}

}  // namespace vx::app
