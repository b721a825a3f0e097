#pragma once
// The pictures of the ad player's own pages, painted in code: the in-house page's close icon,
// the no-connection page's ring, disc and no-signal sign, and the flat backdrop.
#include <functional>

#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"

namespace vx::videoads {

// A square picture painted a band of rows at a time, so that a scene built in steps can spread
// it over its steps; the texture is whole (and applied) once done() says so.
class PagePainting {
public:
    // The painter gives a pixel's colour from its position relative to the centre, in radii
    // (y upwards), and the size of one pixel in radii.
    using Painter = std::function<Color(float x, float y, float pixel)>;
    PagePainting(int size, Painter painter, const char* name);

    // Paints up to `rows` more rows; true once the picture is whole.
    bool paintRows(int rows);
    bool done() const { return nextRow_ >= size_; }
    // Paints what is left and hands the picture over.
    TexturePtr finish();
    const TexturePtr& texture() const { return texture_; }

private:
    int size_;
    Painter painter_;
    TexturePtr texture_;
    int nextRow_ = 0;
};

TexturePtr solid(Color color);
// A dark round button with a white cross.
PagePainting closeIcon(int size);
// A white ring whose band is `band` of the radius wide.
PagePainting ring(int size, float band);
// A wireless sign (three arcs and a dot) crossed out.
PagePainting noSignal(int size);

}  // namespace vx::videoads
