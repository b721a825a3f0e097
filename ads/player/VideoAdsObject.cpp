/*
 * Builds the ad player's object tree: the player and its helpers on the root, and one child each
 * for the in-house page and the no-connection page. The pages take their pictures by name from the
 * world's resources, and a picture not kept there is painted on the spot. VideoAdsPictures moves
 * that painting to another thread; its keep() has to run before buildVideoAds, or the build finds
 * nothing kept and paints the same pictures again itself.
 */
#include "ads/player/VideoAdsObject.h"

#include "ads/player/AdAutopilot.h"
#include "ads/player/AdPlayer.h"
#include "ads/player/AdxCodeChanger.h"
#include "ads/player/VideoAdsArt.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputReceiver.h"
#include "engine/ui/UiText.h"
#include "house/vorlaneInterstitial.h"
#include "house/vorlaneNoConnection.h"
#include "house/vorlaneTimer.h"

namespace vx {

namespace {

constexpr int kNoConnectionCanvasOrder = 30000;  // in front of every other canvas

// The pages' painted pictures, kept among the world's resources under these names.
struct PagePicture {
    const char* name;
    // A plain function pointer, so the table's lambdas can capture nothing; a painter depends on
    // no world and can run on the painting thread.
    TexturePtr (*paint)();
};
// The table lives as long as the program, which lets VideoAdsPictures hand pointers to its entries
// to another thread.
constexpr PagePicture kPagePictures[] = {
    {"videoads/no_signal", [] { return videoads::noSignal(256); }},
    {"videoads/ring", [] { return videoads::ring(256, 0.16f); }},
    {"videoads/close", [] { return videoads::closeIcon(128); }},
};

// Asks the resources first and stores a fresh painting under the same name, so later calls get the
// kept texture instead of painting again.
TexturePtr keptPicture(World& w, const PagePicture& picture) {
    Resources& res = w.resources();
    if (TexturePtr kept = res.loadTexture(picture.name)) return kept;
    TexturePtr painted = picture.paint();
    res.addTexture(picture.name, painted);
    return painted;
}

// Returns null for a name that is not in the table, so the names used by the builders below must
// match it exactly.
TexturePtr pagePicture(World& w, std::string_view name) {
    for (const PagePicture& p : kPagePictures)
        if (name == p.name) return keptPicture(w, p);
    return nullptr;
}

SceneObject& node(World& w, const char* name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& o = w.createObject(name, &parent);
    o.addComponent<RectTransform>().setPinned(anchor, position, size);
    return o;
}

UiText& text(World& w, const char* name, SceneObject& parent, float y, float height, int fontSize, const char* words,
             Color color) {
    SceneObject& o = node(w, name, parent, {0.5f, 0.5f}, {0, y}, {960, height});
    auto& t = o.addComponent<UiText>();
    t.text = words;
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = color;
    // The words take no touches themselves; the canvas's UiInputReceiver is there for those.
    t.raycastTarget = false;
    return t;
}

UiImage& picture(SceneObject& o, TexturePtr texture, Color color) {
    auto& image = o.addComponent<UiImage>();
    image.texture = std::move(texture);
    image.color = color;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// The page: a dark screen with the no-signal sign, two lines and the countdown ring; it takes
// every touch, so nothing behind it reacts.
SceneObject& buildNoConnectionCanvas(World& w, SceneObject& parent) {
    SceneObject& canvas = w.createObject("No Connection Canvas", &parent);
    canvas.addComponent<Canvas>().sortingOrder = kNoConnectionCanvasOrder;
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.scaleMode = UiScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 0.5f;
    canvas.addComponent<UiInputReceiver>();

    SceneObject& background = w.createObject("background", &canvas);
    background.addComponent<RectTransform>().setStretch();
    background.addComponent<UiImage>().color = {0.06f, 0.07f, 0.11f, 0.96f};

    picture(node(w, "no signal", canvas, {0.5f, 0.5f}, {0, -430}, {300, 300}), pagePicture(w, "videoads/no_signal"), Color::white());
    text(w, "title", canvas, -170, 110, 72, "No internet connection", Color::white());
    text(w, "message", canvas, -60, 90, 42, "The game goes on in a moment.", {0.75f, 0.8f, 0.9f, 1});
    // Track and countdown share this one texture and the same place and size: the faint ring stays
    // whole while the coloured one on top is filled by degrees.
    const TexturePtr band = pagePicture(w, "videoads/ring");
    picture(node(w, "countdown track", canvas, {0.5f, 0.5f}, {0, 260}, {340, 340}), band, {1, 1, 1, 0.15f});
    SceneObject& countdown = node(w, "countdown", canvas, {0.5f, 0.5f}, {0, 260}, {340, 340});
    UiImage& ring = picture(countdown, band, {0.35f, 0.75f, 1, 1});
    ring.type = UiImageType::Filled;
    ring.fillMethod = UiFillMethod::Radial360;
    // The fill starts empty, and the vorlaneTimer sits on the same object as the image.
    ring.fillAmount = 0;
    countdown.addComponent<vorlaneTimer>();
    // The page is built hidden; vorlaneNoConnection gets a reference to this canvas as its
    // adCanvas.
    canvas.setActive(false);
    return canvas;
}

}  // namespace

// The resources are asked here, on the calling thread, and the painting thread gets only its own
// copy of the list, so it never touches the world.
VideoAdsPictures::VideoAdsPictures(World& world) : world_(world) {
    std::vector<const PagePicture*> missing;
    for (const PagePicture& p : kPagePictures)
        if (!world.resources().loadTexture(p.name)) missing.push_back(&p);
    // With nothing to paint, painting_ stays without a state and keep() returns at once.
    if (missing.empty()) return;
    painting_ = std::async(std::launch::async, [missing] {
        std::vector<Painted> painted;
        for (const PagePicture* p : missing) painted.push_back({p->name, p->paint()});
        return painted;
    });
}

// A future from std::async waits in its destructor, so dropping this object without keep() still
// blocks until the painting ends, and the pictures are lost.
VideoAdsPictures::~VideoAdsPictures() = default;

void VideoAdsPictures::keep() {
    // get() empties the future, so a second call ends here.
    if (!painting_.valid()) return;
    for (Painted& p : painting_.get()) world_.resources().addTexture(p.name, std::move(p.texture));
}

SceneObject& buildVideoAds(World& world, const VideoAdsSettings& settings) {
    // Carries the root out of the callback, which captures by reference; build() must therefore
    // have run it before the return below dereferences the pointer.
    SceneObject* made = nullptr;
    world.build([&] {
        SceneObject& ads = world.createObject(std::string(AdPlayer::kObjectName));
        made = &ads;
        AdPlayer& player = ads.addComponent<AdPlayer>();
        player.adOrder = settings.adOrder;
        player.adMobIncentivePublisherId = settings.adMobIncentivePublisherId;
        player.adxPublisherId1 = settings.adxPublisherId1;
        player.adxPublisherId2 = settings.adxPublisherId2;
        player.adxPublisherId3 = settings.adxPublisherId3;
        player.AdmobIncentiveActive = settings.AdmobIncentiveActive;
        player.VorlaneNoConnectionActive = settings.VorlaneNoConnectionActive;
        player.blackTexture = videoads::solid(Color::black());
        // Goes on the same object as the AdPlayer because it looks the player up there.
        ads.addComponent<AdxCodeChanger>();
        if (settings.autopilot) ads.addComponent<AdAutopilot>();

        SceneObject& house = world.createObject("Vorlane Interstitial", &ads);
        house.addComponent<vorlaneInterstitial>().myGuiStyle.normalBackground = pagePicture(world, "videoads/close");

        SceneObject& offline = world.createObject("Vorlane No Connection", &ads);
        auto& page = offline.addComponent<vorlaneNoConnection>();
        page.timerSeconds = settings.noConnectionSeconds;
        SceneObject& canvas = buildNoConnectionCanvas(world, offline);
        page.adCanvas = ref(canvas);
        // The name must stay the one buildNoConnectionCanvas gives the ring that carries the
        // vorlaneTimer.
        page.timer = ref(canvas.findChild("countdown"));
    });
    return *made;
}

}  // namespace vx
