/*
 * Drives a text field the way a player would: tap to focus, type through the dispatcher, then
 * submit or tap elsewhere. The shared scene wires a field to a label that shows its text and a
 * placeholder that shows while it is empty. Typed text goes to the dispatcher, which passes it on
 * only to a focused field, so the tests tap before they type.
 */
#include "engine/ui/UiInputField.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

struct FieldScene {
    explicit FieldScene(TestWorld& w) {
        addUi(w);
        Canvas& canvas = makeCanvas(w, "Rating Canvas", 0);
        // The taps at (150, 50) land in the middle of this box; (400, 500) is outside it.
        SceneObject& box = makeBox(w, canvas.object(), "feedbackInput", {0, 0, 300, 100});
        box.addComponent<UiImage>();
        field = &box.addComponent<UiInputField>();
        shown = &w->createObject("feedbackText", &box).addComponent<UiText>();
        hint = &w->createObject("placeholder", &box).addComponent<UiText>();
        hint->text = "Your feedback";
        field->textComponent = ref(shown);
        field->placeholder = ref(hint);
        dispatcher = UiInputDispatcher::current(w.world());
        w.runFrames(1);
    }
    UiInputField* field = nullptr;
    UiText* shown = nullptr;
    UiText* hint = nullptr;
    UiInputDispatcher* dispatcher = nullptr;
};

TEST(UiInputField, TakesTypedTextOnlyWhenFocused) {
    TestWorld w;
    FieldScene s(w);
    s.dispatcher->typeText("ignored");
    EXPECT_EQ(s.field->text(), "");
    EXPECT_TRUE(s.hint->object().activeSelf());

    w.tap({150, 50});
    ASSERT_TRUE(s.field->isFocused());
    EXPECT_TRUE(s.dispatcher->wantsTextInput());
    s.dispatcher->typeText("Great ");
    s.dispatcher->typeText("game");
    EXPECT_EQ(s.field->text(), "Great game");
    EXPECT_EQ(s.shown->text, "Great game");
    EXPECT_FALSE(s.hint->object().activeSelf());
    s.dispatcher->backspace();
    EXPECT_EQ(s.shown->text, "Great gam");

    w.tap({400, 500});  // a press elsewhere ends the editing
    EXPECT_FALSE(s.field->isFocused());
    s.dispatcher->typeText("x");
    EXPECT_EQ(s.field->text(), "Great gam");
}

TEST(UiInputField, RespectsTheCharacterLimitInCharacters) {
    TestWorld w;
    FieldScene s(w);
    s.field->characterLimit = 5;
    w.tap({150, 50});
    s.dispatcher->typeText("ab");
    s.dispatcher->typeText("\xC3\xA4\xE0\xA4\xB9xyz");  // "ä", Devanagari "ha", then more
    // The limit counts characters, not bytes: "ab" and the two non-ASCII letters make 4, "x" is
    // the fifth and "yz" is dropped.
    EXPECT_EQ(s.field->text(), "ab\xC3\xA4\xE0\xA4\xB9x");
    EXPECT_EQ(countCharacters(s.field->text()), 5u);
    s.dispatcher->backspace();
    s.dispatcher->backspace();  // removes the three bytes of one character
    EXPECT_EQ(s.field->text(), "ab\xC3\xA4");
    // The limit holds for text set from code too.
    s.field->setText("much too long");
    EXPECT_EQ(s.field->text(), "much ");
}

TEST(UiInputField, LineBreaksOnlyInMultiLineFields) {
    TestWorld w;
    FieldScene s(w);
    std::string ended;
    s.field->onEndEdit.add([&ended](const std::string& t) { ended = t; });
    w.tap({150, 50});
    s.dispatcher->typeText("one\ntwo");
    // A single-line field drops the line break and keeps the text on both sides of it.
    EXPECT_EQ(s.field->text(), "onetwo");
    s.dispatcher->submit();
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(ended, "onetwo");

    s.field->multiLine = true;
    s.field->setText("");
    w.tap({150, 50});
    s.dispatcher->typeText("one");
    // In a multi-line field submit adds a line break and keeps the focus.
    s.dispatcher->submit();
    s.dispatcher->typeText("two");
    EXPECT_EQ(s.field->text(), "one\ntwo");
    EXPECT_TRUE(s.field->isFocused());
}

}  // namespace
}  // namespace vx::test
