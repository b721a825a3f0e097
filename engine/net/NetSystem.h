#pragma once
// The world's HTTP client as a frame system: every download is moved on once per frame, on
// the main thread, before the components' updates look at it. The app and tests add it with
// world.addSystem(std::make_unique<NetSystem>()); components reach the client through
// world().system<NetSystem>()->client().
#include "engine/core/WorldSystem.h"
#include "engine/net/HttpClient.h"

namespace vx {

class NetSystem final : public WorldSystem {
public:
    HttpClient& client() { return client_; }
    void beforeUpdate(World&) override { client_.poll(); }

private:
    HttpClient client_;
};

}  // namespace vx
