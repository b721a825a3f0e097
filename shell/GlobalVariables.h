#pragma once
// The app's shared memory for the whole run, on the scene object kObjectName: identity, the
// app query string, the start scene's mode, the slow-device verdict, the cross-promotion lists
// and the age and consent facts. Components find the object by name and use the fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"

namespace vx {

class World;

class GlobalVariables : public Component {
public:
    static constexpr std::string_view kObjectName = "_VL Global Variable - do not destroy";
    // The component of the global object, or null while the object does not exist.
    static GlobalVariables* find(World& world);

    std::string global_app_query;
    std::string global_app_name;
    std::string global_app_build_id;
    std::string global_postpread;
    bool optimizeAppSlow = false;
    int32_t optimizeOriginalWidth = 0;
    int32_t optimizeOriginalHeight = 0;
    int32_t newResolutionWidth = 0;
    int32_t newResolutionHeight = 0;
    std::vector<std::string> appSpotlistArrayAndroid;
    int32_t appSpotNumberAndroid = 0;
    std::vector<std::string> appSpotlistArrayIOS;
    int32_t appSpotNumberIOS = 0;
    std::vector<std::string> appSpotlistArrayWindows;
    int32_t appSpotNumberWindows = 0;
    std::vector<TexturePtr> appSpotsImgAndroid;
    std::vector<TexturePtr> appSpotsImgIOS;
    std::vector<TexturePtr> appSpotsImgWindows;
    std::vector<std::string> shopSpotlistArrayAndroid;
    int32_t shopSpotNumberAndroid = 0;
    std::vector<std::string> shopSpotlistArrayIOS;
    int32_t shopSpotNumberIOS = 0;
    std::vector<std::string> shopSpotlistArrayWindows;
    int32_t shopSpotNumberWindows = 0;
    std::vector<TexturePtr> shopSpotsImgAndroid;
    std::vector<TexturePtr> shopSpotsImgIOS;
    std::vector<TexturePtr> shopSpotsImgWindows;
    bool familyApp = false;
    bool ageVerification = false;
    int32_t ageVerifYear = 0;
    bool TagForChildDirectedTreatment = false;

    // The device must not dim or lock while the app runs.
    void awake() override;
};

}  // namespace vx
