/*
 * Builds two dialogs out of canvases, cards, labels and buttons: the rating prompt with its four
 * cards, and the rate-it-now dialog with a single one. Small helpers make the shared parts;
 * PromptBuilder and RateNowBuilder put them together and store references to the pieces in the
 * fields of RateItAutomatic and RateItNow. From then on taps flow the other way: a button's
 * callback calls the component, mostly deactivateRating with a word that names the answer. Both
 * canvases are built switched off, so building a dialog does not show it.
 */
#include "scenes/RatingDialogs.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "assets/strings/LocalizedStrings.h"
#include "consent/GuiInputBlocker.h"
#include "consent/ScreenBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "menus/RateItAutomatic.h"
#include "menus/RateItNow.h"
#include "menus/VLStars.h"
#include "scenes/GameScene.h"

namespace vx::scenes {

namespace {

using VorlaneConsent::addClick;
using VorlaneConsent::addImage;
using VorlaneConsent::addText;
using VorlaneConsent::areaNode;
using VorlaneConsent::pinnedNode;

const Color kHeader = Color::white();
const Color kBody{0.13f, 0.16f, 0.34f, 1};
// In front of the menus' GUI icons and buttons, behind the quit menu, which may open over it.
constexpr int kGuiBlockerDepth = -1900000;

// Adds the "ui/" folder, so callers give bare picture names.
TexturePtr pic(World& w, std::string_view name) { return generatedPicture(w, "ui/" + std::string(name)); }

// The English texts a dialog starts with, and the pre-made right-to-left texts.
struct DialogTexts {
    // A reference to the one built-in table, so each builder can hold its own DialogTexts without
    // copying the texts.
    const strings::LocalizedStrings& all = strings::LocalizedStrings::builtIn();

