#pragma once
// A test world with a PhysicsSystem, and helpers that make the usual objects.
#include <memory>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace vx::test {

struct PhysicsTestScene {
    explicit PhysicsTestScene(TestWorldOptions options = {}) : w(options), physics(w->addSystem(std::make_unique<PhysicsSystem>())) {}

    // A static 20 × 1 × 20 floor whose top is at y = 0.
    SceneObject& floor() {
        SceneObject& o = w->createObject("Floor");
        o.localPosition = {0, -0.5f, 0};
        o.addComponent<BoxCollider>(Vec3{}, Vec3{20, 1, 20});
        return o;
    }

    // A unit cube body at the given position.
    Rigidbody& cube(Vec3 position, float mass = 1) {
        SceneObject& o = w->createObject("Cube");
        o.localPosition = position;
        Rigidbody* rb = nullptr;
        w->build([&] {
            rb = &o.addComponent<Rigidbody>();
            o.addComponent<BoxCollider>();
        });
        rb->setMass(mass);
        return *rb;
    }

    TestWorld w;
    PhysicsSystem& physics;
};

}  // namespace vx::test
