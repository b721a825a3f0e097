/*
 * Builds the start scene by filling a World with objects and wiring their components together;
 * once that is done, the components run the scene. buildPrePostAdScene calls a series of small
 * functions, which create their objects, set public fields and return. What these functions have
 * in common is the World and the options passed to them, not any state of their own. Objects point
 * at each other through ref(...), so a target has to be created before the component that refers
 * to it.
 */
#include "scenes/PrePostAdScene.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "assets/models/MeshBuilder.h"
#include "bridge/CallJavaBridge.h"
#include "bridge/ChainAutopilot.h"
#include "bridge/PreAdObjects.h"
#include "consent/VLGDPR.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiSystem.h"
#include "game/VLBasicMeshExploder.h"
#include "game/VLExplode.h"
#include "scenes/Banners.h"
#include "scenes/BuildList.h"
#include "scenes/GameScene.h"
#include "scenes/RatingDialogs.h"
#include "shell/About.h"
#include "shell/ChangeLogo.h"
#include "shell/CheckOptimization.h"
#include "shell/GlobalVariables.h"
#include "shell/OptimizeScreen.h"
#include "shell/SidePlanesUI.h"
#include "shell/bgRemove.h"
#include "shell/deactivateGame.h"
#include "shell/inputDispatcherCheck.h"
#include "shell/loadingActivityIndicator.h"
#include "shell/undergroundSettings.h"

