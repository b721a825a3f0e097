#pragma once
// A menu with the rating dialogs as the game builds them (2D UI, their real buttons), the
// device's clock in the test's hand, and the maker's server in-process for the rating log.
#include <gtest/gtest.h>

#include "consent/ScreenBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "menus/DeviceDateTime.h"
#include "shell/GlobalVariables.h"
#include "shell/ScreenReport.h"
#include "tests/web/WebFixture.h"

namespace VorlaneWeb::test {

// 2026-01-01 00:00 as ticks.
inline constexpr int64_t kNewYear = 639'028'224'000'000'000;

class RatingFixture : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        prepareWorld();
    }

    // The systems, the clock and the global object of a fresh world (also after restart()).
    void prepareWorld() {
        if (!w_->system<vx::NetSystem>()) {
            net_ = &w_->addSystem(std::make_unique<vx::NetSystem>());
            ServerHosts::of(w_.world()).androidAdServer = server_->url();
        }
        w_->platform().urlOpener = [](const std::string&) { return true; };
        w_->addSystem(std::make_unique<vx::UiSystem>());
        VorlaneConsent::ensureUiDispatcher(w_.world());
        vx::DeviceDateTime::of(w_.world()).now = [this] { return ticks_; };
        global_ = &w_->createObject(std::string(vx::GlobalVariables::kObjectName)).addComponent<vx::GlobalVariables>();
        global_->global_app_build_id = "com.t.game";
        w_->dontDestroyOnLoad(global_->object());
    }

    // Taps the middle of a UI object (laid out in the last frame).
    void tapObject(vx::SceneObject* object) {
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->activeInHierarchy()) << object->name();
        const vx::Rect r = object->getComponent<vx::RectTransform>()->screenRect();
        w_.tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    void tapChild(const vx::Ref<vx::SceneObject>& parent, std::string_view path) {
        ASSERT_TRUE(parent);
        tapObject(parent->findChild(path));
    }

    bool isOpen(std::string_view screen) { return vx::ScreenReport::of(w_.world()).isOpen(screen); }

    int64_t ticks_ = kNewYear;
    vx::GlobalVariables* global_ = nullptr;
};

}  // namespace VorlaneWeb::test
