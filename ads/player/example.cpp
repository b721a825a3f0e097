/*
 * Sends an ad request to the "VorlaneVideoAds" object on a button press and handles the reply
 * message, which leads on to another scene.
 */
#include "ads/player/example.h"

#include <variant>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/log/Log.h"

namespace vx {

example::example() {
    answer("VorlaneVideoAdFinished", [this](const MessageArg& arg) {
        // An answer that holds no bool gives null here and is logged as False; the scene loads
        // either way.
        const bool* played = std::get_if<bool>(&arg);
        world().log().log(std::string("I'm Back. Video Played? ") + (played && *played ? "True" : "False"));
        world().loadScene(2);
    });
}

void example::onGui() {
    Gui& gui = world().gui();
    auto ask = [this](const char* message) {
        // Passes this object along as the message's argument; without an ads object the press does
        // nothing.
        if (SceneObject* ads = world().find("VorlaneVideoAds")) ads->sendMessage(message, MessageArg{ref(object())});
    };
    if (gui.button({215, 525, 450, 100}, "SHOW VIDEO ADS")) ask("VorlaneShowVideoAd");
    if (gui.button({215, 725, 450, 100}, "SHOW VIDEO ADS when Time is arrived")) ask("VorlaneShowVideoAdTimed");
}

}  // namespace vx
