#pragma once
// Where the two cross-promotions (the app list and the shop list) come from: the server
// endpoints of each platform variant, the picture cache place of their icons, and their shared
// lists in GlobalVariables.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Form.h"
#include "engine/gfx/Texture.h"
#include "promo/PromoIcon.h"

namespace vx {

class GlobalVariables;
class World;

enum class PromoKind { App, Shop };
// The platform whose server paths a component uses; None: its object names no platform.
enum class PromoVariant { None, Android, IOS, Windows };

struct PromoEndpoints {
    std::string list;      // the list request
    std::string iconBase;  // an icon is iconBase + entry + ".png"
    std::string redirect;  // where a click asks for its link
};

PromoEndpoints promoEndpoints(World& world, PromoKind kind, PromoVariant variant);
PromoIconPlace promoIconPlace(PromoKind kind);

// The variant by the component's object name: "Android", "IOS Free", "Windows Phone" for the app
// icon, "Android", "IOS", "Windows" for the shop icon, tested in that order.
PromoVariant promoVariantOf(PromoKind kind, std::string_view objectName);

// The list, its first field and its icons in GlobalVariables.
struct PromoGlobalLists {
    std::vector<std::string>& names;
    int32_t& number;
    std::vector<TexturePtr>& icons;
};
PromoGlobalLists promoGlobalLists(GlobalVariables& global, PromoKind kind, PromoVariant variant);

// The form of the list and icon requests: the app query fields, "pl"="y" and "version"="2".
Form promoListForm(World& world);

}  // namespace vx
