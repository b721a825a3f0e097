// The gallery on a phone (540x960), a landscape screen (1280x720) and a tablet (2048x1536):
// every model of every page in view whole, its label inside the screen and clear of the
// others; the ragdoll falls again each time its page shows; colour markup drawn as colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GalleryScene.h"
#include "tests/game/ScreenShapes.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

// Builds the gallery at one screen shape, pages through it with the arrow keys and judges each
// page by its draw commands and by the bounds of its meshes. Every test gets a fresh world with
// one frame already run. The helpers read only the page showing at that moment, so their results
// have to be fetched again after each turn().
class GalleryOnScreen : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        w_ = std::make_unique<TestWorld>(TestWorldOptions{.screenWidth = GetParam().width, .screenHeight = GetParam().height});
        world().build([&] { scenes::buildGalleryScene(world()); });
        w_->runFrames(1);
    }
    World& world() { return w_->world(); }
    void turn(Key key) {
        w_->pressKey(key);
        w_->runFrames(2);
    }
    // The model labels on screen now ("<name>\n<size> m", or "effect" for a mesh-less one).
    std::vector<const GuiCommand*> modelLabels() const {
        // A label is known by its ending alone, so text without a size or effect line is left out.
        // An empty result means a page without models, which ends the page loop below.
        std::vector<const GuiCommand*> out;
        for (const GuiCommand& c : w_->gui())
            if (c.kind == GuiCommandKind::Text && (c.text.ends_with(" m") || c.text.ends_with("\neffect"))) out.push_back(&c);
        return out;
    }
    SceneObject* shown(std::string_view name) {
        // Only active root objects count: one on a hidden page gives null, and a child of the same
        // name is passed over.
        for (const auto& o : world().objects())
            if (o->name() == name && o->activeInHierarchy() && !o->parent()) return o.get();
        return nullptr;
    }
    // The height of the top of an object's meshes above the floor.
    static float top(SceneObject& object) {
        std::vector<RenderComponent*> parts;
        object.getComponentsInChildren<RenderComponent>(parts, false);
        // Starts below any real mesh, so the first bounds always win. An object without meshes
        // returns this value.
        float y = -1e9f;
        for (RenderComponent* r : parts) y = std::max(y, r->worldBounds().max().y);
        return y;
    }

    std::unique_ptr<TestWorld> w_;
};

TEST_P(GalleryOnScreen, EveryModelPageShowsItsModelsWholeWithLabelsApart) {
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    Camera* camera = Camera::main(world());
    ASSERT_NE(camera, nullptr);
    SceneObject* sky = shown("SkySphere");
    ASSERT_NE(sky, nullptr);
    int pages = 0;
    // Starts at the page the scene opens on and stops at the first one without model labels. The
    // labels are collected again after each turn because the old pointers belong to the previous
    // page.
    for (std::vector<const GuiCommand*> labels = modelLabels(); !labels.empty(); turn(Key::RightArrow), labels = modelLabels()) {
        ++pages;
        for (size_t i = 0; i < labels.size(); ++i) {
            const Rect a = labels[i]->rect;
            EXPECT_TRUE(a.x >= 0 && a.xMax() <= w && a.y >= 0 && a.yMax() <= h) << labels[i]->text << " inside the screen";
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const Rect b = labels[j]->rect;
                // Two rectangles overlap only if their spans cross on both axes. The comparisons
                // are strict, so labels that merely share an edge count as apart.
                EXPECT_FALSE(a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax())
                    << labels[i]->text << " and " << labels[j]->text << " overlap";
            }
        }
        // Every mesh above the water but under the sky: the exhibits.
        std::vector<RenderComponent*> renderers;
        world().findObjectsOfType(renderers);
        int seen = 0;
        for (RenderComponent* r : renderers) {
            const Bounds b = r->worldBounds();
            SceneObject* root = &r->object();
            while (root->parent()) root = root->parent();
            // The parent walk above finds the root because the sky is recognised by its top
            // object, whichever child carries the mesh. Meshes of hidden pages are inactive and
            // drop out here as well.
            if (r->drawsInWorldSpace() || !r->object().activeInHierarchy() || b.center.y < -10 || root == sky) continue;
            ++seen;
            for (Vec3 corner : {b.min(), b.max()}) {
                // The point is in view when x and y lie within 0 to 1. The z test is needed too,
                // since a point behind the camera can also project into that range.
                const Vec3 v = camera->worldToViewportPoint(corner, w / h);
                EXPECT_TRUE(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
                    << r->object().name() << " on page " << pages << " is in view";
            }
        }
        // Without this, a page on which the filter skipped every mesh would pass unchecked.
        EXPECT_GT(seen, 0) << "page " << pages << " shows meshes";
    }
    EXPECT_GE(pages, 4) << "models come on pages of like sizes";
}

TEST_P(GalleryOnScreen, TheRagdollFallsAgainEachTimeItsPageShows) {
    // Stops on the page with the ragdoll, or gives up after 20 turns and leaves the failure to the
    // assertion below.
    for (int page = 0; page < 20 && !shown("Ragdoll"); ++page) turn(Key::RightArrow);
    SceneObject* ragdoll = shown("Ragdoll");
    ASSERT_NE(ragdoll, nullptr);
    // Measured right after the turn, before the fall has got far. A standing top of 1.8 would have
    // to sink below 1.08 in the 2.5 seconds that follow.
    const float standing = top(*ragdoll);
    w_->runFor(2.5);
    ASSERT_EQ(shown("Ragdoll"), ragdoll) << "still on its page";
    EXPECT_LT(top(*ragdoll), standing * 0.6f) << "it has fallen";
    turn(Key::RightArrow);
    EXPECT_EQ(shown("Ragdoll"), nullptr) << "gone with its page";
    turn(Key::LeftArrow);
    ASSERT_NE(shown("Ragdoll"), nullptr);
    // Looked up anew, so the check holds whether the page reuses the old ragdoll or makes another.
    EXPECT_NEAR(top(*shown("Ragdoll")), standing, 0.05f) << "standing again";
}

TEST_P(GalleryOnScreen, ColourMarkupIsDrawnAsColour) {
    const UiSystem* ui = world().system<UiSystem>();
    ASSERT_NE(ui, nullptr);
    bool found = false;
    for (int page = 0; page < 200 && !found; ++page) {
        for (const GuiCommand& c : ui->displayList()) {
            if (c.kind != GuiCommandKind::Text) continue;
            ASSERT_EQ(c.text.find("<color"), std::string::npos) << "markup printed: " << c.text;
            // The exact match works only if the coloured words are a draw command of their own,
            // apart from the sentence around them. Pages passed on the way are also checked for
            // raw tags.
            if (c.text == "privacy policy") {
                found = true;
                EXPECT_NEAR(c.color.r, 1, 0.01f);
                EXPECT_NEAR(c.color.g, 1, 0.01f);
                EXPECT_NEAR(c.color.b, 0, 0.01f);
            }
        }
        turn(Key::RightArrow);
    }
    EXPECT_TRUE(found) << "the consent text's coloured link is on a page";
}

INSTANTIATE_TEST_SUITE_P(Shapes, GalleryOnScreen, screenShapes(), shapeName);

}  // namespace
}  // namespace vx::test
