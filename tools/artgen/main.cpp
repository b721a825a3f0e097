// The art generator: paints every picture of our generated art and writes it as a PNG under
// the output folder ("game/start_1" becomes OUT/game/start_1.png).
//
//   artgen OUT            all pictures
//   artgen OUT NAME...    only the named ones
//
// Built-in resources under "_VorlaneBasic/" are raw-byte resources, which the resources load
// from "<name>.bytes": their PNG bytes go there.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/pictures/PictureSet.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/text/TextEngine.h"

namespace {

bool wanted(const std::string& name, const std::vector<std::string>& only) {
    if (only.empty()) return true;
    for (const auto& o : only)
        if (o == name) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc < 2 ? stderr : stdout, "usage: artgen OUT_DIR [NAME...]\n");
        return argc < 2 ? 2 : 0;
    }
    std::filesystem::path out = argv[1];
    std::vector<std::string> only(argv + 2, argv + argc);

    std::unique_ptr<vx::TextEngine> text;
    try {
        text = std::make_unique<vx::TextEngine>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: no fonts (%s); pictures are made without their words\n", e.what());
    }

    int written = 0;
    for (const vx::pictures::Picture& picture : vx::pictures::allPictures()) {
        if (!wanted(picture.name, only)) continue;
        vx::TexturePtr texture = vx::pictures::paint(picture, text.get());
        std::vector<uint8_t> png;
        const bool rawBytes = picture.name.starts_with("_VorlaneBasic/");
        std::filesystem::path file = out / (picture.name + (rawBytes ? ".bytes" : ".png"));
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string error;
        if (!texture->encodePng(png) ||
            !vx::writeFileAtomically(file, {reinterpret_cast<const char*>(png.data()), png.size()}, &error)) {
            std::fprintf(stderr, "artgen: cannot write %s %s\n", file.c_str(), error.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("artgen: %d pictures in %s\n", written, out.c_str());
    return 0;
}
