#pragma once
// The day-and-night cycle on the sky sphere: blends four sky pictures over a day of
// dayInterval seconds, turns a sun and a moon light, drifts the cloud layer and drives the
// ambient light, the fog colour and the cloud tint. time runs from 0 (midnight) through 0.25
// (morning), 0.5 (afternoon) and 0.75 (evening) back to 1.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"

namespace vx {

class SceneObject;
class RenderComponent;

class MobileSkySystem : public Component {
public:
    static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

    float scaleFactor = 1000;
    float dayInterval = 1800;
    float time = 0.4f;
    TexturePtr morningSky, afternoonSky, eveningSky, nightSky;
    bool useSkyForEffects = false;
    float pixelCorrect = 0.5f;    // row of the sky pictures sampled for the fog colour
    float ambientCorrect = 0.6f;  // row sampled for the ambient colour
    TexturePtr customAmbientLight, customFogColor, customCloudsTint;
    std::vector<TexturePtr> clouds;
    Ref<SceneObject> cloudsMesh;
    float cloudsSpeed = 0.333f;  // degrees per second about the vertical
    Ref<SceneObject> clearSkyMesh;
    TexturePtr sunColorGradient;
    Ref<SceneObject> sunBillboard, sunDirectLight;
    Vec3 sunStartAngles{-90, 270, 0};
    Ref<SceneObject> moonBillboard, moonDirectLight;
    Vec3 moonStartAngles{90, 0, 0};
    bool affectTerrain = false;
    Color mainColor, secondColor, lerpedColor = kGrey;
    Color aMainColor, aSecondColor, aLerpedColor = kGrey;
    int day = 1;
    int cloud = 0;  // the day on which the cloud picture last changed
    Ref<RenderComponent> sr, cr;

    // Moves only the clock back to the start of a run; the lights keep turning from where they are.
    void setTime() { time = 0.4f; }

    void start() override;
    void update() override;

private:
    struct Blend {
        float b;
        TexturePtr mainTex, texture2;
    };
    Blend blendForTime() const;
    void placeLight(SceneObject* light, Vec3& startAngles);
    void hangBillboard(SceneObject* billboard, SceneObject* light);
    void applySky(const Blend& blend);
    void applyEffects(Color sun);
    void changeCloudsWhileHidden(Color tint);
    void switchLights(Color sun);
};

}  // namespace vx
