#pragma once
// The gallery: every generated model, every generated picture and every localised text of the
// framework's screens, page by page, as the visual check that nothing is missing or broken.
// Pages turn every few seconds, on a tap, or with the left and right arrow keys.
namespace vx {
class World;
}

namespace vx::scenes {

void buildGalleryScene(World& world);

}  // namespace vx::scenes
