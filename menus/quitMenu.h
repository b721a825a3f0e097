#pragma once
// The exit dialog of the menu scenes, on the scene object kObjectName. The Back key (Escape)
// opens it: one picture with three touch areas, quit, more apps and cancel. While it is open
// game time can be frozen, the 2D UI is deaf and a blocker stands in front of the camera. The
// same component shows a resume picture (tap to continue) whenever the app comes back from the
// background, unless doNotShowResume asks to skip it once. Quitting hands over to the rating
// prompt when that wants to ask, and otherwise loads the quit scene (gotoQuitLevel).
#include <string>

#include "engine/task/Task.h"
#include "promo/PictureDialog.h"

namespace vx {

class quitMenu : public PictureDialog {
public:
    static constexpr std::string_view kObjectName = "Quit Menu";
    static constexpr const char* kBlockerName = "RayBan Object (Quit Menu)";
    static constexpr const char* kScreen = "quitMenu";
    static constexpr const char* kResumeScreen = "resume";

    quitMenu() : PictureDialog(-2000000, true, kBlockerName) {}

    bool quitActive = false;
    TexturePtr imageBackgroundResume;
    bool resumeActive = false;
    bool doNotShowResume = false;
    bool doNotCheckKey = false;
    bool rateDone = false;

    // The quit menu of the scene, or null.
    static quitMenu* find(World& world);

    Task escCheck();
    void RayBanObject();
    void resumeAgain();
    Task waitLoadScene(float time);
    Task rateWaitLoadScene(float time);
    Task getRedirect(std::string url);
    void createImage();

    void update() override;
    void onGui() override;
    void onApplicationPause(bool paused) override;
    void onDisable() override;

private:
    void dialogGui();
    void resumeGui();
    void close();
    bool socialMenuOpen();
    void logQuit(const char* value);
};

}  // namespace vx
