/*
 * Fetches a picture page, keeps it ready and draws it over the whole screen until it is closed.
 * The first update() with interstitialActive set picks the endpoints and starts the loading task,
 * which stores a picture and then puts the page's name into isReady. showVlInterstitial() needs
 * that name: it moves it to myRedirectFilename for the click, turns UI input off and lets onGui()
 * draw. close() undoes this, starts loading the next page and tells the parent. savedTime serves
 * both as the clock of the fly-in and as the mark that it has ended.
 */
#include "house/vorlaneInterstitial.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/res/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/UiInputReceiver.h"
#include "house/ScreenShape.h"
#include "shell/GlobalVariables.h"
#include "shell/ScreenReport.h"
#include "web/AppQueryForm.h"
#include "web/ServerHosts.h"
#include "web/VLSave.h"
#include "web/VLWeb.h"
#include "web/getRedirect.h"

namespace vx {

namespace {

// The field separator of the server's reply, two bytes long in UTF-8, so the search steps on by
// its size and not by one.
constexpr std::string_view kSectionSign = "\xC2\xA7";
constexpr std::string_view kScreen = "interstitial";
constexpr float kFlyInStep = 0.03f;

// Splits at each separator and keeps empty fields, so that positions stay fixed: a reply "a§§b"
// gives "a", "" and "b". An empty reply gives one empty field, never an empty list.
std::vector<std::string> sections(const std::string& reply) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = reply.find(kSectionSign, start);
        parts.push_back(reply.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) return parts;
        start = at + kSectionSign.size();
    }
}

std::string withoutLandscape(std::string name) {
    // The 10 is the length of "_landscape". The search starts from the front again after each cut,
    // so a match formed by the cut itself is removed too. "fox_landscape" becomes "fox".
    for (size_t at = name.find("_landscape"); at != std::string::npos; at = name.find("_landscape")) name.erase(at, 10);
    return name;
}

// A picture decoded from bytes into a new texture, or null when they are no picture.
TexturePtr decoded(std::span<const uint8_t> bytes) {
    auto texture = std::make_shared<Texture>(4, 4);
    return texture->loadImage(bytes) ? texture : nullptr;
}

// A file that cannot be opened yields an empty list rather than an error.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void vorlaneInterstitial::awake() {
    const VorlaneWeb::ServerHosts& hosts = VorlaneWeb::ServerHosts::of(world());
    auto fill = [](std::string& url, const std::string& server, std::string_view path) {
        // Only empty addresses are filled, so one set in the scene wins over the server's default.
        if (url.empty()) url = server + std::string(path);
    };
    fill(myInterstitialUrlAndroid, hosts.androidAdServer, "/android/ad/interstitial/interstitial_quorvel.pl");
    fill(myRedirectURLAndroid, hosts.androidAdServer, "/android/ad/interstitial/interstitial_redirect_quorvel.pl");
    fill(myInterstitialUrlIos, hosts.iosAdServer, "/games/ad/interstitial/interstitial.pl");
    fill(myRedirectURLIos, hosts.iosAdServer, "/games/ad/interstitial/interstitial_redirect.pl");
    fill(myInterstitialUrlWindowsPhone, hosts.windowsAdServer, "/games/wp/ad/interstitial/interstitial.pl");
    fill(myRedirectURLWindowsPhone, hosts.windowsAdServer, "/games/wp/ad/interstitial/interstitial_redirect.pl");
}

void vorlaneInterstitial::update() {
    // started lets this block run once per loading cycle; the orientation branch below clears it
    // to have the endpoints chosen and the page fetched again.
    if (interstitialActive && !started) {
        started = true;
        std::vector<vorlaneInterstitial*> pages;
        world().findObjectsOfType(pages);
        // The search finds this page as well, so more than one result means that another exists.
        // This object then goes, and nothing is loaded for it.
        if (pages.size() > 1) {
            world().destroy(&object());
            return;
        }
        chooseEndpoints();
        restartLoading();
    }
    // The loaded picture lies the wrong way for the screen, for example orientation "Portrait" at
    // 1280 by 720. Clearing started makes the next update() load again while interstitialActive is
    // set, and autoRotateScreenOrientation makes that load fetch both pictures. The same flag
    // keeps this branch from firing a second time.
    if (orientationMismatch() && !isReady.empty() && !autoRotateScreenOrientation) {
        readyToShow = false;
        started = false;
        autoRotateScreenOrientation = true;
        myRedirectFilename.clear();
    }
}

