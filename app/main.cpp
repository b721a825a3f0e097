/*
 * Parses the command line, answers errors with exit code 2 and help with 0, and leaves everything
 * else to run(), which ends the process itself.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    vx::app::ParseResult parsed = vx::app::parseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "vantorix: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(vx::app::usageText(), stdout);
        return 0;
    }
    return vx::app::run(*parsed.options, vx::app::Ending::ExitProcess);
}
