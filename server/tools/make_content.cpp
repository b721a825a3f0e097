// Builds a runnable content folder: copies the app JSON files and draws every picture they
// name (icons, house banners, interstitial and pre-/post-roll pages, the ad network's
// advertisements) as simple coloured panels, so that no picture has to be kept in the repository.
//
// usage: vorlane-server-content SOURCE_APPS_DIR OUT_CONTENT_DIR
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Ordered by path alone, so a std::set keeps one entry per path and the size from the first insert
// wins; a later entry with other dimensions is ignored.
struct Picture {
    std::string path;  // relative to pictures/
    int width;
    int height;
    bool operator<(const Picture& other) const { return path < other.path; }
};

struct Rgb {
    std::uint8_t r, g, b;
};

// FNV-1a over the bytes of the name, so a path gets the same colour on every run. Each channel
// takes other bits of the hash and lands in 60 to 219, which keeps the panel darker than the 240
// grey of frame and disc.
Rgb colourOf(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return {static_cast<std::uint8_t>(60 + hash % 160), static_cast<std::uint8_t>(60 + (hash >> 8) % 160),
            static_cast<std::uint8_t>(60 + (hash >> 16) % 160)};
}

// A panel in the name's colour with a light frame, a diagonal band and a disc in the middle.
std::vector<std::uint8_t> draw(const Picture& picture) {
    const Rgb base = colourOf(picture.path);
    const int w = picture.width;
    const int h = picture.height;
    // A 128x128 icon gets a frame of 128 / 24 = 5 pixels; a 320x50 banner gets 50 / 24 = 2, which
    // is also the minimum.
    const int frame = std::max(2, std::min(w, h) / 24);
    const int radius = std::min(w, h) / 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = base;
            const int dx = x - w / 2;
            const int dy = y - h / 2;
            const bool inFrame = x < frame || y < frame || x >= w - frame || y >= h - frame;
            // The band follows the diagonal from top left to bottom right: x * h / w is its height
            // in column x. For 320x50, column 160 gives 25, and rows less than 5 away belong to
            // the band.
            const bool inBand = std::abs((x * h) / std::max(1, w) - y) < std::max(2, h / 10);
            // Frame and disc are tested first, so they cover the band where they meet.
            if (inFrame || dx * dx + dy * dy < radius * radius) {
                c = {240, 240, 240};
            } else if (inBand) {
                c = {static_cast<std::uint8_t>(base.r / 2), static_cast<std::uint8_t>(base.g / 2),
                     static_cast<std::uint8_t>(base.b / 2)};
            }
            // Rows lie top to bottom without padding, three bytes a pixel; the PNG stride in
            // writePicture relies on this.
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return pixels;
}

// A missing key, a non-object or a non-array gives an empty list, and entries that are not strings
// are skipped, so callers need no checks of their own.
std::vector<std::string> strings(const json& object, const char* key) {
    std::vector<std::string> list;
    if (!object.is_object() || !object.contains(key) || !object[key].is_array()) return list;
    for (const json& entry : object[key]) {
        if (entry.is_string()) list.push_back(entry.get<std::string>());
    }
    return list;
}

// Apps and items are bare names that get a folder and ".png"; the other sections give paths
// relative to pictures/ with their own extension. Lists read through `strings` tolerate wrong
// types, but a page or unit picture that is not a string throws and ends the run in main.
void collect(const json& content, std::set<Picture>& pictures) {
    for (const auto& name : strings(content.value("appspot", json::object()), "apps")) {
        pictures.insert({"appspot/" + name + ".png", 128, 128});
    }
    for (const auto& name : strings(content.value("shopspot", json::object()), "items")) {
        pictures.insert({"shopspot/" + name + ".png", 128, 128});
    }
    for (const auto& path : strings(content.value("houseads", json::object()), "banners")) {
        pictures.insert({path, 320, 50});
    }
    const json interstitial = content.value("interstitial", json::object());
    if (interstitial.contains("pages") && interstitial["pages"].is_array()) {
        for (const json& page : interstitial["pages"]) {
            if (page.contains("portrait")) pictures.insert({page["portrait"].get<std::string>(), 480, 800});
            if (page.contains("landscape")) pictures.insert({page["landscape"].get<std::string>(), 800, 480});
        }
    }
    const json network = content.value("adnetwork", json::object());
    // The named units and the default unit go into one list so that the same size rules apply to
    // both.
    std::vector<json> units;
    if (network.contains("units") && network["units"].is_object()) {
        for (const auto& [unit, settings] : network["units"].items()) units.push_back(settings);
    }
    if (network.contains("default_unit")) units.push_back(network["default_unit"]);
    for (const json& unit : units) {
        if (!unit.is_object()) continue;
        // A banner unit's pictures are banner strips; the others fill the screen.
        const bool banner = unit.value("banner", false);
        if (unit.contains("picture")) pictures.insert({unit["picture"].get<std::string>(), banner ? 320 : 480, banner ? 50 : 800});
        if (unit.contains("picture_landscape"))
            pictures.insert({unit["picture_landscape"].get<std::string>(), banner ? 640 : 800, banner ? 50 : 480});
    }
    for (const char* roll : {"pread", "postad"}) {
        const json section = content.value(roll, json::object());
        for (const auto& path : strings(section, "portrait")) pictures.insert({path, 320, 480});
        for (const auto& path : strings(section, "landscape")) pictures.insert({path, 480, 320});
    }
}

// Only the exact extension ".png" gives a PNG; any other name is written as JPEG at quality 88.
// Folders are made first because the stb writers do not create them.
bool writePicture(const fs::path& file, const Picture& picture) {
    fs::create_directories(file.parent_path());
    const std::vector<std::uint8_t> pixels = draw(picture);
    const std::string extension = file.extension().string();
    if (extension == ".png") {
        return stbi_write_png(file.c_str(), picture.width, picture.height, 3, pixels.data(), picture.width * 3) != 0;
    }
    return stbi_write_jpg(file.c_str(), picture.width, picture.height, 3, pixels.data(), 88) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vorlane-server-content SOURCE_APPS_DIR OUT_CONTENT_DIR\n";
        return 2;
    }
    const fs::path sourceApps = argv[1];
    const fs::path out = argv[2];
    std::set<Picture> pictures;
    try {
        fs::create_directories(out / "apps");
        for (const auto& entry : fs::directory_iterator(sourceApps)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // Parsing and collecting come before the copy, so a file that fails to parse throws
            // before it reaches the output folder; files handled earlier stay there.
            collect(json::parse(in), pictures);
            fs::copy_file(entry.path(), out / "apps" / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
        // Drawing starts once every app file is collected, so a picture named by several apps is
        // drawn once.
        for (const Picture& picture : pictures) {
            // Joining an absolute path would replace the output folder, and ".." could climb out
            // of it. The test is on the text, so a name such as "a..b.png" is refused too.
            if (picture.path.find("..") != std::string::npos || picture.path.starts_with("/")) {
                throw std::runtime_error("picture path leaves the folder: " + picture.path);
            }
            if (!writePicture(out / "pictures" / picture.path, picture)) {
                throw std::runtime_error("cannot write " + picture.path);
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "vorlane-server-content: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