// Compares the side last loaded with the screen as it is now. An empty orientation, "Autorotate"
// and a square screen never mismatch.
bool vorlaneInterstitial::orientationMismatch() const {
    const Platform& p = world().platform();
    return (orientation == "Landscape" && p.screenHeight > p.screenWidth) ||
           (orientation == "Portrait" && p.screenWidth > p.screenHeight);
}

void vorlaneInterstitial::chooseEndpoints() {
    const RuntimePlatform platform = world().platform().runtimePlatform;
    if (platform == RuntimePlatform::IPhonePlayer) {
        myInterstitialUrl = myInterstitialUrlIos;
        myRedirectURL = myRedirectURLIos;
    } else if (isWindowsStorePlayer(platform)) {
        myInterstitialUrl = myInterstitialUrlWindowsPhone;
        myRedirectURL = myRedirectURLWindowsPhone;
    } else {
        // Every other platform, the desktop included, uses the Android addresses.
        myInterstitialUrl = myInterstitialUrlAndroid;
        myRedirectURL = myRedirectURLAndroid;
    }
}

void vorlaneInterstitial::restartLoading() {
    // One loading task at a time: a new page cycle replaces the one still fetching.
    stopTask(loading_);
    loading_ = startTask(getIntersticials());
}

Task vorlaneInterstitial::getIntersticials() {
    // Without a name showVlInterstitial() does nothing, so no page can be shown before a picture
    // of this cycle has been stored.
    isReady.clear();
    while (!GlobalVariables::find(world())) co_await endOfFrame();
    // The variables are looked up anew on each pass, because the object may come or go between two
    // frames. The query is awaited too, as the form is built from it.
    while (!GlobalVariables::find(world()) || GlobalVariables::find(world())->global_app_name.empty())
        co_await endOfFrame();
    while (!GlobalVariables::find(world()) || GlobalVariables::find(world())->global_app_query.empty())
        co_await endOfFrame();

    Form form = VorlaneWeb::appQueryForm(GlobalVariables::find(world())->global_app_query);
    form.emplace_back("pl", "y");
    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(world());
    started.retrieveText(myInterstitialUrl, form, 2, 5, true);
    // A Ref, because the instance may be destroyed while this task sleeps. The loop then ends with
    // an empty reference and the task stops.
    Ref<VorlaneWeb::VLWeb> web = ref(started);
    while (web && !web->status) co_await endOfFrame();
    if (!web) co_return;
    if (web->error) {
        trace("vorlaneInterstitial: no page: " + *web->error);
        web->destroyInstance();
        co_return;
    }
    // The reply is split into strings of its own before destroyInstance() ends the object that
    // holds it.
    const std::vector<std::string> fields = sections(web->textResult);
    web->destroyInstance();
    // Field 0 is the page's name, field 2 the address of the portrait picture and field 4 that of
    // the landscape one, so five fields are the least that can be indexed.
    if (fields.size() < 5) {
        trace("vorlaneInterstitial: the page reply has fewer than five fields");
        co_return;
    }
    const std::string pageName = fields[0];
    const Platform& platform = world().platform();
    // With autoRotateScreenOrientation both blocks run one after the other; otherwise only the one
    // that fits the screen does.
    if (autoRotateScreenOrientation || house::landscapeState(platform)) {
        orientation = "Landscape";
        co_await loadPicture(pageName + "_landscape.jpg", fields[4], form, pageName, false);
    }
    if (autoRotateScreenOrientation || house::portraitState(platform)) {
        orientation = "Portrait";
        co_await loadPicture(pageName + ".jpg", fields[2], form, pageName, true);
    }
    // "Autorotate" equals neither name that orientationMismatch() tests, so turning the device no
    // longer triggers a reload: onGui() has a picture for either side.
    if (ImagePortrait && ImageLandscape) {
        orientation = "Autorotate";
        autoRotateScreenOrientation = true;
    }
}

