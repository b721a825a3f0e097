/*
 * Builds the consent canvas from code and connects it to the age gate. The root carries the VLGDPR
 * component, whose fields receive the labels and buttons made here, and taps call back into its
 * accept, OnClick and confirm. The gate's play button gets the root as its GDPR object, which it
 * shows from age 16 on. Everything is made inside one world.build call, which ends with the canvas
 * hidden.
 */
#include "consent/ConsentScreen.h"

#include "consent/PlayButton.h"
#include "consent/ScreenShownReport.h"
#include "consent/ScreenTexts.h"
#include "consent/VLGDPR.h"
#include "consent/resolutionCheck.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace VorlaneConsent {
namespace {

// A frame of one layout: a bordered panel around the content area.
vx::SceneObject& layoutFrame(vx::World& world, const char* name, vx::SceneObject& root, vx::Vec2 from, vx::Vec2 to) {
    vx::SceneObject& frame = areaNode(world, name, root, from, to);
    addImage(frame, nullptr, {0.35f, 0.5f, 0.9f, 0.9f}).raycastTarget = false;
    // The inner panel leaves a thin rim of the frame visible as its border: in a portrait frame
    // 1015 units wide, 0.004 of the width is about 4 units on each side.
    vx::SceneObject& inside = areaNode(world, "Inside", frame, {0.004f, 0.003f}, {0.996f, 0.997f});
    addImage(inside, nullptr, {0.07f, 0.1f, 0.22f, 1}).raycastTarget = false;
    return frame;
}

vx::UiText& checkLabel(vx::World& world, const char* name, vx::SceneObject& control, const std::string& text,
                       vx::TexturePtr box) {
    vx::SceneObject& labelObject = areaNode(world, name, control, {0.2f, 0}, {0.95f, 0.9f});
    vx::UiText& label = addText(labelObject, text, 46, vx::TextAnchor::MiddleCenter);
    // The box is a child of the label, so hiding the label hides it too. The negative x puts it
    // left of the text: in the 820-unit accept button the label starts at 164 and is 615 wide, so
    // the box centre lies at 164 - 0.12 * 615, about 90.
    vx::SceneObject& check = pinnedNode(world, "Box", labelObject, {-0.12f, 0.5f}, {92, 92});
    addImage(check, std::move(box)).raycastTarget = false;
    return label;
}

VorlaneGDPR::VLGDPR& buildConsentObjects(vx::World& world, const PictureSource& pictures, const AgeGateScreen& gate) {
    vx::SceneObject& root = screenCanvas(world, kConsentName, 60);
    auto& gdpr = root.addComponent<VorlaneGDPR::VLGDPR>();
    root.addComponent<ScreenShownReport>().screen = "consent";
    auto& layouts = root.addComponent<VorlaneGDPR::resolutionCheck>();

    vx::SceneObject& background = areaNode(world, "Background", root, {0, 0}, {1, 1});
    addImage(background, nullptr, {0.03f, 0.04f, 0.1f, 1});
    layouts.Portrait = vx::ref(layoutFrame(world, "Portrait", root, {0.03f, 0.015f}, {0.97f, 0.985f}));
    layouts.Landscape = vx::ref(layoutFrame(world, "Landscape", root, {0.02f, 0.03f}, {0.98f, 0.97f}));
    layouts.Cube = vx::ref(layoutFrame(world, "Cube", root, {0.03f, 0.025f}, {0.97f, 0.975f}));

    vx::SceneObject& shield = pinnedNode(world, "Shield", root, {0.5f, 0.06f}, {100, 100});
    addImage(shield, pictures("ui/shield")).raycastTarget = false;

    vx::SceneObject& bubble = areaNode(world, "Statement", root, {0.08f, 0.11f}, {0.92f, 0.37f});
    // Languages without a row keep these English texts.
    gdpr.bubbleText = vx::ref(addText(bubble, consentStatement("English", kMakerCompany).value_or(""), 40,
                                      vx::TextAnchor::MiddleLeft));

    // On a canvas of 1080 by 1920 the button covers 750 to 882 downwards, between the statement's
    // end at 710 and the policy's start at 941.
    vx::SceneObject& accept = pinnedNode(world, "Accept", root, {0.5f, 0.425f}, {820, 132});
    addImage(accept, pictures("ui/button_blue"));
    gdpr.acceptControl = vx::ref(addClick(accept, [target = vx::ref(gdpr)] {
        if (target) target->accept();
    }));
    gdpr.AcceptButton = vx::ref(checkLabel(world, "AcceptButton", accept, "I ACCEPT", pictures("ui/checkbox_empty")));
    gdpr.AcceptedButton = vx::ref(checkLabel(world, "AcceptedButton", accept, "ACCEPTED", pictures("ui/checkbox_ticked")));

    vx::SceneObject& policy = areaNode(world, "Policy", root, {0.08f, 0.49f}, {0.92f, 0.8f});
    vx::UiText& policyText = addText(policy, consentPolicy("English", kMakerCompany).value_or(""), 36, vx::TextAnchor::MiddleLeft, {0.86f, 0.88f, 0.95f, 1});
    // addText turns this off, but here the text itself has to take the tap for the button on its
    // node.
    policyText.raycastTarget = true;
    gdpr.Policy = vx::ref(policyText);
    addClick(policy, [target = vx::ref(gdpr)] {
        if (target) target->OnClick();
    });

    vx::SceneObject& ok = pinnedNode(world, "OK", root, {0.5f, 0.885f}, {480, 140});
    gdpr.OKButton = vx::ref(addLabelledButton(world, ok, pictures("ui/button_green"), "OKButton", "OK", 58, [target = vx::ref(gdpr)] {
        if (target) target->confirm();
    }));
    // addLabelledButton returns the label, so the button is fetched from the node.
    gdpr.confirmControl = vx::ref(ok.getComponent<vx::UiButton>());

    gdpr.ageVerfication = vx::ref(gate.panel);
    gdpr.playButton = vx::ref(gate.playButton);
    if (gate.playButton) gate.playButton->GDPR = vx::ref(root);
    root.setActive(false);
    return gdpr;
}

}  // namespace

VorlaneGDPR::VLGDPR& buildConsentScreen(vx::World& world, const PictureSource& pictures, const AgeGateScreen& gate) {
    VorlaneGDPR::VLGDPR* made = nullptr;
    // Relies on build running the callable before it returns; made would still be null at the
    // dereference otherwise.
    world.build([&] { made = &buildConsentObjects(world, pictures, gate); });
    return *made;
}

}  // namespace VorlaneConsent
