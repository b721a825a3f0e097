/*
 * Each frame the clock is advanced first, and the sky blend, the scene colours and the lights are
 * then all derived from it. The lights are not set from the clock but turned by the same fraction
 * of a day, so start() has to give them angles that match the starting time. The billboards are
 * children of their lights and double as markers: their height against the sky mesh decides
 * whether a light is on. Sky colours are stored in members by one step and read by the next, so
 * the order in update() matters.
 */
#include "game/MobileSkySystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/time/Time.h"

namespace vx {

namespace {

Color sample(const TexturePtr& texture, float u, float v, Color fallback) {
    return texture ? texture->getPixelBilinear(u, v) : fallback;
}

RenderComponent* rendererOf(const Ref<SceneObject>& object) {
    return object ? object->getComponent<RenderComponent>() : nullptr;
}

}  // namespace

void MobileSkySystem::start() {
    // The renderers are looked up once here, so a mesh assigned later gets no material changes.
    sr = ref(rendererOf(clearSkyMesh));
    cr = ref(rendererOf(cloudsMesh));
    if (!clearSkyMesh) return;

    SceneObject* root = clearSkyMesh->root();
    // Scaling comes before placing, because it can move the sky mesh that the lights and
    // billboards are placed at.
    root->localScale = root->localScale * scaleFactor;

    // The start angles are those for time 0, advanced here to the current time: at 0.4 the sun
    // gets -90 + 144 = 54 degrees. The result is stored back into the member.
    sunStartAngles.x += time * 360;
    moonStartAngles.x += time * 360;
    placeLight(sunDirectLight.get(), sunStartAngles);
    placeLight(moonDirectLight.get(), moonStartAngles);
    hangBillboard(sunBillboard.get(), sunDirectLight.get());
    hangBillboard(moonBillboard.get(), moonDirectLight.get());
}

void MobileSkySystem::placeLight(SceneObject* light, Vec3& startAngles) {
    if (!light) return;
    light->setPosition(clearSkyMesh->position());
    light->setLocalEulerAngles(startAngles);
}

// The billboard hangs on the far side of its light, so it is above the horizon exactly while
// the light shines downwards.
void MobileSkySystem::hangBillboard(SceneObject* billboard, SceneObject* light) {
    if (!billboard || !light) return;
    billboard->setPosition(clearSkyMesh->position());
    billboard->setRotation(light->rotation());
    billboard->setParent(light, true);
    // With a scaleFactor of 1000 the billboard ends up 900 units behind the light. As its child it
    // is carried round when update() turns the light.
    billboard->setPosition(billboard->position() - billboard->forward() * (scaleFactor * 0.9f));
}

void MobileSkySystem::update() {
    float dt = world().time().deltaTime();
    time += dt / dayInterval;
    if (time > 1) {
        time = 0;
        ++day;
    }

    // A full dayInterval adds up to 360 degrees; with 1800 seconds that is 0.2 degrees per second.
    float turn = dt / dayInterval * 360;
    if (sunDirectLight) sunDirectLight->rotate({turn, 0, 0}, Space::Self);
    if (moonDirectLight) moonDirectLight->rotate({turn, 0, 0}, Space::Self);
    if (cloudsMesh) cloudsMesh->rotate({0, cloudsSpeed * dt, 0}, Space::Self);

    // Must run before applyEffects(), which reads the lerped colours stored here when
    // useSkyForEffects is set.
    applySky(blendForTime());
    Color sun = sample(sunColorGradient, time, 0.5f, Color::white());
    applyEffects(sun);
    switchLights(sun);
}

// A blend of 0 stands for the first picture and 1 for the second. At time 0.4 it is 1 - 4 * 0.15 =
// 0.4, between afternoon and morning. Neighbouring quarters share the picture that has full weight
// at their border, so changing the pair causes no jump: at 0.25 both sides give morning with a
// blend of 1.
MobileSkySystem::Blend MobileSkySystem::blendForTime() const {
    if (time < 0.25f) return {4 * time, nightSky, morningSky};
    if (time < 0.5f) return {1 - 4 * (time - 0.25f), afternoonSky, morningSky};
    if (time < 0.75f) return {4 * (time - 0.5f), afternoonSky, eveningSky};
    return {1 - 4 * (time - 0.75f), nightSky, eveningSky};
}

void MobileSkySystem::applySky(const Blend& blend) {
    if (RenderComponent* sky = sr.get()) {
        MaterialPtr m = sky->material();
        m->setFloat("_Blend", blend.b);
        m->setTexture("_MainTex", blend.mainTex);
        m->setTexture("_Texture2", blend.texture2);
    }
    if (!useSkyForEffects) return;
    mainColor = sample(blend.mainTex, 0.5f, pixelCorrect, kGrey);
    secondColor = sample(blend.texture2, 0.5f, pixelCorrect, kGrey);
    lerpedColor = lerp(mainColor, secondColor, blend.b);
    aMainColor = sample(blend.mainTex, 0.5f, ambientCorrect, kGrey);
    aSecondColor = sample(blend.texture2, 0.5f, ambientCorrect, kGrey);
    aLerpedColor = lerp(aMainColor, aSecondColor, blend.b);
}

void MobileSkySystem::applyEffects(Color sun) {
    RenderSettings& settings = RenderSettings::current(world());
    // The current setting is the fallback, so without a custom texture the ambient light, and
    // likewise the fog colour below, keeps its value.
    Color ambient = useSkyForEffects ? aLerpedColor : sample(customAmbientLight, time, 0.5f, settings.ambientLight);
    settings.ambientLight = ambient;
    settings.fogColor = useSkyForEffects ? lerpedColor : sample(customFogColor, time, 0.5f, settings.fogColor);

    Color tint = useSkyForEffects ? sun : sample(customCloudsTint, time, 0.5f, Color::white());
    if (RenderComponent* layer = cr.get()) layer->material()->setColor("_TintColor", tint);
    changeCloudsWhileHidden(tint);

    if (affectTerrain)
        if (Terrain* terrain = Terrain::activeTerrain(world())) terrain->wavingGrassTint = ambient;
}

// A new cloud picture is taken at most once a day, and only while the clouds are invisible,
// so the player never sees the sky jump.
void MobileSkySystem::changeCloudsWhileHidden(Color tint) {
    if (tint.a != 0 || cloud >= day) return;
    RenderComponent* layer = cr.get();
    if (layer && !clouds.empty()) {
        int pick = world().random().range(0, static_cast<int>(clouds.size()));
        layer->material()->setTexture("_MainTex", clouds[static_cast<size_t>(pick)]);
    }
    // The day counts as handled even without a cloud layer or pictures, so the next attempt waits
    // for another day.
    cloud = day;
}

void MobileSkySystem::switchLights(Color sun) {
    if (!clearSkyMesh) return;
    float horizon = clearSkyMesh->position().y;
    auto setLight = [horizon](const Ref<SceneObject>& lightObject, const Ref<SceneObject>& billboard) {
        // A light without a billboard has no height to compare and keeps its enabled state.
        if (!lightObject || !billboard) return;
        if (Light* light = lightObject->getComponent<Light>()) light->setEnabled(billboard->position().y > horizon);
    };
    if (sunDirectLight)
        if (Light* light = sunDirectLight->getComponent<Light>()) light->color = sun;
    setLight(sunDirectLight, sunBillboard);
    setLight(moonDirectLight, moonBillboard);
}

}  // namespace vx
