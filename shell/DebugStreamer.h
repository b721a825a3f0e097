#pragma once
// The on-screen debug overlay for a device without a log console: components with a debug
// switch append lines to the class-wide message list; each frame the overlay takes them, keeps
// the newest numberOfLines and shows them as green text at a corner, an edge or the centre of
// the screen (on the text object kTextObjectName), and with showTextArea also in a text area
// over the top third of the screen. One overlay exists and it is kept across scene loads.
//
//     DebugStreamer::messages(world()).push_back("VAM - " + text);
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class ScreenText;
class World;

class DebugStreamer : public Component {
public:
    static constexpr std::string_view kTextObjectName = "Debug Streamer";
    static constexpr int32_t kTextAreaDepth = -999999990;

    // The class-wide message list: lines appended since the overlay's last frame.
    static std::vector<std::string>& messages(World& world);

    bool showTextArea = false;
    bool showLineMovement = false;
    int32_t anchorAt = 6;  // a text anchor 0-8 (upper/middle/lower x left/centre/right): lower left
    int32_t numberOfLines = 5;
    int32_t pixelOffset = 5;
    Ref<SceneObject> guiObj;
    Ref<ScreenText> guiTxt;
    int32_t _anchorAt = -1;
    int32_t _pixelOffset = -1;
    std::vector<std::string> messageHistory;  // newest first
    int32_t messageHistoryLength = 0;
    std::string displayText;
    int32_t patternIndex = 0;
    std::array<std::string, 4> pattern{"-", "\\", "|", "/"};

    void awake() override;
    void update() override;
    void onGui() override;
    void onDisable() override;

private:
    void createTextObject();
    void applyPosition();
    void takeMessages();
};

}  // namespace vx
