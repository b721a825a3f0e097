#pragma once
// The runtime-permission plugin: checks a permission ("android.permission.RECORD_AUDIO") and
// requests it through the system dialog. The stand-in answers from a table that tests and the
// app fill: what a check gives before the user was asked, and what the user answers the
// dialog; afterwards a check gives that answer. The dialog covers the app, so a request
// pauses and resumes it, as on a phone.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace vx {

class World;

// The plugin's states. Plugins answer plain integers, so a value outside these can come back.
enum class PermissionState : int { Denied = 0, Granted = 1, ShouldAsk = 2 };

class RuntimePermissions final : public WorldSystem {
public:
    struct Answer {
        PermissionState beforeAsking = PermissionState::ShouldAsk;
        PermissionState onRequest = PermissionState::Granted;
    };

    explicit RuntimePermissions(World& world) : world_(world) {}
    // The world's plugin, added to it when missing.
    static RuntimePermissions& of(World& world);

    // Answers by permission name; others take defaultAnswer.
    std::map<std::string, Answer, std::less<>> answers;
    Answer defaultAnswer;

    PermissionState check(std::string_view permission) const;
    // Shows the system dialog (the app pauses and resumes) and returns the user's answer.
    PermissionState request(std::string_view permission);

    const std::vector<std::string>& requested() const { return requested_; }

private:
    const Answer& answerFor(std::string_view permission) const;

    World& world_;
    std::map<std::string, PermissionState, std::less<>> decided_;
    std::vector<std::string> requested_;
};

}  // namespace vx
