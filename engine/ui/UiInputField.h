#pragma once
// A text input. A click focuses it (and takes the focus from any other field); typed text then
// arrives through the current UiInputDispatcher (typeText, backspace, submit). The field shows
// its text in textComponent and shows placeholder's object only while the text is empty.
// characterLimit counts characters (code points), not bytes; 0 means no limit.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiText.h"

namespace vx {

class UiInputField : public Component {
public:
    bool interactable = true;
    bool multiLine = false;       // "\n" is kept; a single-line field ends editing on it
    int characterLimit = 0;
    Ref<UiText> textComponent;
    Ref<UiText> placeholder;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit, line breaks dropped in a single-line field).
    void setText(std::string_view text);
    bool isFocused() const { return focused_; }

    // Editing, called by the dispatcher for the focused field.
    void insert(std::string_view utf8);
    void deleteLastCharacter();
    void setFocused(bool focused);

    void start() override { refresh(); }

private:
    bool append(std::string_view utf8);
    void refresh();

    std::string text_;
    bool focused_ = false;
};

// Characters (code points) in UTF-8 text.
size_t countCharacters(std::string_view utf8);

}  // namespace vx
