#pragma once
// A simple particle emitter: particles leave the object's position along its forward axis
// (spread over a cone of shapeAngle degrees), live startLifetime seconds, move in world space
// under gravityModifier and are drawn as camera-facing squares with the first material
// (Transparent/Unlit suits them). The simulation runs in update() on game time; its random
// numbers come from its own generator, so particles never disturb the game's draws.
#include <cstdint>
#include <vector>

#include "engine/render/RenderComponent.h"

namespace vx {

class ParticleSystem final : public RenderComponent {
public:
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
    };
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    ParticleSystem();

    Emission emission;
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;  // seconds of emission per cycle
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;
    float shapeAngle = 25;  // degrees
    int maxParticles = 1000;

    bool enableEmission() const { return emission.enabled; }
    void setEnableEmission(bool on) { emission.enabled = on; }

    void play();
    // Stops emitting; particles alive live on.
    void stop();
    void clear();
    void emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by dt seconds (update() calls it with the frame time).
    void simulate(float dt);

    void onEnable() override;
    void update() override;
    const MeshPtr& drawnMesh() const override { return billboards_; }
    bool drawsInWorldSpace() const override { return true; }
    void prepareForCamera(const Camera& camera) override;

private:
    float nextRandom();
    void spawn();
    void reserveToCap();

    std::vector<Particle> particles_;
    MeshPtr billboards_;
    std::vector<Vec3> quadVertices_;
    std::vector<Vec2> quadUv_;
    std::vector<Color> quadColors_;
    std::vector<uint32_t> quadIndices_;
    float emitDebt_ = 0;
    float cycleTime_ = 0;
    bool playing_ = false;
    uint32_t randomState_ = 0x9e3779b9u;
};

}  // namespace vx
