#pragma once
// The engine services that take part in every frame of the app, added in frame order:
// network polling and UI input before the updates, physics and audio in the fixed step, the 3D
// scene and the UI layer when rendering.
namespace vx {

class World;
class TextEngine;

struct StandardSystemsOptions {
    TextEngine* text = nullptr;  // shared with the renderer; the UI makes its own when null
    bool audioDevice = false;    // the sound card when there is one, else silence
};

void addStandardSystems(World& world, const StandardSystemsOptions& options = {});

}  // namespace vx
