#pragma once
// The pictures of the ad player's own pages, painted in code: the in-house page's close icon,
// the no-connection page's ring, disc and no-signal sign, and the flat backdrop.
#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"

namespace vx::videoads {

TexturePtr solid(Color color);
// A dark round button with a white cross.
TexturePtr closeIcon(int size);
// A white ring whose band is `band` of the radius wide.
TexturePtr ring(int size, float band);
// A wireless sign (three arcs and a dot) crossed out.
TexturePtr noSignal(int size);

}  // namespace vx::videoads
