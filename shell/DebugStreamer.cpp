/*
 * Shows queued debug messages as an on-screen text that survives scene loads. Other code adds
 * lines to the list in the world's run state; update moves them into messageHistory, rebuilds
 * displayText and empties the list. The same text feeds the text object and, when switched on, the
 * text area drawn in onGui.
 */
#include "shell/DebugStreamer.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/ui/ScreenText.h"
#include "shell/RunState.h"

namespace vx {

namespace {

struct SharedMessages {
    std::vector<std::string> messages;
};

constexpr Color kGreen{0, 1, 0, 1};

}  // namespace

std::vector<std::string>& DebugStreamer::messages(World& world) { return runState<SharedMessages>(world).messages; }

// An overlay that wakes while another exists destroys its own object, so the earlier one keeps its
// history.
void DebugStreamer::awake() {
    std::vector<DebugStreamer*> all;
    world().findObjectsOfType(all);
    if (all.size() > 1) {
        world().destroy(&object());
        return;
    }
    world().dontDestroyOnLoad(object());
}

void DebugStreamer::update() {
    if (!world().find(kTextObjectName)) createTextObject();
    if (anchorAt != _anchorAt || pixelOffset != _pixelOffset) applyPosition();
    takeMessages();
}

// The text object is a child of the overlay, so it goes along across scene loads.
void DebugStreamer::createTextObject() {
    SceneObject& text = world().createObject(std::string(kTextObjectName), &object());
    text.localPosition = {0, 0, 0};
    text.localScale = {0, 0, 1};
    ScreenText& screenText = text.addComponent<ScreenText>();
    screenText.color = kGreen;
    screenText.text = displayText;
    guiObj = ref(text);
    guiTxt = ref(screenText);
    applyPosition();
}

void DebugStreamer::applyPosition() {
    // Remembered before the range check, so an anchor outside 0 to 8 is not tried again every
    // frame.
    _anchorAt = anchorAt;
    _pixelOffset = pixelOffset;
    if (anchorAt < 0 || anchorAt > 8 || !guiObj || !guiTxt) return;
    // Anchors count row by row from the top left. Anchor 5 is column 2, row 1: position (1, 0.5),
    // with the offset pushing left by o and not vertically.
    const int column = anchorAt % 3, row = anchorAt / 3;
    const float o = static_cast<float>(pixelOffset);
    const float x[] = {0, 0.5f, 1}, y[] = {1, 0.5f, 0};
    const float offsetX[] = {o, 0, -o}, offsetY[] = {-o, 0, o};
    guiObj->setPosition({x[column], y[row], 0});
    guiTxt->anchor = static_cast<TextAnchor>(anchorAt);
    guiTxt->alignment = static_cast<ScreenText::Alignment>(column);
    guiTxt->pixelOffset = {offsetX[column], offsetY[row]};
}

void DebugStreamer::takeMessages() {
    std::vector<std::string>& incoming = messages(world());
    for (const std::string& message : incoming) {
        std::string line = message;
        if (showLineMovement) line += "\t" + pattern[static_cast<size_t>(patternIndex)];
        // The newest line goes to the front and the oldest drop off the back; the text is built in
        // reverse, so the newest line stands at the bottom.
        messageHistory.insert(messageHistory.begin(), std::move(line));
        patternIndex = (patternIndex + 1) % 4;
        while (static_cast<int32_t>(messageHistory.size()) > numberOfLines && !messageHistory.empty()) messageHistory.pop_back();
        messageHistoryLength = static_cast<int32_t>(messageHistory.size());
        displayText.clear();
        for (auto it = messageHistory.rbegin(); it != messageHistory.rend(); ++it) {
            if (!displayText.empty()) displayText += '\n';
            displayText += *it;
        }
        // Without a text object displayText is still kept, and createTextObject starts from it.
        if (guiTxt) {
            guiTxt->color = kGreen;
            guiTxt->text = displayText;
        }
    }
    incoming.clear();
}

void DebugStreamer::onGui() {
    if (!showTextArea) return;
    Gui& gui = world().gui();
    gui.depth = kTextAreaDepth;
    gui.textArea({0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight()) / 3}, displayText);
}

// The text object goes at once: deactivated now, destroyed at the end of the frame.
void DebugStreamer::onDisable() {
    if (!guiObj) return;
    guiObj->setActive(false);
    world().destroy(guiObj.get());
    guiObj = {};
    guiTxt = {};
}

}  // namespace vx