    std::string english(std::string_view table, std::string_view column) const {
        // A missing text turns into an empty label instead of stopping the build.
        return all.text(table, column, strings::rowKey(SystemLanguage::English)).value_or("");
    }
    // Here the row picks the language, "Arabic" or the Persian row, while the table is fixed.
    std::string rightToLeft(std::string_view column, std::string_view row) const {
        return all.text("ratingPromptRightToLeft", column, row).value_or("");
    }
};

// The dialog's canvas: a dimmed backdrop that takes every tap beside the card, in front of the
// menus (also their immediate-mode GUI buttons).
SceneObject& dialogCanvas(World& w, std::string name, int order) {
    // Returns the canvas switched off; the build functions hand it to their component as myPanel.
    SceneObject& root = VorlaneConsent::screenCanvas(w, std::move(name), order);
    root.getComponent<vx::Canvas>()->overGui = true;
    SceneObject& dim = areaNode(w, "Backdrop", root, {0, 0}, {1, 1});
    // No picture, just a dark tint at 60 percent. Unlike the decorations further down, its
    // raycastTarget is not cleared, since it has to catch the taps.
    addImage(dim, nullptr, {0.02f, 0.03f, 0.08f, 0.6f});
    // The blocker deals with the immediate-mode GUI, which the backdrop image alone does not
    // cover.
    root.addComponent<VorlaneConsent::GuiInputBlocker>().depth = kGuiBlockerDepth;
    root.setActive(false);
    return root;
}

// A centred card of 900 by 1000 units. Positions on it are fractions of its size, with y counted
// from the top: titles sit near 0.1 and the lowest buttons near 0.9.
SceneObject& card(World& w, std::string name, SceneObject& canvas, bool active) {
    SceneObject& c = pinnedNode(w, std::move(name), canvas, {0.5f, 0.5f}, {900, 1000});
    addImage(c, pic(w, "rating_card"));
    c.setActive(active);
    return c;
}

UiText& label(World& w, std::string name, SceneObject& parent, Vec2 at, Vec2 size, std::string text, int fontSize,
              Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    SceneObject& node = pinnedNode(w, std::move(name), parent, at, size);
    UiText& t = addText(node, std::move(text), fontSize, alignment, color);
    // Translations differ in length, so a long one breaks into lines within the given size.
    t.wordWrap = true;
    return t;
}

// A label with its pre-made Arabic and Persian twins at the same place, switched off.
struct Twins {
    Ref<SceneObject>* arabic;
    Ref<SceneObject>* persian;
};

// Makes three labels in the same rectangle: the main one, which is returned, and the two twins,
// which go into the slots of `twins`. Both slots are written without a check, so neither pointer
// may be null. The main text and the twins can come from differently named columns, because the
// right-to-left table has its own names.
Ref<UiText> twinnedLabel(World& w, const DialogTexts& texts, std::string name, SceneObject& parent, Vec2 at, Vec2 size,
                         std::string text, int fontSize, Color color, std::string_view rightToLeftColumn, Twins twins,
                         TextAnchor alignment = TextAnchor::MiddleCenter) {
    UiText& main = label(w, name, parent, at, size, std::move(text), fontSize, color, alignment);
    // Left-aligned text has to start at the right edge in Arabic and Persian. Just MiddleLeft is
    // mirrored; another left alignment such as UpperLeft would pass through unchanged.
    const TextAnchor mirrored = alignment == TextAnchor::MiddleLeft ? TextAnchor::MiddleRight : alignment;
    const std::pair<Ref<SceneObject>*, std::string_view> rows[] = {{twins.arabic, "Arabic"},
                                                                   {twins.persian, strings::kPersianRow}};
    for (const auto& [slot, row] : rows) {
        // The twin's name carries its row, as in "rateIt (Arabic)". That is why `name` is copied,
        // not moved, into the main label above.
        UiText& t = label(w, name + " (" + std::string(row) + ")", parent, at, size,
                          texts.rightToLeft(rightToLeftColumn, row), fontSize, color, mirrored);
        // Off from the start, or three texts would lie on top of each other.
        t.object().setActive(false);
        *slot = ref(t.object());
    }
    return ref(main);
}

// A picture button; its label and twins are added by the caller on the returned node.
SceneObject& button(World& w, std::string name, SceneObject& parent, Vec2 at, Vec2 size, std::string_view picture,
                    std::function<void()> onClick) {
    // The node is returned so that a caller can hang a label on it or switch the button off.
    SceneObject& node = pinnedNode(w, std::move(name), parent, at, size);
    addImage(node, pic(w, picture));
    addClick(node, std::move(onClick));
    return node;
}

void closeMark(World& w, SceneObject& parent, std::function<void()> onClick) {
    // On a card of 900 by 1000 the centre lies at (837, 75), so the mark covers 789 to 885 across.
    button(w, "Close", parent, {0.93f, 0.075f}, {96, 96}, "button_close", std::move(onClick));
}

// Five stars in a row; clicking one also runs `chosen(star)`.
VLStars& starRow(World& w, SceneObject& parent, float y, const std::function<void(int)>& chosen) {
    // The row is 800 wide and its stars sit at 0.1, 0.3, 0.5, 0.7 and 0.9 of that, so the centres
    // are 160 apart. At 150 wide, neighbouring stars keep a gap of 10.
    SceneObject& row = pinnedNode(w, "Stars", parent, {0.5f, y}, {800, 160});
    auto& stars = row.addComponent<VLStars>();
    for (int i = 0; i < 5; ++i) {
        SceneObject& star = pinnedNode(w, "Star " + std::to_string(i + 1), row, {0.1f + 0.2f * static_cast<float>(i), 0.5f},
                                       {150, 150});
        // Built with the full star picture at 35 percent opacity, so no star looks chosen yet.
        UiImage& image = addImage(star, pic(w, "star_full"), {1, 1, 1, 0.35f});
        // The slot number equals the index passed to click() below; the two have to stay in step.
        stars.starImages[static_cast<size_t>(i)] = ref(image);
        // The callback outlives this function, so it holds copies of i and chosen, and a reference
        // to the stars that it tests before use. Indices start at 0: a tap on "Star 3" passes 2.
        addClick(star, [s = ref(stars), i, chosen] {
            if (!s) return;
            s->click(i);
            // `chosen` may be empty, as on the prompt's final picture. It runs after click(), when
            // the stars have already taken the choice.
            if (chosen) chosen(i);
        });
    }
    return stars;
}

// Each dialog gets an input dispatcher of its own, switched off here and handed to its component
// as myEventSystem.
SceneObject& eventSystem(World& w, std::string name) {
    SceneObject& o = w.createObject(std::move(name));
    o.addComponent<UiInputDispatcher>();
    o.setActive(false);
    return o;
}

// ---- The rating prompt

using Answer = std::function<void()>;

// Lives just as long as the build. The callbacks it creates must therefore capture ref(prompt) and
// never `this`, which would dangle once the cards are built. The four card methods do not depend
// on each other; each creates its card switched off.
struct PromptBuilder {
    World& w;
    RateItAutomatic& prompt;
    DialogTexts texts;

