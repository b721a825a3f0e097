#include "engine/ui/UiInputField.h"

#include "engine/core/SceneObject.h"

namespace vx {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

size_t countCharacters(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8)
        if (!isContinuationByte(c)) ++n;
    return n;
}

void UiInputField::setText(std::string_view text) {
    // Copied first: text may view this field's own text.
    std::string incoming(text);
    std::string before = std::move(text_);
    text_.clear();
    append(incoming);
    if (text_ == before) return;
    refresh();
    onValueChanged.invoke(text_);
}

void UiInputField::insert(std::string_view utf8) {
    if (!append(utf8)) return;
    refresh();
    onValueChanged.invoke(text_);
}

// Appends whole characters while the limit allows; a character is a lead byte with the
// continuation bytes after it, so a cut never leaves half of one.
bool UiInputField::append(std::string_view utf8) {
    size_t count = countCharacters(text_);
    size_t before = text_.size();
    size_t i = 0;
    while (i < utf8.size()) {
        size_t next = i + 1;
        while (next < utf8.size() && isContinuationByte(utf8[next])) ++next;
        bool lineBreak = utf8[i] == '\n' || utf8[i] == '\r';
        if (!lineBreak || multiLine) {
            if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
            text_.append(utf8, i, next - i);
            ++count;
        }
        i = next;
    }
    return text_.size() != before;
}

void UiInputField::deleteLastCharacter() {
    if (text_.empty()) return;
    while (!text_.empty() && isContinuationByte(text_.back())) text_.pop_back();
    if (!text_.empty()) text_.pop_back();
    refresh();
    onValueChanged.invoke(text_);
}

void UiInputField::setFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    if (!focused) onEndEdit.invoke(text_);
}

void UiInputField::refresh() {
    if (UiText* shown = textComponent.get()) shown->text = text_;
    if (UiText* hint = placeholder.get()) hint->object().setActive(text_.empty());
}

}  // namespace vx
