#pragma once
// On a list button of an app-list scene: opens the store page of the app the button shows.
#include <string_view>

#include "engine/core/Component.h"

namespace vx {

class appListLoadGame : public Component {
public:
    // `app` is the store package name, or "" for the name of the picture the button's UI image
    // shows (the picture is named after the package). Nothing opens without a name.
    void onClick(std::string_view app);
};

}  // namespace vx