    std::string english(std::string_view column) const { return texts.english("ratingPrompt", column); }

    // Makes a button callback that closes with the given word. The words are plain strings that
    // deactivateRating receives unchanged, so renaming one here means changing its handling too.
    Answer answer(std::string logType) const {
        return [p = ref(prompt), logType] {
            // The prompt may be gone by the time of the tap; then nothing happens.
            if (p) p->deactivateRating(logType);
        };
    }

    void startPicture(SceneObject& canvas) {
        SceneObject& c = card(w, "Start Picture", canvas, false);
        prompt.startPicturePanel = ref(c);
        // In the twin pairs the Arabic slot comes first and the Persian one second, here the field
        // that ends in plain RTL. Swapping them would compile and show the wrong language.
        prompt.textPictureTop = twinnedLabel(w, texts, "textPictureTop", c, {0.5f, 0.115f}, {760, 200},
                                             english("textPictureTop"), 62, kHeader, "textPictureTop",
                                             {&prompt.textPictureTopRTLArab, &prompt.textPictureTopRTL});
        // A decoration; clearing raycastTarget keeps it out of the tap handling.
        addImage(pinnedNode(w, "Heart", c, {0.5f, 0.4f}, {280, 280}), pic(w, "rating_heart")).raycastTarget = false;
        prompt.rateIt = twinnedLabel(w, texts, "rateIt", c, {0.5f, 0.6f}, {820, 80}, english("rateIt"), 48, kBody,
                                     "rateIt", {&prompt.rateItRTLArab, &prompt.rateItRTL});
        // The one button on this card that calls realRating() and not deactivateRating().
        SceneObject& yes = button(w, "Yes Button", c, {0.5f, 0.74f}, {640, 150}, "button_green", [p = ref(prompt)] {
            if (p) p->realRating();
        });
        prompt.yesButton = twinnedLabel(w, texts, "yesButton", yes, {0.5f, 0.45f}, {600, 120}, english("yesButton"), 50,
                                        kHeader, "yesButton", {&prompt.yesButtonRTLArab, &prompt.yesButtonRTL});
        SceneObject& no = button(w, "No Button", c, {0.5f, 0.89f}, {640, 130}, "button_grey", answer("no"));
        prompt.noButton = twinnedLabel(w, texts, "noButton", no, {0.5f, 0.45f}, {600, 110}, english("noButton"), 42,
                                       kHeader, "noButton", {&prompt.noButtonRTLArab, &prompt.noButtonRTL});
        closeMark(w, c, answer("exit"));
    }

    void finalPicture(SceneObject& canvas) {
        SceneObject& c = card(w, "Final Picture", canvas, false);
        prompt.endPicturePanel = ref(c);
        // The two tables name this column differently: "textFinalPictureTitle" for English,
        // "finalPictureTitle" for the twins.
        prompt.textFinalPictureTitle = twinnedLabel(
            w, texts, "textFinalPictureTitle", c, {0.5f, 0.115f}, {760, 200}, english("textFinalPictureTitle"), 62,
            kHeader, "finalPictureTitle", {&prompt.testFinalPictureTitleRTLArab, &prompt.testFinalPictureTitleRTL});
        // No extra callback: this card has no reply texts, so VLStars alone handles the choice.
        VLStars& stars = starRow(w, c, 0.45f, nullptr);
        SceneObject& rate = button(w, "Rate Button", c, {0.5f, 0.76f}, {640, 160}, "button_orange", answer("rate"));
        addImage(pinnedNode(w, "Badge", rate, {0.5f, 0.46f}, {120, 120}), pic(w, "rate_badge")).raycastTarget = false;
        SceneObject& ok = button(w, "OK Button", c, {0.5f, 0.76f}, {330, 200}, "button_check", answer("ratequit"));
        // Both buttons share one place on the card, so they start hidden and are handed to
        // VLStars, which holds the choice of stars.
        rate.setActive(false);
        ok.setActive(false);
        stars.buttonRate = ref(rate);
        stars.buttonOK = ref(ok);
        closeMark(w, c, answer("exit"));
    }

