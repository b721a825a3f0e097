#pragma once
// What one GUI pass drew, in call order, for the renderer to draw and for tests to read.
// Coordinates are GUI pixels (origin top-left, y downwards) before the command's matrix.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Affine2.h"
#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"

namespace vx {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

enum class GuiCommandKind { Box, Texture, Text };

struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::Box;
    int depth = 0;            // lower = in front
    uint32_t order = 0;       // call order within the pass
    Rect rect;                // where it is drawn, in the command's space
    Affine2 matrix;           // GUI matrix at the call
    Rect clip;                // screen-space clip rectangle of the enclosing groups
    Color color;              // GUI colour times the content's own tint
    TexturePtr texture;       // Texture commands (and boxes with a background)
    Rect uv{0, 0, 1, 1};      // the part of the texture shown (crop and fit compute it)
    std::string text;         // Text commands
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool alphaBlend = true;
    const char* source = "";  // what made it: "label", "button", "box", "texture", "textarea"
};

// Reuses its commands from pass to pass so a steady GUI does not allocate.
class GuiDisplayList {
public:
    // The next command, as the last pass left it but for its texture, which is always empty.
    GuiCommand& push() {
        if (size_ == commands_.size()) commands_.emplace_back().text.reserve(textRoom_);
        GuiCommand& c = commands_[size_];
        c.order = static_cast<uint32_t>(size_++);
        return c;
    }
    // A copy of another list's command as the next command of this one.
    GuiCommand& pushCopy(const GuiCommand& other);
    // Gives a command of this list its text. Every command keeps room for the longest text the
    // list has held: texts move from command to command as a GUI changes, and with that room
    // they do so without allocating. A text longer than any before grows all of them at once.
    void setText(GuiCommand& c, std::string_view text) {
        if (text.size() > c.text.capacity()) growTextRoom(text.size());
        if (!sameText(c.text, text)) c.text.assign(text);
    }
    void clear() {
        for (size_t i = 0; i < size_; ++i) commands_[i].texture.reset();
        size_ = 0;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const GuiCommand& operator[](size_t i) const { return commands_[i]; }
    const GuiCommand* begin() const { return commands_.data(); }
    const GuiCommand* end() const { return commands_.data() + size_; }

    // Back to front: highest depth first, call order within a depth.
    void sortedForDrawing(std::vector<const GuiCommand*>& out) const;

private:
    void growTextRoom(size_t length);
    // A GUI's texts are short, and mostly the same as in the last pass: comparing them in place
    // costs less than the library's call.
    static bool sameText(const std::string& a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < b.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    std::vector<GuiCommand> commands_;
    size_t size_ = 0;
    size_t textRoom_ = 0;
};

}  // namespace vx
