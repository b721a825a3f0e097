/*
 * Keeps at most one input field as the keyboard target and forwards typed text, deletions and the
 * Return key to it. Without a focused field these calls do nothing.
 */
#include "engine/ui/UiInputDispatcher.h"

#include "engine/core/World.h"
#include "engine/ui/UiInputField.h"

namespace vx {

UiInputDispatcher* UiInputDispatcher::current(const World& world) {
    for (const auto& o : world.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        auto* d = o->getComponent<UiInputDispatcher>();
        if (d && d->enabled()) return d;
    }
    return nullptr;
}

void UiInputDispatcher::typeText(std::string_view utf8) {
    UiInputField* field = focused_.get();
    if (field && field->interactable) field->insert(utf8);
}

void UiInputDispatcher::backspace() {
    UiInputField* field = focused_.get();
    if (field && field->interactable) field->deleteLastCharacter();
}

void UiInputDispatcher::submit() {
    UiInputField* field = focused_.get();
    if (!field) return;
    // Goes through typeText(), so a field that is not interactable gets no line break either.
    if (field->multiLine) typeText("\n");
    else clearFocus();
}

void UiInputDispatcher::focus(UiInputField* field) {
    if (focused_.get() == field) return;
    clearFocus();
    if (!field) return;
    focused_ = ref(field);
    field->setFocused(true);
}

void UiInputDispatcher::clearFocus() {
    UiInputField* field = focused_.get();
    // Emptied before setFocused(false), which runs the onEndEdit handlers: they already see no
    // focused field, and a focus they set is not wiped afterwards.
    focused_.reset();
    if (field) field->setFocused(false);
}

}  // namespace vx
