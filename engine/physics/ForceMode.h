#pragma once
// How a force or torque handed to a rigid body is turned into a change of motion. Force and
// Acceleration act over the next fixed step (Force is divided by the mass, Acceleration is
// not); Impulse and VelocityChange change the velocity at once (Impulse divided by the mass).
namespace vx {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace vx
