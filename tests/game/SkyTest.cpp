/*
 * Runs a MobileSkySystem through simulated frames and checks what it writes into the dome and
 * cloud materials, the render settings, the lights and its own clock. SkyRig builds the sky
 * objects in a fresh world, and the tests then set fields on its sky component and advance the
 * world before reading results. The clock runs from 0 to 1 over one dayInterval, so a test either
 * makes the interval huge to hold a moment or tiny to pass whole days. Most expectations follow
 * from the clock's start at 0.4.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/MobileSkySystem.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// One pixel is enough, because sampling it anywhere gives the same colour, so expected blends can
// be worked out from getPixel(0, 0).
TexturePtr solid(Color c) {
    auto t = std::make_shared<Texture>(1, 1);
    t->fill(c);
    return t;
}

// A two-pixel gradient from left to right, clamped so (0, v) and (1, v) are the end colours.
TexturePtr gradient(Color left, Color right) {
    auto t = std::make_shared<Texture>(2, 1);
    t->setPixel(0, 0, left);
    t->setPixel(1, 0, right);
    t->wrapMode = WrapMode::Clamp;
    return t;
}

// Compares alpha as well as the colour channels, since the cloud tint carries its visibility in
// alpha.
void expectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-2);
    EXPECT_NEAR(actual.g, expected.g, 1e-2);
    EXPECT_NEAR(actual.b, expected.b, 1e-2);
    EXPECT_NEAR(actual.a, expected.a, 1e-2);
}

// The sky sphere as the game scene builds it: dome and cloud layer under one root, a sun and
// a moon light with their billboards.
struct SkyRig {
    // The world has to come first: the references below are initialised from it in declaration
    // order, and it must outlive them.
    TestWorld w;
    SceneObject& root = w->createObject("Sky");
    SceneObject& dome = w->createObject("dome", &root);
    SceneObject& layer = w->createObject("clouds", &root);
    SceneObject& sunLight = w->createObject("sun light", &root);
    SceneObject& sunBoard = w->createObject("sun", &root);
    SceneObject& moonLight = w->createObject("moon light", &root);
    SceneObject& moonBoard = w->createObject("moon", &root);
    // Null until the constructor has built the component, after which tests use it without
    // checking.
    MobileSkySystem* sky = nullptr;
    // Four different pictures, so that a wrong choice for a quarter shows up both as another
    // pointer and as another blended colour.
    TexturePtr morning = solid({1, 0.5f, 0.5f, 1}), afternoon = solid({0.4f, 0.6f, 1, 1});
    TexturePtr evening = solid({1, 0.4f, 0.1f, 1}), night = solid({0, 0, 0.2f, 1});

    SkyRig() {
        // The components are added and wired together in one build call, so the sky has its
        // pictures, meshes, lights and billboards before a test runs the first frame.
        w->build([this] {
            dome.addComponent<MeshRenderer>(std::make_shared<Material>(ShaderKind::SkyBlend));
            layer.addComponent<MeshRenderer>(std::make_shared<Material>(ShaderKind::TransparentUnlit));
            sunLight.addComponent<Light>();
            moonLight.addComponent<Light>();
            sky = &root.addComponent<MobileSkySystem>();
            sky->morningSky = morning;
            sky->afternoonSky = afternoon;
            sky->eveningSky = evening;
            sky->nightSky = night;
            sky->clearSkyMesh = ref(dome);
            sky->cloudsMesh = ref(layer);
            sky->sunDirectLight = ref(sunLight);
            sky->sunBillboard = ref(sunBoard);
            sky->moonDirectLight = ref(moonLight);
            sky->moonBillboard = ref(moonBoard);
        });
    }
    // Looks the material up through the renderer on each call, so a test sees the one the dome
    // uses at that moment and not the one handed over in the constructor.
    Material& domeMaterial() { return *dome.getComponent<MeshRenderer>()->material(); }
    Material& cloudMaterial() { return *layer.getComponent<MeshRenderer>()->material(); }
};

TEST(MobileSkySystem, StartsWithTheMorningToAfternoonBlendAndReachesAfternoonIn180Seconds) {
    SkyRig rig;
    rig.w.runFrames(1);
    // Between 0.25 and 0.5 the blend is 4 × (0.5 - time), so the start at 0.4 gives 0.4. One frame
    // moves the clock far too little to leave the tolerance.
    EXPECT_NEAR(rig.domeMaterial().getFloat("_Blend"), 0.4f, 1e-3);
    EXPECT_EQ(rig.domeMaterial().getTexture("_MainTex"), rig.afternoon);
    EXPECT_EQ(rig.domeMaterial().getTexture("_Texture2"), rig.morning);

    // The clock goes from 0.4 to 0.5 in these 180 seconds, a tenth of a day, which makes the
    // default day 1800 seconds long.
    rig.w.runFor(180);
    EXPECT_NEAR(rig.sky->time, 0.5f, 1e-3);
    // The tolerance is wider than the clock's because the blend changes four times as fast as
    // time. The afternoon picture is the main one on both sides of 0.5, so the next check holds
    // even if rounding carries the clock just past it.
    EXPECT_NEAR(rig.domeMaterial().getFloat("_Blend"), 0, 5e-3);
    EXPECT_EQ(rig.domeMaterial().getTexture("_MainTex"), rig.afternoon);
}

TEST(MobileSkySystem, BlendsTheTwoPicturesOfEachQuarter) {
    struct Row {
        float time, blend;
        // Pointers to members, because each row gets its own rig with its own textures, which do
        // not exist yet when the table is written.
        TexturePtr SkyRig::*mainTex;
        TexturePtr SkyRig::*texture2;
    };
    const Row rows[] = {
        {0.1f, 0.4f, &SkyRig::night, &SkyRig::morning},
        {0.3f, 0.8f, &SkyRig::afternoon, &SkyRig::morning},
        {0.7f, 0.8f, &SkyRig::afternoon, &SkyRig::evening},
        {0.95f, 0.2f, &SkyRig::night, &SkyRig::evening},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        // A new rig for each row keeps the pictures and the clock of one quarter from carrying
        // over into the next.
        SkyRig rig;
        rig.sky->dayInterval = 1e9f;  // the clock stands still
        rig.sky->time = row.time;
        rig.w.runFrames(1);
        EXPECT_NEAR(rig.domeMaterial().getFloat("_Blend"), row.blend, 1e-4);
        EXPECT_EQ(rig.domeMaterial().getTexture("_MainTex"), rig.*row.mainTex);
        EXPECT_EQ(rig.domeMaterial().getTexture("_Texture2"), rig.*row.texture2);
    }
}

TEST(MobileSkySystem, TakesAmbientFogAndCloudTintFromTheGradientsOrFromTheSky) {
    SkyRig rig;
    rig.sky->dayInterval = 1e9f;
    // At time 0 the gradients are read at their left end. The right ends are white, so reading
    // them anywhere else would miss the expected colours.
    rig.sky->time = 0;
    rig.sky->customAmbientLight = gradient({0.1f, 0.2f, 0.3f, 1}, {1, 1, 1, 1});
    rig.sky->customFogColor = gradient({0.7f, 0.1f, 0.1f, 1}, {1, 1, 1, 1});
    rig.sky->customCloudsTint = gradient({0.2f, 0.9f, 0.2f, 0.5f}, {1, 1, 1, 1});
    rig.w.runFrames(1);
    // Held by reference across both halves of the test, so the later checks read the values
    // written by the second run.
    RenderSettings& settings = RenderSettings::current(rig.w.world());
    expectColor(settings.ambientLight, {0.1f, 0.2f, 0.3f, 1});
    expectColor(settings.fogColor, {0.7f, 0.1f, 0.1f, 1});
    expectColor(rig.cloudMaterial().getColor("_TintColor"), {0.2f, 0.9f, 0.2f, 0.5f});

    // From the sky: night blended toward morning by 4 × time.
    rig.sky->useSkyForEffects = true;
    // Halfway through the first quarter: 4 × 0.125 = 0.5, so half night {0, 0, 0.2} and half
    // morning {1, 0.5, 0.5} give {0.5, 0.25, 0.35}. The custom gradients are still set, which
    // shows that the switch takes precedence over them.
    rig.sky->time = 0.125f;
    // Both ends are equal, so the expected cloud tint does not depend on where the sun gradient is
    // sampled.
    rig.sky->sunColorGradient = gradient({1, 0.8f, 0.6f, 1}, {1, 0.8f, 0.6f, 1});
    rig.w.runFrames(1);
    Color expected = lerp(rig.night->getPixel(0, 0), rig.morning->getPixel(0, 0), 0.5f);
    expectColor(settings.ambientLight, expected);
    expectColor(settings.fogColor, expected);
    expectColor(rig.cloudMaterial().getColor("_TintColor"), {1, 0.8f, 0.6f, 1});
}

TEST(MobileSkySystem, ChangesTheCloudPictureAtMostOnceADayAndOnlyWhileTheCloudsAreInvisible) {
    SkyRig rig;
    rig.sky->dayInterval = 1;  // a day per second
    rig.sky->time = 0.2f;
    // Alpha 0 at both ends keeps the clouds invisible at every time of day, which is what permits
    // a change of picture.
    rig.sky->customCloudsTint = gradient({1, 1, 1, 0}, {1, 1, 1, 0});
    rig.sky->clouds = {solid({1, 1, 1, 1}), solid({0.8f, 0.8f, 0.8f, 1})};

    rig.w.runFrames(1);
    EXPECT_EQ(rig.sky->cloud, 1);
    EXPECT_NE(rig.cloudMaterial().getTexture("_MainTex"), nullptr);

    // Later frames of the same day leave the picture alone.
    rig.cloudMaterial().setTexture("_MainTex", nullptr);
    // The clock is now near 0.72, still on the first day. The cleared texture acts as a marker,
    // since any new change would fill it again.
    rig.w.runFor(0.5);
    EXPECT_EQ(rig.sky->day, 1);
    EXPECT_EQ(rig.cloudMaterial().getTexture("_MainTex"), nullptr);

    // The next day brings one change.
    rig.w.runFor(0.5);
    // Another half second takes the clock past 1, to about 0.22 of the second day.
    EXPECT_EQ(rig.sky->day, 2);
    EXPECT_EQ(rig.sky->cloud, 2);
    EXPECT_NE(rig.cloudMaterial().getTexture("_MainTex"), nullptr);

    // While the clouds show, a new day changes nothing.
    rig.sky->customCloudsTint = gradient({1, 1, 1, 0.01f}, {1, 1, 1, 0.01f});
    rig.cloudMaterial().setTexture("_MainTex", nullptr);
    // Just over a day, so exactly one more midnight is crossed. An alpha of 0.01 already counts as
    // visible: the day advances, but the cloud number and the cleared texture stay.
    rig.w.runFor(1.1);
    EXPECT_EQ(rig.sky->day, 3);
    EXPECT_EQ(rig.sky->cloud, 2);
    EXPECT_EQ(rig.cloudMaterial().getTexture("_MainTex"), nullptr);
}

TEST(MobileSkySystem, ScalesTheSkyAndLightsTheSunByDayAndTheMoonByNight) {
    SkyRig rig;
    rig.w.runFrames(1);
    EXPECT_FLOAT_EQ(rig.root.localScale.x, 1000);
    // The sky moves the billboard from the root to the light, so turning the light carries the sun
    // across the sky.
    EXPECT_EQ(rig.sunBoard.parent(), &rig.sunLight);
    EXPECT_NEAR(distance(rig.sunBoard.position(), rig.dome.position()), 900, 0.5f);
    EXPECT_GT(rig.sunBoard.position().y, rig.dome.position().y);
    EXPECT_TRUE(rig.sunLight.getComponent<Light>()->enabled());
    EXPECT_FALSE(rig.moonLight.getComponent<Light>()->enabled());

    // Half a day later the moon is up and the sun is down.
    rig.sky->dayInterval = 2;
    // One second of a two-second day adds 0.5 to the clock, from 0.4 to about 0.9, which is night.
    rig.w.runFor(1);
    EXPECT_LT(rig.sunBoard.position().y, rig.dome.position().y);
    EXPECT_FALSE(rig.sunLight.getComponent<Light>()->enabled());
    EXPECT_TRUE(rig.moonLight.getComponent<Light>()->enabled());
}

TEST(MobileSkySystem, SetTimeMovesOnlyTheClock) {
    SkyRig rig;
    rig.sky->dayInterval = 10;
    // Three seconds of a ten-second day bring the clock to about 0.7, well away from the 0.4 that
    // setTime puts back.
    rig.w.runFor(3);
    Quat before = rig.sunLight.rotation();
    rig.sky->setTime();
    EXPECT_FLOAT_EQ(rig.sky->time, 0.4f);
    // No frame runs between the two readings, so a difference could only come from setTime itself.
    EXPECT_EQ(rig.sunLight.rotation(), before);
}

}  // namespace
}  // namespace vx::test
