// The bridge's pre-roll task: the age wait, the picture request, the picture from the cache,
// the built-in resources or a download, the click redirect.
#include "bridge/CallJavaBridge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/sdk/Analytics.h"
#include "shell/GlobalVariables.h"
#include "shell/OptimizeScreen.h"
#include "web/AppQueryForm.h"
#include "web/VLSave.h"
#include "web/VLWeb.h"
#include "web/getRedirect.h"

namespace VorlaneBridge {
namespace {

// The search goes on from the cut, so a match formed across it is kept: "a.j.jpgpg" becomes
// "a.jpg". The part must not be empty, or the loop would not end.
void eraseAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

std::string withoutJpg(std::string name) {
    eraseAll(name, ".jpg");
    return name;
}

// A picture's bytes as a new texture, or null when they are no PNG or JPEG.
vx::TexturePtr decodePicture(std::span<const uint8_t> bytes) {
    auto texture = std::make_shared<vx::Texture>(4, 4, vx::TextureFormat::RGB24, false);
    if (!texture->loadImage(bytes)) return nullptr;
    return texture;
}

// A file that cannot be opened gives an empty vector, which decodePicture is then left to turn
// down.
std::vector<uint8_t> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cached pictures: names holding "com." and ".jpg", landscape ones ("_landscape") only
// when `landscape` asks for them, at most kMaxListedPictures, in name order.
std::vector<std::string> cachedPictures(const std::string& directory, std::optional<bool> landscape) {
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("com.") == std::string::npos || name.find(".jpg") == std::string::npos) continue;
        // True keeps only landscape names, false only the others, and no value keeps both kinds.
        if (landscape && (name.find("_landscape") != std::string::npos) != *landscape) continue;
        names.push_back(name);
    }
    // Directory order is unspecified, so the names are sorted before the cut; otherwise a
    // different set could survive it each time.
    std::sort(names.begin(), names.end());
    if (names.size() > static_cast<size_t>(CallJavaBridge::kMaxListedPictures)) names.resize(CallJavaBridge::kMaxListedPictures);
    return names;
}

bool holdsLink(const std::string& reply) {
    return reply.find("http:/") != std::string::npos || reply.find("https:/") != std::string::npos;
}

}  // namespace

