/*
 * Moves the pieces of an exploded mesh by rewriting vertices on the CPU. Go() copies the prepared
 * data, draws random motion for each triangle and takes the first step; after that update() takes
 * one step per frame. A step changes the three front vertices of each triangle, derives the three
 * back ones from them and uploads the arrays to the mesh. The vectors hold the running state, so
 * each step builds on the last.
 */
#include "game/VLBasicMeshExplosion.h"

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshFilter.h"
#include "game/VLBasicMeshExploder.h"
#include "game/RandomUnitVector.h"

namespace vx {

namespace {

// Equal bounds return at once without drawing, so they do not advance the random sequence.
float drawBetween(Random& random, float min, float max) { return min == max ? min : min + (max - min) * random.value(); }

}  // namespace

void VLBasicMeshExplosion::SetBackTriangleVertices(std::vector<Vec3>& vertices, std::vector<Vec3>& normals,
                                                   std::vector<Vec4>& tangents, int totalFrontTriangles) {
    const bool hasNormals = !normals.empty(), hasTangents = !tangents.empty();
    for (int i = 0; i < totalFrontTriangles; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Reversing the corner order makes the back face look the other way. For i = 1,
            // vertices 9, 10 and 11 read from 8, 7 and 6.
            const auto back = static_cast<size_t>(6 * i + 3 + j), front = static_cast<size_t>(6 * i + 2 - j);
            vertices[back] = vertices[front];
            if (hasNormals) normals[back] = -normals[front];
            if (hasTangents) tangents[back] = -tangents[front];
        }
    }
}

void VLBasicMeshExplosion::Go(const MeshExplosionPreparation& prep, float minSpeed, float maxSpeed,
                              float minRotationSpeed, float maxRotationSpeed, bool gravity) {
    preparation = prep;
    useGravity = gravity;
    Random& random = world().random();
    const auto n = static_cast<size_t>(prep.totalFrontTriangles);
    triangleRotationAxes.resize(n);
    triangleSpeeds.resize(n);
    triangleRotationSpeeds.resize(n);
    for (size_t i = 0; i < n; ++i) {
        triangleRotationAxes[i] = randomUnitVector(random);
        triangleSpeeds[i] = drawBetween(random, minSpeed, maxSpeed);
        triangleRotationSpeeds[i] = drawBetween(random, minRotationSpeed, maxRotationSpeed);
    }
    explosionTime = 0;
    // Steps overwrite vertex data, so they work on a copy and leave the prepared start mesh intact
    // for other explosions.
    mesh = std::make_shared<Mesh>(*prep.startMesh);
    MeshFilter* filter = object().getComponent<MeshFilter>();
    if (!filter) filter = &object().addComponent<MeshFilter>();
    filter->mesh = mesh;
    triangleCurrentCentroids = prep.triangleCentroids;
    vertices = mesh->vertices();
    normals = mesh->normals();
    tangents = mesh->tangents();
    // Must come last: the step reads the motion arrays, centroids and vertex lists filled above.
    step(world().time().deltaTime());
}

void VLBasicMeshExplosion::update() {
    // The list stays empty until Go() has filled it from a mesh that has vertices.
    if (vertices.empty()) {
        const std::string name = ComponentName;
        world().log().error("The " + name + " component should not be used directly. Add the " +
                            VLBasicMeshExploder::ComponentName +
                            " component to your object and it will take care of creating the explosion object and adding the " +
                            name + " component.");
        setEnabled(false);
        return;
    }
    step(world().time().deltaTime());
}

void VLBasicMeshExplosion::step(float dt) {
    explosionTime += dt;
    Vec3 g;
    if (useGravity) {
        const PhysicsSystem* physics = world().system<PhysicsSystem>();
        const Vec3 gravity = physics ? physics->gravity() : Vec3{0, -9.81f, 0};
        // Vertices are in the object's own space, so world gravity is turned into that space
        // first.
        g = object().rotation().inverse() * gravity;
    }
    const bool hasNormals = !normals.empty(), hasTangents = !tangents.empty();
    if (vertices.size() >= 6) {
        for (size_t i = 0; i < static_cast<size_t>(preparation.totalFrontTriangles); ++i) {
            Vec3 displacement = preparation.triangleNormals[i] * (dt * triangleSpeeds[i]);
            // Fall speed is gravity times elapsed time, with this frame already counted. At dt 0.1
            // the first two steps add 0.01 g and 0.02 g.
            if (useGravity) displacement += g * (explosionTime * dt);
            const Quat spin = Quat::angleAxis(dt * triangleRotationSpeeds[i], triangleRotationAxes[i]);
            const Vec3 centroid = triangleCurrentCentroids[i];
            for (size_t j = 0; j < 3; ++j) {
                const size_t v = 6 * i + j;
                // Spins the vertex about its piece's current centre, then shifts it.
                vertices[v] = spin * (vertices[v] - centroid) + centroid + displacement;
                if (hasNormals) normals[v] = spin * normals[v];
                if (hasTangents) tangents[v] = Vec4::from(spin * tangents[v].xyz(), tangents[v].w);
            }
            // The centre takes the same shift as its vertices; otherwise the next spin would swing
            // the piece around a point left behind.
            triangleCurrentCentroids[i] = centroid + displacement;
        }
    }
    SetBackTriangleVertices(vertices, normals, tangents, preparation.totalFrontTriangles);
    mesh->setVertices(vertices);
    if (hasNormals) mesh->setNormals(normals);
    if (hasTangents) mesh->setTangents(tangents);
    mesh->recalculateBounds();
}

}  // namespace vx
