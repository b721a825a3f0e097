#pragma once
// The social-network dialog on the scene object kObjectName: one picture with invisible touch
// areas for the maker's pages on three networks, the maker's other apps and cancel. The icon
// (socialNetworksIcon) opens it by setting socialActive. While it is open, game time is frozen,
// the 2D UI is deaf and a blocker stands in front of the camera; the quit menu leaves the Back
// key and the resume picture alone, and Back (released) closes the dialog.
#include "engine/task/Task.h"
#include "promo/PictureDialog.h"

namespace vx {

class socialNetworks : public PictureDialog {
public:
    static constexpr std::string_view kObjectName = "Social Networks Menu";
    static constexpr const char* kBlockerName = "RayBan Object (Social Menu)";
    static constexpr const char* kScreen = "socialMenu";

    socialNetworks() : PictureDialog(-1500000, false, kBlockerName) {}

    bool socialActive = false;
    bool fistTime = false;
    float myProportionheight = 0, myProportionwidth = 0;

    // The dialog of the scene, or null.
    static socialNetworks* find(World& world);

    // Closes except for socialActive and fistTime, which doSocialActive() clears a moment later,
    // so that the Back key that closed the dialog does not open the quit menu as well.
    void resumeAgain();
    Task doSocialActive();
    Task getRedirect(std::string url);

    void awake() override;
    void start() override;
    void update() override;
    void onGui() override;
    void onDisable() override;

private:
    void close();
    void createImage();
    void openPage(const std::string& url, const char* analyticsValue);
};

}  // namespace vx