// The task waits for the age gate, sends the request, and then either goes straight on or finds a
// picture, which it leaves in preAdImage for onGui to show. It does not wait for the player's tap:
// the page's buttons carry on from there.
vx::Task CallJavaBridge::GetAndroidPreAd() {
    vx::World& w = world();
    bool AfterAgeVerification = false;
    if (ageVerification && w.prefs().getInt("VLAVerification") == 0) {
        // While the gate is up, this holds back both the GUI pass and the Back key.
        stopGUI = true;
        trace("Pread --- Starting Age Loop");
        for (;;) {
            // The global object is looked up again each frame, because a pointer kept across the
            // wait could outlive it.
            const vx::GlobalVariables* global = vx::GlobalVariables::find(w);
            if (global && global->ageVerifYear > 0) break;
            co_await vx::endOfFrame();
        }
        trace("Pread --- END Age Loop");
        AfterAgeVerification = true;
        stopGUI = false;
    }

    // Taken after the age wait, so it follows the screen's shape at the time of the request.
    // pictureFromCache uses the same letter to choose between portrait and landscape files.
    requestedAdType = portrait() ? "p" : "l";
    const vx::GlobalVariables* global = vx::GlobalVariables::find(w);
    const std::string query = (global ? global->global_app_query : std::string()) + "&r_adtype=" + requestedAdType;
    vx::Form queryFields = VorlaneWeb::appQueryForm(query);
    form.insert(form.end(), queryFields.begin(), queryFields.end());
    form.emplace_back("pl", "y");
    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(w);
    started.retrieveText(myPreADUrl, form, true, 2, 3);
    // The request object may go away during the wait. The reference then tests false and the task
    // ends, whereas the plain reference above must not be used after a wait.
    vx::Ref<VorlaneWeb::VLWeb> request = vx::ref(started);
    while (request && !request->status) co_await vx::endOfFrame();
    trace("Pread --- After Web");
    if (!request) co_return;

    // The reply is not looked at in these cases, and no picture is shown. Past this and the next
    // branch only a non-family app is left, one that did not have to wait for the gate in this
    // start.
    if ((familyApp && !ageVerification) || AfterAgeVerification) {
        trace(std::string("Pread --- go to next page - AfterAgeVerification:") + (AfterAgeVerification ? "True" : "False"));
        request->destroyInstance();
        goOn();
        co_return;
    }
    if (familyApp && ageVerification) {
        request->destroyInstance();
        if (prePostAd == "postad") QuitWait();
        else ageVerif();
        co_return;
    }

    const std::string directory = VorlaneWeb::VLSave::createdirectories(w, "prepostad");
    if (request->error) {
        trace("Pread ----- Are Local Files avaiable?");
        // Without a reply there is no named picture, so a random cached one of the right
        // orientation stands in. The picture and its name are set together, which is why the name
        // can be read below once preAdImage is there.
        pictureFromCache(directory, true);
        if (!preAdImage) goOn();
        else trace("Pread ----- Are Local Files awayable? yes " + *myPictureName);
    } else {
        const std::string reply = request->textResult;
        // A reply without a picture would leave the spinner up for good: the start-up goes
        // on as a tap on "continue" would.
        bool shown = false;
        if (holdsLink(reply)) {
            std::string link = reply;
            // A line break at the end of the reply would otherwise become part of the address and
            // of the cache file's name.
            std::erase(link, '\n');
            shown = pictureFromLink(link, directory);
            if (!shown) {
                const std::string name = link.substr(link.rfind('/') + 1);
                co_await downloadPicture(link, directory, VorlaneWeb::VLSave::cacheFile(directory, name));
                shown = preAdImage != nullptr;
            }
        }
        // The optimiser is given the level before continueAction may hand over to it. Post-roll
        // needs none, as its ways on quit the app.
        if (useOptimizer && prePostAd == "pread")
            if (vx::OptimizeScreen* optimizer = vx::OptimizeScreen::find(w)) optimizer->LoadLevel(nextLevel);
        if (!shown) continueAction();
    }
    // Tested again because the download above waits too, and the request may have gone in the
    // meantime.
    if (request) request->destroyInstance();
    logShown();
}

void CallJavaBridge::logShown() {
    if (auto* analytics = world().system<vx::Analytics>()) analytics->logEvent("prepostAd", "prepostad", prePostAd);
}

