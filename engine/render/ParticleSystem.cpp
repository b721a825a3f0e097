#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace vx {

namespace {
constexpr float kGravity = 9.81f;
}

ParticleSystem::ParticleSystem() : billboards_(std::make_shared<Mesh>("Particles")) {}

// Every activation plays afresh, so a pooled effect bursts again each time it is spawned.
void ParticleSystem::onEnable() {
    if (!playOnAwake) return;
    stop();
    clear();
    play();
}

void ParticleSystem::update() { simulate(world().time().deltaTime()); }

void ParticleSystem::play() {
    if (!playing_) cycleTime_ = 0;
    playing_ = true;
    reserveToCap();
}

// Room for the cap in the particle store, the quads and the mesh, made when the system first
// plays (for a pooled effect, in the frame that makes it) rather than by its first particles.
void ParticleSystem::reserveToCap() {
    const auto cap = static_cast<size_t>(std::max(maxParticles, 0));
    if (particles_.capacity() >= cap) return;
    particles_.reserve(cap);
    quadVertices_.reserve(4 * cap);
    quadUv_.reserve(4 * cap);
    quadColors_.reserve(4 * cap);
    quadIndices_.reserve(6 * cap);
    billboards_->reserve(4 * cap, 6 * cap);
}

void ParticleSystem::stop() {
    playing_ = false;
    emitDebt_ = 0;
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) spawn();
}

void ParticleSystem::simulate(float dt) {
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= kGravity * gravityModifier * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_ || !emission.enabled) {
        emitDebt_ = 0;
        return;
    }
    emitDebt_ += emission.rateOverTime * dt;
    while (emitDebt_ >= 1) {
        emitDebt_ -= 1;
        if (particleCount() < maxParticles) spawn();
    }
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (loop) cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
        else playing_ = false;
    }
}

float ParticleSystem::nextRandom() {
    // xorshift32: cheap, and private to this system.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::spawn() {
    // Uniform over the cone's cap: the polar angle grows with the square root of a draw.
    float theta = shapeAngle * kDeg2Rad * std::sqrt(nextRandom());
    float phi = 2 * kPi * nextRandom();
    Vec3 local{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    Particle p;
    p.position = object().position();
    p.velocity = object().rotation() * local * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    reserveToCap();  // a cap raised since the system began to play
    particles_.push_back(p);
}

void ParticleSystem::prepareForCamera(const Camera& camera) {
    const Vec3 right = camera.object().right();
    const Vec3 up = camera.object().up();
    quadVertices_.clear();
    quadUv_.clear();
    quadColors_.clear();
    quadIndices_.clear();
    // Sized with the particle store, so the quads grow only when it does.
    quadVertices_.reserve(4 * particles_.capacity());
    quadUv_.reserve(4 * particles_.capacity());
    quadColors_.reserve(4 * particles_.capacity());
    quadIndices_.reserve(6 * particles_.capacity());
    for (const Particle& p : particles_) {
        Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        auto base = static_cast<uint32_t>(quadVertices_.size());
        quadVertices_.insert(quadVertices_.end(), {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
        quadUv_.insert(quadUv_.end(), {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}});
        // Fade out over the particle's life.
        Color c = p.color;
        c.a *= 1.0f - p.age / p.lifetime;
        quadColors_.insert(quadColors_.end(), {c, c, c, c});
        quadIndices_.insert(quadIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    billboards_->setVertices(quadVertices_);
    billboards_->setUv(quadUv_);
    billboards_->setColors(quadColors_);
    billboards_->setTriangles(quadIndices_);
    billboards_->recalculateBounds();
}

}  // namespace vx
