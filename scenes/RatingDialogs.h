#pragma once
// The rating dialogs as scene objects: the rating prompt ("Rate It Automatic") with its start,
// final, feedback and ask-again pictures, and the rate-it-now dialog ("Rate It Now"), each on a
// canvas of the 2D UI layer laid out for 1080 units along the shorter screen side, with their
// buttons bound to the components' handlers and their texts in English until the component
// applies the device's language.
namespace vx {
class RateItAutomatic;
class RateItNow;
class SceneObject;
class World;
}  // namespace vx

namespace vx::scenes {

RateItAutomatic& buildRatingPrompt(World& world);

// `startButton` is the menu's rate button that opens the dialog, or null (the start scene).
RateItNow& buildRateItNow(World& world, SceneObject* startButton);

}  // namespace vx::scenes