namespace vx::scenes {

namespace {

TexturePtr picture(World& w, const char* name) { return generatedPicture(w, std::string("ui/") + name); }

// The app's --slow-device LEVEL: the optimiser takes the device for slow at that level.
void setTestSlowVersionLevel(OptimizeScreen& optimizer, int level) {
    // At most one flag ends up set: level 2 gives false, true, false, false. A level outside 1 to
    // 4, such as 0, clears all four.
    optimizer.testSlowVersionLevel1 = level == 1;
    optimizer.testSlowVersionLevel2 = level == 2;
    optimizer.testSlowVersionLevel3 = level == 3;
    optimizer.testSlowVersionLevel4 = level == 4;
}

// "PreAd" with the pre-roll bridge that conducts the start: the age gate and the consent
// screen, the pre-roll page, then the optimiser's "go".
void addConductor(World& w, const SceneOptions& options) {
    w.createObject(std::string(About::kObjectName)).addComponent<About>();
    // The lambda holds the world by reference, so the world must outlive whatever keeps the
    // callback. Names arrive here without the "ui/" prefix that picture() adds.
    VorlaneBridge::PreAdObjects made =
        VorlaneBridge::addPreAdObjects(w, [&w](std::string_view name) { return generatedPicture(w, name); });
    VorlaneBridge::CallJavaBridge& bridge = *made.bridge;
    bridge.myAppName = "Vantorix";
    bridge.myAppVersion = "1.0";
    bridge.myBundleIdentifierAndroid = w.platform().applicationIdentifier;
    bridge.myBundleVersion = "1.0";
    bridge.myBundleVersionCode = 1;
    // Looked up by scene name, so a change in the build order needs no edit here.
    bridge.nextLevel = w.buildIndexOf("game");
    // The rest of the function serves the autopilot alone; without it, options.birthYear is not
    // read here.
    if (!options.autopilot) return;
    auto& player = w.createObject("Chain Autopilot").addComponent<VorlaneBridge::ChainAutopilot>();
    player.birthYear = options.birthYear;
    player.bridge = ref(bridge);
    // The gate panel and the consent screen are dereferenced without a check, so addPreAdObjects
    // has to have made both by now.
    player.gate = ref(*made.gate.panel);
    player.consent = ref(*made.consent);
}

// The level comes from the scene options and is applied before the object that triggers the
// measurement is created.
void addOptimizer(World& w, int slowDeviceLevel) {
    SceneObject& o = w.createObject(std::string(OptimizeScreen::kObjectName));
    auto& optimizer = o.addComponent<OptimizeScreen>();
    optimizer.androidLowActive = optimizer.androidMiddleActive = optimizer.androidHighActive = true;
    optimizer.loadImage = picture(w, "loading_spinner");
    setTestSlowVersionLevel(optimizer, slowDeviceLevel);
    // The trigger removes its own object once it has asked for the measurement.
    w.createObject("Check Optimization").addComponent<CheckOptimization>();
}

// A faceted ball in warm colours: an icosahedron split twice, every face its own colour band.
MeshPtr gemMesh() {
    // The golden ratio, about 1.618. The twelve corners of an icosahedron are the points (0, ±1,
    // ±g) and their cyclic shifts, which is the list below.
    const float g = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> v = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                           {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    std::vector<std::array<Vec3, 3>> faces;
    const int ico[20][3] = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9},  {5, 11, 4},
                            {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4},  {3, 4, 2},   {3, 2, 6},  {3, 6, 8},
                            {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // The raw corners lie about 1.9 from the centre; normalizing puts them on the unit sphere,
    // which the midpoints below and the colour formula rely on.
    for (const auto& f : ico) faces.push_back({v[f[0]].normalized(), v[f[1]].normalized(), v[f[2]].normalized()});
    // Each pass turns one triangle into four: 20 faces become 80, then 320.
    for (int level = 0; level < 2; ++level) {
        std::vector<std::array<Vec3, 3>> finer;
        for (const auto& f : faces) {
            // The sums need no halving, because normalizing keeps just the direction. It also
            // lifts the midpoints out to the sphere; plain midpoints would leave the flat faces of
            // the icosahedron.
            const Vec3 ab = (f[0] + f[1]).normalized(), bc = (f[1] + f[2]).normalized(), ca = (f[2] + f[0]).normalized();
            // Three corner triangles and the middle one, all listed in the same turning direction
            // as the parent, so the winding stays consistent through both passes.
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    const Color bands[] = {{1, 0.78f, 0.2f, 1}, {1, 0.55f, 0.12f, 1}, {0.95f, 0.3f, 0.15f, 1}, {1, 0.9f, 0.45f, 1}};
    models::MeshBuilder b;
    int i = 0;
    for (const auto& f : faces) {
        const Vec3 mid = (f[0] + f[1] + f[2]) / 3.0f;
        // The height picks the band and the running index shifts it by 0 to 2, so neighbours in
        // the list differ. mid.y lies between -1 and 1, so the sum is never negative and the
        // remainder is a valid index from 0 to 3. With mid.y = 0.5 and a shift of 2: 3.75 + 2 =
        // 5.75, cut to 5, and 5 % 4 gives band 1.
        const int band = static_cast<int>((mid.y + 1) * 2.5f + static_cast<float>(i++ % 3)) % 4;
        b.triangle(f[0], f[1], f[2], bands[band]);
    }
    return b.build("gem");
}

void addExplodingObject(World& w) {
    SceneObject& o = w.createObject("Exploding Object");
    o.setPosition({0, -0.9f, 0});
    o.addComponent<MeshFilter>(gemMesh());
    auto material = std::make_shared<Material>(ShaderKind::Lit, "gem");
    // Both sides are drawn, so a piece of the shell stays visible when its back turns to the
    // camera.
    material->cull = CullMode::Off;
    o.addComponent<MeshRenderer>(material);
    auto& exploder = o.addComponent<VLBasicMeshExploder>();
    // The burst has the measured frames to show itself: faster than the defaults.
    exploder.minSpeed = 3;
    exploder.maxSpeed = 9;
    exploder.useGravity = true;
    o.addComponent<VLExplode>();
}

// A white 60 by 60 card at z = 30, which is 38 units in front of the camera at z = -8. It is
// unlit, so the directional light does not tint the picture, and white leaves the texture's
// colours as they are.
SceneObject& backdrop(World& w, std::string name, TexturePtr texture) {
    SceneObject& o = w.createObject(std::move(name));
    o.setPosition({0, 0, 30});
    models::MeshBuilder b;
    b.card(models::Place{}, {60, 60}, Color::white());
    o.addComponent<MeshFilter>(b.build("backdrop"));
    auto material = std::make_shared<Material>(ShaderKind::Unlit, "backdrop");
    material->setMainTexture(std::move(texture));
    material->cull = CullMode::Off;
    o.addComponent<MeshRenderer>(material);
    return o;
}

void addCameraAndBackdrops(World& w) {
    SceneObject& camera = w.createObject("Main Camera");
    camera.setPosition({0, 0, -8});
    auto& cam = camera.addComponent<Camera>();
    cam.backgroundColor = {0.08f, 0.1f, 0.22f, 1};
    SceneObject& light = w.createObject("Directional Light");
    light.setEulerAngles({35, 25, 0});
    light.addComponent<Light>().intensity = 1.1f;

    SceneObject& house = backdrop(w, "Vorlane Backdrop", picture(w, "loading_background"));
    // The sister brand shows its own background in place of the house one.
    SceneObject& sister = backdrop(w, "Brightmoor Background", picture(w, "brightmoor_background"));
    // One unit nearer to the camera than the house backdrop, so the two cards do not share a plane
    // and this one lies in front.
    sister.localPosition.z = 29;
    sister.addComponent<bgRemove>();
    // The house backdrop is the target, which is why it is created first.
    sister.addComponent<deactivateGame>().targetObject = ref(house);
}

// Makes a child picture that keeps its proportions and lets taps through; the caller still has to
// place it, since its rectangle is left at the defaults.
SceneObject& uiImage(World& w, std::string name, SceneObject& parent, TexturePtr texture) {
    SceneObject& o = w.createObject(std::move(name), &parent);
    o.addComponent<RectTransform>();
    auto& image = o.addComponent<UiImage>();
    image.texture = std::move(texture);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return o;
}

void addLogos(World& w) {
    SceneObject& canvas = w.createObject("Logo Canvas");
    // Below the side planes, whose canvas has order 2.
    canvas.addComponent<vx::Canvas>().sortingOrder = 1;
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.scaleMode = UiScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    // Halfway between matching the width and matching the height, so neither portrait nor
    // landscape screens decide the scale alone.
    scaler.matchWidthOrHeight = 0.5f;
    SceneObject& pre = uiImage(w, "PreLogo", canvas, picture(w, "logo_vorlane"));
    SceneObject& post = uiImage(w, "PostLogo", canvas, picture(w, "logo_vantorix"));
    // Both logos get the same rectangle, centred on the bottom edge's anchor, so the switch from
    // one to the other happens in place.
    for (SceneObject* logo : {&pre, &post}) logo->getComponent<RectTransform>()->setPinned({0.5f, 0}, {0, 120}, {840, 280});
    // Just the first logo is on at the start; ChangeLogo holds references to both.
    post.setActive(false);
    auto& swap = w.createObject("Logo Switch").addComponent<ChangeLogo>();
    swap.ShowtimePreLogo = 0.25f;
    swap.PreLogo = ref(pre);
    swap.PostLogo = ref(post);

    SceneObject& dispatcher = w.createObject("UI Input Dispatcher");
    dispatcher.addComponent<UiInputDispatcher>();
    // The dispatcher starts switched off. The check sits on an object of its own, which stays
    // active, and holds a reference to it.
    dispatcher.setActive(false);
    w.createObject("Input Dispatcher Check").addComponent<inputDispatcherCheck>().inputDispatcherObject = ref(dispatcher);
}

void addSidePlanes(World& w) {
    SceneObject& o = w.createObject("Side Planes");
    o.addComponent<vx::Canvas>().sortingOrder = 2;
    auto& planes = o.addComponent<SidePlanesUI>();
    // 0 is the number of this start scene.
    planes.ActivatesOnLevel = {0};
    // left and right are fractions of the canvas width. With a zero sizeDelta the plane fills
    // exactly the span between its anchors, at full height. On a canvas 1000 wide the planes cover
    // 0 to 160 and 840 to 1000, leaving 680 free in the middle.
    auto side = [&](const char* name, const char* art, float left, float right) {
        SceneObject& plane = w.createObject(name, &o);
        auto& rect = plane.addComponent<RectTransform>();
        rect.anchorMin = {left, 0};
        rect.anchorMax = {right, 1};
        rect.sizeDelta = {0, 0};
        auto& image = plane.addComponent<UiImage>();
        image.texture = picture(w, art);
        image.raycastTarget = false;
    };
    side("Left Plane", "side_plane_left", 0, 0.16f);
    side("Right Plane", "side_plane_right", 0.84f, 1);
}

// Builds sold outside the stores have no store page to rate the app on: the rating prompt
// counts as answered from the start.
void addUndergroundPresets(World& w) {
    auto& presets = w.createObject("Underground Settings").addComponent<undergroundSettings>();
    undergroundSettings::SettingPreset rated;
    rated.name = "vlstars";
    // usedValue says which of the preset's value fields counts, so it has to agree with intValue
    // below.
    rated.usedValue = undergroundSettings::ValueType::Integer;
    rated.intValue = 5;
    presets.presetSettings = {rated};
}

}  // namespace

void addLoadingIndicator(World& world) {
    auto& indicator =
        world.createObject(std::string(loadingActivityIndicator::kObjectName)).addComponent<loadingActivityIndicator>();
    indicator.loadImage = picture(world, "loading_spinner");
    indicator.backgroundTexture = picture(world, "loading_background");
    indicator.fullScreenBackground = true;
    indicator.myFont = "Noto Sans";
}

void buildPrePostAdScene(World& world, const SceneOptions& options) {
    // A world that already has a UI system keeps it; a second one is not added.
    if (!world.system<UiSystem>()) world.addSystem(std::make_unique<UiSystem>());
    addLoadingIndicator(world);
    addConductor(world, options);
    addCameraAndBackdrops(world);
    addLogos(world);
    addExplodingObject(world);
    addOptimizer(world, options.slowDeviceLevel);
    addSidePlanes(world);
    addUndergroundPresets(world);
    // Leaving the game, the post-roll asks for a rating once per installation.
    buildRateItNow(world, nullptr);
    // The overlay option is passed straight on to the banners.
    addBanners(world, options.debugOverlay);
}

}  // namespace vx::scenes