// Tries the cache, the built-in copy and the network in that order and stops at the first picture
// that decodes. The parameters are taken by value, so the coroutine owns them across its waits.
// When all three fail, the image and isReady stay as they were.
Task vorlaneInterstitial::loadPicture(std::string fileName, std::string url, Form form, std::string pageName,
                                      bool portrait) {
    TexturePtr& image = portrait ? ImagePortrait : ImageLandscape;
    const std::string directory = VorlaneWeb::VLSave::createdirectories(world(), "interstitial");
    // Without a cache path the cache is neither read nor written, and the other two sources still
    // work.
    const std::optional<std::string> cacheFile = VorlaneWeb::VLSave::cacheFile(directory, fileName);
    // The cache first, then the built-in copy; a file that is no picture counts as missing.
    std::error_code ec;
    // The error_code form answers false on a file system error instead of throwing.
    if (cacheFile && std::filesystem::is_regular_file(*cacheFile, ec)) {
        if (TexturePtr picture = decoded(fileBytes(*cacheFile))) {
            image = picture;
            isReady = pageName;
            co_return;
        }
    }
    if (TextResourcePtr builtIn = world().resources().loadText("_VorlaneBasic/it/" + fileName)) {
        if (TexturePtr picture = decoded(builtIn->bytes)) {
            image = picture;
            isReady = pageName;
            co_return;
        }
    }
    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(world());
    started.retrieveBinary(url, form, 4, 15, true);
    Ref<VorlaneWeb::VLWeb> web = ref(started);
    while (web && !web->status) co_await endOfFrame();
    if (!web) co_return;
    if (!web->error && web->bytesResult) {
        if (TexturePtr picture = decoded(*web->bytesResult)) {
            // Written only after the bytes have decoded, so a reply that is no picture does not
            // enter the cache.
            if (cacheFile) VorlaneWeb::VLSave::writeCacheFile(*cacheFile, *web->bytesResult);
            image = picture;
            isReady = pageName;
        }
    }
    web->destroyInstance();
}

void vorlaneInterstitial::showVlInterstitial() {
    if (isReady.empty()) return;
    readyToShow = true;
    // The name has to be copied before isReady is cleared below; the click sends it later.
    myRedirectFilename = isReady;
    rotAngle = 0;
    // Zero lies in the past, so the first onGui() takes a fly-in step at once.
    savedTime = 0;
    // A divisor of the page's size: the page starts at a thousandth and is full size at 1.
    sizeInterstitial = 1000;
    isReady.clear();
    blockCanvas();
    ScreenReport::of(world()).shown(kScreen);
}

// Turns off each receiver that is on and remembers it for resumeCanvas(). Call it once per
// showing: a second pass would find them all off and remember none to bring back.
void vorlaneInterstitial::blockCanvas() {
    std::vector<UiInputReceiver*> receivers;
    world().findObjectsOfType(receivers);
    grObjects.clear();
    for (UiInputReceiver* receiver : receivers) {
        // One that was off already stays off when the page closes.
        if (!receiver->enabled()) {
            grObjects.emplace_back();
            continue;
        }
        receiver->setEnabled(false);
        grObjects.push_back(ref(receiver));
    }
}

void vorlaneInterstitial::resumeCanvas() {
    // Skips the empty entries of receivers that were already off, and those destroyed in the
    // meantime.
    for (const Ref<UiInputReceiver>& receiver : grObjects)
        if (receiver) receiver->setEnabled(true);
}

// The parent is told last, so that whatever it does in reply finds the page down, the input back
// on and the next load begun.
void vorlaneInterstitial::close() {
    readyToShow = false;
    resumeCanvas();
    ScreenReport::of(world()).closed(kScreen);
    restartLoading();
    if (SceneObject* parent = object().parent()) parent->sendMessage("VorlaneInterstitial");
}

void vorlaneInterstitial::onApplicationPause(bool paused) {
    // Back from the store page the click opened: the page has done its job.
    if (paused || !readyToShow || myRedirectURL.empty()) return;
    close();
}

