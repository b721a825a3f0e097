#pragma once
// Loading one promotion icon (an app icon or a shop icon) the way every promotion picture is
// looked up: the cache file of its category, then the built-in resource holding the same
// bytes, then a download from the maker's server that is written to the cache.
#include <memory>
#include <string>

#include "engine/net/Form.h"
#include "engine/gfx/Texture.h"
#include "engine/task/Task.h"

namespace vx {

class World;

struct PromoIconPlace {
    std::string cacheCategory;  // the picture cache category ("appspot", "shopspot")
    std::string builtinFolder;  // the built-in resources ("_VorlaneBasic/as/")
};

struct PromoIconRequest {
    PromoIconPlace place;
    std::string pictureName;  // the entry's name + ".png"
    std::string address;      // where the server has it
    Form form;
    // Game seconds waited between the lookups (the icon components pace their lookups; the
    // pre-downloads do not).
    double pace = 0;
};

// Loads the icon into a new texture and leaves it in `result`, or leaves null when no source
// had a picture. A cached or built-in file that does not decode is passed over, so a damaged
// cache file is replaced by the next download instead of hiding the icon for good.
Task loadPromoIcon(World& world, PromoIconRequest request, std::shared_ptr<TexturePtr> result);

}  // namespace vx