    void feedbackPicture(SceneObject& canvas) {
        SceneObject& c = card(w, "Feedback Picture", canvas, false);
        prompt.endTextPanelQuit = ref(c);
        // The names cross on this card. The title takes the English column "rateIt" and keeps its
        // twins in the textNoRateIt fields, while the field textNoRateIt itself holds the label of
        // the rate button, whose twins go into the textNoRateItButton fields.
        prompt.textNoTitle = twinnedLabel(w, texts, "textNoTitle", c, {0.5f, 0.115f}, {760, 200}, english("rateIt"), 62,
                                          kHeader, "textNoRateIt", {&prompt.textNoRateItRTLArab, &prompt.textNoRateItRTL});
        // Left-aligned, so its twins come out right-aligned.
        prompt.textNoFeedback = twinnedLabel(w, texts, "textNoFeedback", c, {0.5f, 0.31f}, {780, 70},
                                             english("textNoFeedback"), 40, kBody, "textNoFeedback",
                                             {&prompt.textNoFeedbackRTLArab, &prompt.textNoFeedbackRTL},
                                             TextAnchor::MiddleLeft);
        SceneObject& box = pinnedNode(w, "Feedback Input", c, {0.5f, 0.49f}, {780, 260});
        addImage(box, pic(w, "feedback_box"));
        auto& input = box.addComponent<UiInputField>();
        input.characterLimit = 500;
        // The typed text and the hint have the same rectangle, size and alignment, so typing
        // starts exactly where the dots stood.
        UiText& typed = label(w, "feedbackText", box, {0.5f, 0.5f}, {730, 220}, "", 38, kBody, TextAnchor::UpperLeft);
        UiText& hint = label(w, "Placeholder", box, {0.5f, 0.5f}, {730, 220}, "...", 38, {0.5f, 0.55f, 0.7f, 1},
                             TextAnchor::UpperLeft);
        input.textComponent = ref(typed);
        input.placeholder = ref(hint);
        // The prompt gets both the label and the input field that writes to it.
        prompt.feedbackText = ref(typed);
        prompt.feedbackInput = ref(input);
        // Sends the same word as the OK button of the final picture, so a change to how "ratequit"
        // is handled touches both cards.
        button(w, "Send Button", c, {0.27f, 0.73f}, {300, 180}, "button_send", answer("ratequit"));
        SceneObject& cancel = button(w, "Cancel Button", c, {0.68f, 0.73f}, {420, 130}, "button_grey", answer("ratecancel"));
        prompt.cancelButton = twinnedLabel(w, texts, "cancelButton", cancel, {0.5f, 0.45f}, {380, 110},
                                           english("cancelButton"), 42, kHeader, "cancelButton",
                                           {&prompt.cancelButtonRTLArab, &prompt.cancelButtonRTL});
        SceneObject& rate = button(w, "Rate Button", c, {0.5f, 0.89f}, {640, 130}, "button_orange", answer("rate"));
        prompt.textNoRateIt = twinnedLabel(w, texts, "textNoRateIt", rate, {0.5f, 0.45f}, {600, 110}, english("rateIt"),
                                           44, kHeader, "textNoRateItButton",
                                           {&prompt.textNoRateItButtonRTLArab, &prompt.textNoRateItButtonRTL});
    }

