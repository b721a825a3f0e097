#pragma once
// The UI layer's event dispatcher: a component on a scene object of its own. While a scene has
// an active, enabled one (the current dispatcher), canvases with an enabled UiInputReceiver
// take touches; without one the whole UI layer is deaf. It also holds the keyboard focus and
// is where typed text enters: the app's window (SDL text input) and tests call typeText(),
// backspace() and submit().
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vx {

class UiInputField;
class World;

class UiInputDispatcher : public Component {
public:
    // The first active, enabled dispatcher of the world, or nullptr.
    static UiInputDispatcher* current(const World& world);

    void typeText(std::string_view utf8);
    void backspace();
    // The Return key: a line break in a multi-line field, the end of editing otherwise.
    void submit();

    UiInputField* focusedField() const { return focused_.get(); }
    void focus(UiInputField* field);
    void clearFocus();
    // True while a field has the focus (the window turns the platform's text input on).
    bool wantsTextInput() const { return focused_.get() != nullptr; }

    void onDisable() override { clearFocus(); }

private:
    Ref<UiInputField> focused_;
};

}  // namespace vx
