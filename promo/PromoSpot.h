#pragma once
// What the app icon and the shop icon share: each picks one entry of its promotion list at
// random (earlier entries more often), loads its icon (from the pre-downloaded lists of
// GlobalVariables, the cache, the built-in resources or the server), opens the entry's store
// page through the redirect protocol when clicked, and picks again after the server's period.
// While a click is being redirected a spinner turns in the middle of the screen.
//
// The icon components differ in how they show the icon: appSpot draws a pulsing GUI button,
// shopSpot shows it on a button of the 2D UI layer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"
#include "engine/task/Task.h"
#include "promo/PromoSource.h"
#include "web/getRedirect.h"

namespace vx {

class PromoPreDownload;

class PromoSpot : public Component {
public:
    std::string myIconUrl, myIconList, myRedirectURL;
    std::string myIconUrlAndroid, myIconListAndroid, myRedirectURLAndroid;
    std::string myIconUrlIOS, myIconListIOS, myRedirectURLIOS;
    std::string myIconUrlWindows, myIconListWindows, myRedirectURLWindows;
    TexturePtr tempImage;
    std::string myPictureName;
    bool loading = false;
    TexturePtr loadImage, backgroundTexture;
    float rotAngle = 0, savedTime = 0;
    float timerForReload = 0;
    float waitTimeNextReload = 300;
    int32_t setToFront = -1000000;
    std::vector<std::string> listArray;
    std::optional<std::vector<std::string>> listArrayPrioClean;
    bool DeactivateOnFamilyApp = false;
    bool debugOn = false;
    float deltaTimeStamp = 0;

    // The pick-and-load task: waits 2 s of game time, then picks and loads an icon.
    Task createIconList();
    // The icon was clicked: ask the server where it leads and open that (ignored while a
    // click is still being redirected, so one store page opens per click, and before any pick).
    void click();
    Task getRedirect(std::string url, std::string query);
    // The redirect row of the list: the clicked icon's picture name as query and "redirect_id".
    VorlaneWeb::RedirectRequest redirectRequest(std::string url, std::string query) const;

    PromoVariant variant() const { return variant_; }

    void awake() override;
    void start() override;
    void onApplicationPause(bool paused) override;

protected:
    explicit PromoSpot(PromoKind kind) : kind_(kind) {}

    virtual bool& activeFlag() = 0;
    virtual int32_t& spotNumber() = 0;
    virtual const PromoPreDownload* preDownload() const = 0;
    // A pick begins (after the first wait).
    virtual void pickStarted() {}
    // tempImage holds the new pick's icon, fetched from `address`.
    virtual void iconReady(const std::string& address) = 0;

    // The spinner while a click is redirected, and the next pick once the period is over; the
    // icon components call it in every GUI pass.
    void spinnerAndReload();
    void trace(const std::string& line) const;

private:
    Task waitForPreDownload();
    Task fetchList(const Form& form);
    TexturePtr preDownloadedIcon(const std::string& entry);
    void copyGlobalLists();

    PromoKind kind_;
    PromoVariant variant_ = PromoVariant::None;
};

}  // namespace vx
