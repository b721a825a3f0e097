/*
 * Builds the sky and the water as prefabs. The meshes are made once and shared, while the
 * materials are created inside the build functions, so each instance has its own to change. For
 * the sky, the dome, clouds, lights and billboards are created first, and then MobileSkySystem
 * receives references to them along with the pictures. Nothing here places the sun or the moon.
 */
#include "assets/models/EnvironmentModels.h"

#include <cmath>
#include <memory>

#include "assets/models/MeshBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/MobileSkySystem.h"
#include "game/vorlaneWaterMovement.h"

namespace vx::models {

namespace {

// The inside of a band of the sphere between two latitudes (degrees), uv wrapping repeat times.
void skyBand(MeshBuilder& b, float radius, float lat0, float lat1, int rings, int segments, float repeat) {
    // Ring r runs from lat0 to lat1 and segment s once around the y axis, starting at +z. For the
    // dome, 12 rings over 180 degrees make steps of 15 degrees.
    auto point = [&](int r, int s) {
        float lat = (lat0 + (lat1 - lat0) * static_cast<float>(r) / static_cast<float>(rings)) * kDeg2Rad;
        float lon = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        return Vec3{std::cos(lat) * std::sin(lon) * radius, std::sin(lat) * radius, std::cos(lat) * std::cos(lon) * radius};
    };
    // The last segment ends at u = repeat instead of returning to 0, so the picture isn't squeezed
    // backwards into it. The seam closes only when repeat is a whole number.
    auto uv = [&](int r, int s) {
        return Vec2{repeat * static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)};
    };
    // The corner order turns the normals toward the centre, the reverse of MeshBuilder::sphere().
    // Swapping two corners would turn the faces outward.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            b.triangle(point(r, s), point(r + 1, s + 1), point(r, s + 1), Color::white(), uv(r, s), uv(r + 1, s + 1), uv(r, s + 1));
            b.triangle(point(r, s), point(r + 1, s), point(r + 1, s + 1), Color::white(), uv(r, s), uv(r + 1, s), uv(r + 1, s + 1));
        }
}

// Each call makes a new material, so the sun and the moon can share one card mesh and still show
// different pictures. With culling off the card is visible from behind too.
SceneObject& billboard(SceneObject& parent, const char* name, const MeshPtr& mesh, const TexturePtr& picture) {
    auto material = std::make_shared<Material>(ShaderKind::TransparentUnlit, name);
    material->setMainTexture(picture);
    material->cull = CullMode::Off;
    return addMeshChild(parent, name, mesh, material);
}

}  // namespace

Prefab makeSkySphere(const ModelKit&, const SkyPictures& pictures) {
    MeshBuilder dome;
    skyBand(dome, 0.95f, -90, 90, 12, 20, 1);
    MeshPtr domeMesh = dome.build("SkyDome");
    MeshBuilder layer;
    // At radius 0.8 the clouds lie inside the dome's 0.95. The band covers 4 to 50 degrees above
    // the horizon and repeats its picture three times around.
    skyBand(layer, 0.8f, 4, 50, 3, 20, 3);
    MeshPtr cloudMesh = layer.build("Clouds");
    MeshBuilder card;
    card.card(Place{}, {0.09f, 0.09f}, Color::white());
    MeshPtr cardMesh = card.build("sky billboard");

    // Capturing by value copies the whole SkyPictures struct, handles included, so the caller's
    // struct need not outlive this call.
    return makePrefab("SkySphere", [=](SceneObject& root) {
        World& w = root.world();
        auto skyMaterial = std::make_shared<Material>(ShaderKind::SkyBlend, "Sky");
        skyMaterial->cull = CullMode::Off;
        SceneObject& domeObject = addMeshChild(root, "SkyDome", domeMesh, skyMaterial);

        auto cloudMaterial = std::make_shared<Material>(ShaderKind::TransparentUnlit, "Clouds");
        cloudMaterial->cull = CullMode::Off;
        // front() on an empty vector is undefined, so without cloud pictures the layer simply gets
        // no texture.
        if (!pictures.clouds.empty()) cloudMaterial->setMainTexture(pictures.clouds.front());
        SceneObject& cloudObject = addMeshChild(root, "Clouds", cloudMesh, cloudMaterial);

        SceneObject& sunLight = w.createObject("SunLight", &root);
        sunLight.addComponent<Light>().intensity = 0.85f;
        SceneObject& sun = billboard(root, "Sun", cardMesh, pictures.sun);
        SceneObject& moonLight = w.createObject("MoonLight", &root);
        Light& moon = moonLight.addComponent<Light>();
        moon.color = {0.55f, 0.62f, 0.9f, 1};
        moon.intensity = 0.35f;
        SceneObject& moonBoard = billboard(root, "Moon", cardMesh, pictures.moon);

        // Comes after the children because the references below need objects that already exist.
        auto& sky = root.addComponent<MobileSkySystem>();
        sky.morningSky = pictures.morning;
        sky.afternoonSky = pictures.afternoon;
        sky.eveningSky = pictures.evening;
        sky.nightSky = pictures.night;
        sky.customAmbientLight = pictures.ambientGradient;
        sky.customFogColor = pictures.fogGradient;
        sky.customCloudsTint = pictures.cloudsTintGradient;
        sky.sunColorGradient = pictures.sunGradient;
        sky.clouds = pictures.clouds;
        sky.clearSkyMesh = ref(domeObject);
        sky.cloudsMesh = ref(cloudObject);
        sky.sunDirectLight = ref(sunLight);
        sky.sunBillboard = ref(sun);
        sky.moonDirectLight = ref(moonLight);
        sky.moonBillboard = ref(moonBoard);
    });
}

Prefab makeWaterPlane(const ModelKit&, const TexturePtr& water) {
    MeshBuilder b;
    // A uvScale of 60 over 3000 units repeats the picture every 50 units. The plane lies at the
    // root's own height, so whoever places the root sets the water level.
    b.plane(Place{}, {3000, 3000}, Color::white(), 60);
    MeshPtr mesh = b.build("WaterPlane");
    return makePrefab("WaterPlane", [mesh, water](SceneObject& root) {
        auto material = std::make_shared<Material>(ShaderKind::Transparent, "Water");
        material->setMainTexture(water);
        material->color = {0.8f, 0.9f, 1, 0.5f};
        addMesh(root, mesh, material);
        root.addComponent<vorlaneWaterMovement>();
    });
}

}  // namespace vx::models