// The old picture, name and id are cleared first, so afterwards either all three are set or none
// is. Only this method fills redirect_cache_id, which is how getRedirect tells a picture picked
// here from one the server named.
void CallJavaBridge::pictureFromCache(const std::string& directory, bool matchOrientation) {
    std::vector<std::string> names =
        cachedPictures(directory, matchOrientation ? std::optional<bool>(requestedAdType == "l") : std::nullopt);
    preAdImage.reset();
    myPictureName.reset();
    redirect_cache_id.clear();
    // A file that does not decode is passed over for another one.
    while (!names.empty()) {
        // The pick is used as an index, so the upper bound must be exclusive. Each file that fails
        // is taken off the list, which ends the loop when nothing decodes.
        const size_t pick = static_cast<size_t>(world().random().range(0, static_cast<int>(names.size())));
        if (vx::TexturePtr picture = decodePicture(readFile(directory + "/" + names[pick]))) {
            preAdImage = std::move(picture);
            myPictureName = withoutJpg(names[pick]);
            redirect_cache_id = *myPictureName;
            return;
        }
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

// The cache file is tried first, then the built-in resources. False leaves preAdImage as it was
// and sends the caller on to downloadPicture.
bool CallJavaBridge::pictureFromLink(const std::string& link, const std::string& directory) {
    const std::string filename = link.substr(link.rfind('/') + 1);
    const std::optional<std::string> path = VorlaneWeb::VLSave::cacheFile(directory, filename);
    trace("Pread ----- myPath exists?: " + path.value_or("") + " filename: " + filename);
    if (path && std::filesystem::is_regular_file(*path)) {
        if (vx::TexturePtr picture = decodePicture(readFile(*path))) {
            preAdImage = std::move(picture);
            myPictureName = withoutJpg(filename);
            trace("Pread ----- 3 Get Local File: " + *myPictureName);
            return true;
        }
        // A damaged cache file is fetched again rather than kept for good.
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
    }
    // Without a cache path for the name, the built-in pictures are not tried either. The caller
    // still downloads the picture, but does not store it.
    if (!path) return false;
    trace("Pread ----- Prepostad found int Resources???? _VorlaneBasic/pp/" + filename + ".jpg");
    if (vx::TextResourcePtr builtIn = world().resources().loadText("_VorlaneBasic/pp/" + filename)) {
        trace("Pread ----- Prepostad found in Resources: _VorlaneBasic/pp/" + filename + ".jpg");
        if (vx::TexturePtr picture = decodePicture(builtIn->bytes)) {
            preAdImage = std::move(picture);
            myPictureName = withoutJpg(filename);
            return true;
        }
    }
    trace("Pread ----- File does NOT exist");
    return false;
}

// The strings are taken by value, because the coroutine still needs them after it has been
// suspended and resumed.
vx::Task CallJavaBridge::downloadPicture(std::string link, std::string directory, std::optional<std::string> cacheFile) {
    vx::World& w = world();
    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(w);
    started.retrieveBinary(link, form, 2, 7, true);
    vx::Ref<VorlaneWeb::VLWeb> download = vx::ref(started);
    while (download && !download->status) co_await vx::endOfFrame();
    if (!download) co_return;
    vx::TexturePtr picture;
    if (!download->error && download->bytesResult) picture = decodePicture(*download->bytesResult);
    if (picture) {
        // Only a picture that decodes is cached: a damaged one would be shown at every start.
        if (cacheFile) VorlaneWeb::VLSave::writeCacheFile(*cacheFile, *download->bytesResult);
        preAdImage = std::move(picture);
        myPictureName = withoutJpg(link.substr(link.rfind('/') + 1));
        trace("Pread ----- File loaded: " + *myPictureName);
    } else {
        trace("Pread ----- 1 Get Random Local File");
        // After a failed download a picture of either orientation will do, unlike after a failed
        // request. If none is found, preAdImage stays null and the caller goes on without a page.
        pictureFromCache(directory, false);
        if (myPictureName) trace("Pread ----- 2 Get Random Local File: " + *myPictureName);
    }
    download->destroyInstance();
}

// Started by a tap on the page's redirect area, with the picture's name as the query. Whatever the
// redirect brings, the start-up then goes on or the app quits.
vx::Task CallJavaBridge::getRedirect(std::string url, std::optional<std::string> query) {
    VorlaneWeb::RedirectRequest request;
    request.endpoint = std::move(url);
    request.query = std::move(query);
    request.removeLandscape = true;
    request.appQueryFields = false;
    // The fields are added to a copy, so repeated taps do not pile them up in the shared form.
    request.ownFields = form;
    request.ownFields.emplace_back("pl", "y");
    request.ownFields.emplace_back("redirect_cache_id", redirect_cache_id);
    // A picture picked from the cache by pictureFromCache gets the limits 8 and 10, another one 3
    // and 7.
    request.timeout1 = redirect_cache_id.empty() ? 3 : 8;
    request.timeout2 = redirect_cache_id.empty() ? 7 : 10;
    request.analytics = VorlaneWeb::RedirectRequest::Analytics{
        "prepostAd", prePostAd + "_click", VorlaneWeb::RedirectRequest::AnalyticsValue::ReplyWithoutStorePrefix};
    co_await VorlaneWeb::getRedirect(world(), std::move(request));
    // The mode is read only after the wait: if the app was paused and resumed meanwhile, it is
    // "pread" by now, and the start-up goes on instead of quitting.
    if (prePostAd == "postad") QuitWait();
    else if (familyApp) myloadLevel();
    else if (ageVerification) ageVerif();
    else myloadLevel();
}

}  // namespace VorlaneBridge