    void askAgainPicture(SceneObject& canvas) {
        SceneObject& c = card(w, "Ask Again Picture", canvas, false);
        prompt.askAgainPanel = ref(c);
        prompt.rateItAskAgainTitle = twinnedLabel(
            w, texts, "rateItAskAgainTitle", c, {0.5f, 0.115f}, {760, 200}, english("rateItAskAgainTitle"), 58, kHeader,
            "rateItAskAgainTitle", {&prompt.rateItAskAgainTitleArabText, &prompt.rateItAskAgainTitlePersText});
        UiImage& character = addImage(pinnedNode(w, "Character", c, {0.24f, 0.45f}, {330, 330}), pic(w, "rating_character_1"));
        character.raycastTarget = false;
        character.preserveAspect = true;
        prompt.rateCharacterImageUI = ref(character);
        // The character starts with the first of these three pictures; the prompt holds the whole
        // set and the image to put them in.
        prompt.rateCharacterImage = {pic(w, "rating_character_1"), pic(w, "rating_character_2"), pic(w, "rating_character_3")};
        SceneObject& bubble = pinnedNode(w, "Bubble", c, {0.66f, 0.42f}, {540, 320});
        addImage(bubble, pic(w, "speech_bubble")).raycastTarget = false;
        prompt.rateItBubble = twinnedLabel(w, texts, "rateItBubble", bubble, {0.5f, 0.42f}, {480, 240},
                                           english("rateItBubble"), 32, kBody, "rateItBubble",
                                           {&prompt.rateItArabText, &prompt.rateItPersianText});
        // "rate_2" keeps this card's answer apart from the "rate" of the final and feedback
        // pictures.
        SceneObject& rate = button(w, "Rate Button", c, {0.5f, 0.73f}, {640, 150}, "button_orange", answer("rate_2"));
        prompt.rateItAskAgain = twinnedLabel(w, texts, "rateItAskAgain", rate, {0.5f, 0.45f}, {600, 120},
                                             english("rateIt"), 48, kHeader, "textNoRateItAskAgainButton",
                                             {&prompt.textNoRateItAskAgainButtonRTLArab, &prompt.textNoRateItAskAgainButtonRTL});
        SceneObject& done = button(w, "Already Done Button", c, {0.5f, 0.89f}, {640, 130}, "button_grey",
                                   answer("alreadydone"));
        prompt.alreadyDoneText = twinnedLabel(w, texts, "alreadyDoneText", done, {0.5f, 0.45f}, {600, 110},
                                              english("alreadyDoneText"), 42, kHeader, "alreadyDone",
                                              {&prompt.alreadyDoneArabText, &prompt.alreadyDonePersText});
        // A child of the card, not of the button, placed at the button's right end. It starts
        // hidden, and the prompt reaches it through alreadyDone.
        SceneObject& mark = pinnedNode(w, "Already Done Mark", c, {0.9f, 0.89f}, {110, 70});
        addImage(mark, pic(w, "button_check")).raycastTarget = false;
        mark.setActive(false);
        prompt.alreadyDone = ref(mark);
        closeMark(w, c, answer("exit"));
    }
};

// ---- Rate it now

struct RateNowBuilder {
    World& w;
    RateItNow& dialog;
    DialogTexts texts;

    std::string english(std::string_view column) const { return texts.english("rateItNow", column); }

    Answer answer(std::string logType) const {
        return [d = ref(dialog), logType] {
            if (d) d->deactivateRating(logType);
        };
    }

