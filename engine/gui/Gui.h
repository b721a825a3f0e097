#pragma once
// The immediate-mode GUI pass. Components call it from onGui(); each call records commands in
// the frame's display list. State per call: depth (lower = in front and first to take input),
// colour, matrix (rotate or scale about a pivot), groups that clip and offset, and the skin.
//
// A button reports a click on the release of the first touch inside it, when the press began
// on the same button and it is the front-most button under the pointer. "Front-most" is
// decided from the previous pass's buttons, since a pass only knows all its buttons at its end.
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/GuiStyle.h"
#include "engine/math/Affine2.h"
#include "engine/math/Math.h"
#include "engine/gfx/GuiDisplayList.h"

namespace vx {

class Input;
class Log;
struct Touch;

class Gui {
public:
    // State that a component sets during its onGui().
    int depth = 0;
    Color color = Color::white();
    Affine2 matrix;
    GuiSkin skin;
    bool enabled = true;

    void label(Rect r, std::string_view text);
    void label(Rect r, std::string_view text, const GuiStyle& style);
    void box(Rect r, std::string_view text = {});
    void box(Rect r, std::string_view text, const GuiStyle& style);
    bool button(Rect r, std::string_view text);
    bool button(Rect r, std::string_view text, const GuiStyle& style);
    bool button(Rect r, const TexturePtr& image);
    bool button(Rect r, const TexturePtr& image, const GuiStyle& style);
    void drawTexture(Rect r, const TexturePtr& texture, ScaleMode mode = ScaleMode::StretchToFill, bool alphaBlend = true);
    // Shows the text and returns it; editing goes through the UI layer's text input.
    std::string textArea(Rect r, std::string_view text);

    void beginGroup(Rect r);
    void endGroup();
    void rotateAroundPivot(float degrees, Vec2 pivot) { matrix = Affine2::rotateAround(degrees, pivot) * matrix; }
    void scaleAroundPivot(Vec2 scale, Vec2 pivot) { matrix = Affine2::scaleAround(scale, pivot) * matrix; }

    // The frame's side.
    void setLog(Log* log) { log_ = log; }  // where misuse is reported; none: silent
    void beginPass(const Input& input, int screenWidth, int screenHeight);
    // The same for a native view over the app, which answers to the touches that began on it.
    void beginPass(const std::vector<Touch>& touches, int screenWidth, int screenHeight);
    // Resets per-component state; caller names the object whose onGui() follows, for messages.
    void beginComponent(int componentDepth, std::string_view caller = {});
    void endPass();
    const GuiDisplayList& displayList() const { return list_; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // The pointer in GUI coordinates (y downwards), or {-1, -1} with no touch.
    Vec2 pointer() const { return pointer_; }

    // The rectangle and uv part a texture takes in each scale mode.
    static void fitTexture(Rect r, float textureAspect, ScaleMode mode, Rect& outRect, Rect& outUv);

private:
    struct ButtonHit {
        int depth = 0;
        uint32_t order = 0;
        Rect local;       // before the matrix
        Rect clip;        // screen space
        Affine2 inverse;  // screen to local
    };
    // A command at r in the current group with the GUI's state; text commands take the tint,
    // size, alignment and wrapping of their style.
    GuiCommand& emit(GuiCommandKind kind, Rect r, const char* source, std::string_view text = {},
                     const GuiStyle* textStyle = nullptr);
    // image: none when null (or empty).
    void emitStyled(Rect r, std::string_view text, const TexturePtr* image, const GuiStyle& style, const char* source);
    // The style's background and the image, beneath the text.
    void emitUnderText(Rect r, const TexturePtr* image, const GuiStyle& style, const char* source);
    bool buttonCall(Rect r, std::string_view text, const TexturePtr& image, const GuiStyle& style);
    Rect screenBounds(Rect r) const;
    const ButtonHit* frontMostAt(Vec2 p) const;
    static bool sameButton(const ButtonHit& a, const ButtonHit& b);

    Log* log_ = nullptr;
    std::string_view caller_;  // valid during the caller's onGui()
    GuiDisplayList list_;
    std::vector<ButtonHit> buttons_, previousButtons_;
    struct Group { Vec2 offset; Rect clip; };
    std::vector<Group> groups_;
    int screenW_ = 0, screenH_ = 0;
    Vec2 pointer_{-1, -1};
    bool released_ = false;
    Vec2 releasePoint_;
    ButtonHit pressed_;
    bool pressHit_ = false;
    bool clickConsumed_ = false;
};

}  // namespace vx