void vorlaneInterstitial::onGui() {
    if (!readyToShow) return;
    if (!isReady.empty() && orientationMismatch()) return;
    Gui& gui = world().gui();
    gui.depth = setToFront;
    const Platform& platform = world().platform();
    const float w = static_cast<float>(platform.screenWidth);
    const float h = static_cast<float>(platform.screenHeight);
    const TexturePtr& picture = house::landscapeState(platform) ? ImageLandscape : ImagePortrait;
    // The largest scale at which the picture still fits the screen: 800 by 480 on 1600 by 960
    // gives 2, so the close button below is 120 wide and its tap area 200. Without a picture it is
    // 1.
    myProportion = picture && picture->width() > 0 && picture->height() > 0
                       ? std::min(h / static_cast<float>(picture->height()), w / static_cast<float>(picture->width()))
                       : 1.0f;

    gui.color = Color::white();
    gui.box({0, 0, w, h});
    // The rotation below changes the matrix, so it is put back at the end for whatever draws next.
    const Affine2 kept = gui.matrix;
    const float now = world().time().realtimeSinceStartup();
    // One step at most every 0.03 seconds of real time. The angle runs 25, 50 up to 350 and then
    // back to 0, while the divisor shrinks by 1.2 each time. From 1000 it reaches 1 at the 38th
    // step, a little over a second in.
    if (savedTime < now) {
        rotAngle += 25;
        if (rotAngle >= 360) rotAngle = 0;
        savedTime = now + kFlyInStep;
        sizeInterstitial /= 1.2f;
        if (sizeInterstitial <= 1) {
            sizeInterstitial = 1;
            rotAngle = 0;
            // Far beyond any real clock value, so the step block is not entered again, and the
            // exact comparison below holds because the same constant is stored.
            savedTime = kFlyInOver;
        }
    }
    gui.rotateAroundPivot(rotAngle, {w * 0.5f, h * 0.5f});
    const float s = sizeInterstitial;
    const float sw = w / s;
    const float sh = h / s;
    // Centred, with a margin of 5 percent on each side. At a width of 1000 and a divisor of 1 it
    // runs from 50 to 950; at a divisor of 10, from 455 to 545.
    const Rect page{w * 0.5f - sw * 0.5f + sw * 0.5f / 100 * 10, h * 0.5f - sh * 0.5f + sh * 0.5f / 100 * 10,
                    sw - sw / 100 * 10, sh - sh / 100 * 10};
    if (picture) gui.drawTexture(page, picture, ScaleMode::ScaleToFit);

    // Buttons exist only once the angle is back at 0, so their rectangles match what is seen.
    if (savedTime == kFlyInOver) {
        // The page's own button goes first, so that the close buttons lie in front of it.
        GuiStyle invisible;
        // Zero alpha hides the button but leaves it able to take clicks.
        gui.color = {1, 1, 1, 0};
        const bool pageClicked = gui.button({0, 0, w, h}, std::string_view{}, invisible);
        gui.color = Color::white();
        const float visible = myProportion * 60;
        const float area = myProportion * 100;
        const bool closeClicked = gui.button({w - visible, 0, visible, visible}, std::string_view{}, myGuiStyle);
        gui.color = {1, 1, 1, 0};
        // A larger unseen target around the close icon, 100 units against 60, so that a tap just
        // beside the icon closes the page instead of opening the link.
        const bool areaClicked = gui.button({w - area, 0, area, area}, std::string_view{}, invisible);
        bool closed = false;
        if (closeClicked || areaClicked || world().input().getKeyUp(Key::Escape)) {
            close();
            closed = true;
        }
        // A tap that closed the page must not open the link as well. The page stays up after a
        // click on it; onApplicationPause() closes it on return.
        if (pageClicked && !closed) {
            VorlaneWeb::RedirectRequest click;
            click.endpoint = myRedirectURL;
            click.query = myRedirectFilename;
            click.removeLandscape = true;
            click.ownFields = {{"pl", "y"}, {"vorlaneadid", withoutLandscape(myRedirectFilename)}};
            click.timeout1 = 2;
            click.timeout2 = 7;
            click.keepAcrossLoads = true;
            click.item = withoutLandscape(myRedirectFilename);
            startTask(VorlaneWeb::getRedirect(world(), std::move(click)));
        }
        gui.color = Color::white();
    }
    gui.matrix = kept;
}

void vorlaneInterstitial::trace(const std::string& line) const {
    if (debugMessages) world().log().log(line);
}

}  // namespace vx