    void build(SceneObject& canvas) {
        // Active at once, since there is no other card to choose from; the switched-off canvas
        // keeps it hidden.
        SceneObject& c = card(w, "Card", canvas, true);
        // Narrower than the card: the close mark sits at its top-right corner.
        dialog.textTop = ref(label(w, "textTop", c, {0.47f, 0.115f}, {720, 210}, english("textTop"), 48, kHeader));
        dialog.textStar = ref(label(w, "textStar", c, {0.5f, 0.33f}, {800, 70}, english("textStar"), 42, kBody));
        // Each number of stars has its answer under the stars.
        std::vector<Ref<UiText>> replies;
        // Lets the loop reach the five separate fields by index: i = 0 fills text1 from the column
        // "text1", i = 4 fills text5.
        Ref<UiText>* slots[] = {&dialog.text1, &dialog.text2, &dialog.text3, &dialog.text4, &dialog.text5};
        for (int i = 0; i < 5; ++i) {
            UiText& reply = label(w, "text" + std::to_string(i + 1), c, {0.5f, 0.63f}, {800, 140},
                                  english("text" + std::to_string(i + 1)), 38, kBody);
            // The five replies share one place, so none may show before a star is chosen.
            reply.object().setActive(false);
            *slots[i] = ref(reply);
            replies.push_back(ref(reply));
        }
        // The list is captured by value, because the local vector is gone when a star is tapped.
        // Each tap sets all five replies, so a new choice replaces the old one: star 2 shows
        // "text3" and hides the others.
        VLStars& stars = starRow(w, c, 0.47f, [replies](int star) {
            for (size_t i = 0; i < replies.size(); ++i)
                if (replies[i]) replies[i]->object().setActive(static_cast<int>(i) == star);
        });
        SceneObject& ok = button(w, "OK Button", c, {0.5f, 0.84f}, {520, 150}, "button_blue", answer("ok"));
        dialog.ok = ref(label(w, "ok", ok, {0.5f, 0.45f}, {480, 120}, english("ok"), 50, kHeader));
        SceneObject& rate = button(w, "Rate Button", c, {0.5f, 0.84f}, {640, 150}, "button_orange", answer("rate"));
        dialog.rateIt = ref(label(w, "rateIt", rate, {0.5f, 0.45f}, {600, 120}, english("rateIt"), 50, kHeader));
        ok.setActive(false);
        rate.setActive(false);
        // The same two buttons go to the stars and to the dialog, so both components can reach
        // them.
        stars.buttonOK = ref(ok);
        stars.buttonRate = ref(rate);
        dialog.okButton = ref(ok);
        dialog.rateButton = ref(rate);
        closeMark(w, c, answer("exit"));
    }
};

}  // namespace

// The pointer is filled inside the callback and dereferenced after it, so this relies on
// world.build() running the callback before it returns.
RateItAutomatic& buildRatingPrompt(World& world) {
    RateItAutomatic* made = nullptr;
    world.build([&] {
        auto& prompt = world.createObject(std::string(RateItAutomatic::kObjectName)).addComponent<RateItAutomatic>();
        // One below the rate-it-now canvas at 61, so that dialog lies in front if both are open.
        SceneObject& canvas = dialogCanvas(world, "Rating Panel", 60);
        prompt.myPanel = ref(canvas);
        prompt.myEventSystem = ref(eventSystem(world, "Rating Event System"));
        // The cards need the component and the canvas, so both exist before the builder starts.
        PromptBuilder b{world, prompt, {}};
        b.startPicture(canvas);
        b.finalPicture(canvas);
        b.feedbackPicture(canvas);
        b.askAgainPicture(canvas);
        // Shown when it is due, a few seconds after the menu opens.
        prompt.instantStartActive = true;
        made = &prompt;
    });
    return *made;
}

// startButton may be null, as in the start scene. The dialog is then complete but no button opens
// it; the caller uses the returned component instead.
RateItNow& buildRateItNow(World& world, SceneObject* startButton) {
    RateItNow* made = nullptr;
    world.build([&] {
        auto& dialog = world.createObject(std::string(RateItNow::kObjectName)).addComponent<RateItNow>();
        SceneObject& canvas = dialogCanvas(world, "Rate It Now Panel", 61);
        dialog.myPanel = ref(canvas);
        dialog.myEventSystem = ref(eventSystem(world, "Rate It Now Event System"));
        RateNowBuilder{world, dialog, {}}.build(canvas);
        if (startButton) {
            dialog.startButton = ref(startButton);
            // The button and the dialog are separate objects, so the tap checks that the dialog
            // still exists.
            addClick(*startButton, [d = ref(dialog)] {
                if (d) d->activateRating();
            });
        }
        made = &dialog;
    });
    return *made;
}

}  // namespace vx::scenes
