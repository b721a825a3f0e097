#pragma once
// The command line of the game app.
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/AdCloseOrder.h"

namespace vx::app {

struct Options {
    bool help = false;
    bool headless = false;
    bool noRender = false;
    bool autopilot = false;
    bool autopilotQuit = false;  // at the end of --seconds, leave the app the way a player does
    double seconds = 0;  // 0: until the window closes (headless: 10 s)
    int width = 540, height = 960;
    std::string scene;   // name or index; empty: the first scene
    unsigned long long seed = 1;
    std::string inputFile, recordFile;
    std::string screenshotFile;
    double screenshotEvery = 0;
    std::string screenshotDir;
    std::string summaryFile;
    std::string dataDir;
    std::string server = "embedded";  // the maker's server: a URL, or "embedded" (in-process)
    bool offline = false;
    bool debugOverlay = false;
    int slowDeviceLevel = 0;  // 1-4: the start scene's optimiser takes the device for slow at it
    int birthYear = 1990;     // the autopilot's answer to the age gate
    std::string locale;       // a locale name ("de", "ar_EG", "hin"); empty: the system's
    sdk::AdCloseOrder adCloseOrder = sdk::AdCloseOrder::ClosedFirst;  // how a full-screen ad hands back
    std::string caFile;  // PEM: the only certificates trusted for https (empty: the system's)
    double step = 1.0 / 60.0;  // fixed step of headless runs
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line naming the problem
};

ParseResult parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace vx::app
