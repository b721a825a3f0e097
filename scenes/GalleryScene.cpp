#include "scenes/GalleryScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/models/GameModels.h"
#include "assets/pictures/PictureSet.h"
#include "assets/strings/LocalizedStrings.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponent.h"
#include "engine/time/Time.h"
#include "scenes/GameScene.h"

namespace vx::scenes {

namespace {

constexpr int kModelsPerPage = 6;
constexpr int kPicturesPerPage = 12;
constexpr int kTextsPerPage = 14;
constexpr float kPageSpacingZ = 60;

struct Exhibit {
    std::string name;
    Vec3 position;
};

// Where a page of models lies and how far apart its models stand (so small pickups are not
// lost between large tiles, each page is framed for its largest model).
struct ModelPage {
    Vec3 center;
    float spacing;
};

struct NamedPicture {
    std::string name;
    TexturePtr texture;
};

class GalleryPager : public Component {
public:
    float secondsPerPage = 3;
    std::vector<Exhibit> models;
    std::vector<ModelPage> modelPageViews;
    std::vector<NamedPicture> pictures;
    std::vector<std::string> texts;  // "table / column / row" then the text, two entries each

    int modelPages() const { return (static_cast<int>(models.size()) + kModelsPerPage - 1) / kModelsPerPage; }
    int picturePages() const { return (static_cast<int>(pictures.size()) + kPicturesPerPage - 1) / kPicturesPerPage; }
    int textPages() const { return (static_cast<int>(texts.size() / 2) + kTextsPerPage - 1) / kTextsPerPage; }
    int pageCount() const { return modelPages() + picturePages() + textPages(); }

    void update() override {
        Input& in = world().input();
        elapsed_ += world().time().deltaTime();
        bool next = elapsed_ >= secondsPerPage || in.getKeyDown(Key::RightArrow) ||
                    (in.touchCount() > 0 && in.getTouch(0).phase == TouchPhase::Began);
        if (in.getKeyDown(Key::LeftArrow)) turn(-1);
        else if (next) turn(1);
        aimCamera();
    }

    void awake() override {
        backdrop_ = std::make_shared<Texture>(1, 1);
        backdrop_->fill({0.12f, 0.13f, 0.17f, 1});
    }

    void onGui() override {
        Gui& gui = world().gui();
        gui.depth = 0;
        float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
        if (page_ >= modelPages()) gui.drawTexture({0, 0, w, h}, backdrop_);
        GuiStyle title = gui.skin.label;
        title.alignment = TextAnchor::UpperCenter;
        title.fontSize = static_cast<int>(h / 34);
        gui.label({0, h * 0.01f, w, h * 0.05f}, "Gallery " + std::to_string(page_ + 1) + " / " + std::to_string(pageCount()),
                  title);
        if (page_ < modelPages())
            drawModelLabels(gui, w, h);
        else if (page_ < modelPages() + picturePages())
            drawPictures(gui, w, h, page_ - modelPages());
        else
            drawTexts(gui, w, h, page_ - modelPages() - picturePages());
    }

private:
    void turn(int by) {
        page_ = (page_ + by + pageCount()) % pageCount();
        elapsed_ = 0;
    }

    void aimCamera() {
        Camera* camera = Camera::main(world());
        if (!camera || page_ >= static_cast<int>(modelPageViews.size())) return;
        const ModelPage& view = modelPageViews[static_cast<size_t>(page_)];
        Vec3 c = view.center;
        camera->object().setPosition({c.x, c.y + view.spacing * 1.3f, c.z - view.spacing * 2.0f});
        camera->object().lookAt({c.x, c.y + view.spacing * 0.1f, c.z});
    }

    void drawModelLabels(Gui& gui, float w, float h) {
        Camera* camera = Camera::main(world());
        if (!camera) return;
        GuiStyle style = gui.skin.label;
        style.alignment = TextAnchor::MiddleCenter;
        style.fontSize = static_cast<int>(h / 50);
        for (int i = page_ * kModelsPerPage; i < std::min<int>((page_ + 1) * kModelsPerPage, static_cast<int>(models.size())); ++i) {
            const Exhibit& e = models[static_cast<size_t>(i)];
            float below = modelPageViews[static_cast<size_t>(page_)].spacing * 0.35f;
            Vec3 v = camera->worldToViewportPoint(e.position + Vec3{0, 0, -below}, w / h);
            if (v.z <= 0) continue;
            gui.label({v.x * w - w * 0.15f, (1 - v.y) * h - h * 0.02f, w * 0.3f, h * 0.04f}, e.name, style);
        }
    }

    void drawPictures(Gui& gui, float w, float h, int page) {
        GuiStyle style = gui.skin.label;
        style.alignment = TextAnchor::UpperCenter;
        style.fontSize = static_cast<int>(h / 60);
        const int cols = w > h ? 4 : 3, rows = (kPicturesPerPage + cols - 1) / cols;
        float cellW = w / static_cast<float>(cols), cellH = (h * 0.92f) / static_cast<float>(rows);
        for (int k = 0; k < kPicturesPerPage; ++k) {
            size_t i = static_cast<size_t>(page * kPicturesPerPage + k);
            if (i >= pictures.size()) break;
            float x = static_cast<float>(k % cols) * cellW, y = h * 0.07f + static_cast<float>(k / cols) * cellH;
            gui.drawTexture({x + cellW * 0.06f, y, cellW * 0.88f, cellH * 0.78f}, pictures[i].texture, ScaleMode::ScaleToFit);
            gui.label({x, y + cellH * 0.8f, cellW, cellH * 0.18f}, pictures[i].name, style);
        }
    }

    void drawTexts(Gui& gui, float w, float h, int page) {
        GuiStyle key = gui.skin.label;
        key.alignment = TextAnchor::UpperLeft;
        key.fontSize = static_cast<int>(h / 70);
        key.textColor = {1, 0.85f, 0.4f, 1};
        GuiStyle text = gui.skin.label;
        text.alignment = TextAnchor::UpperLeft;
        text.fontSize = static_cast<int>(h / 60);
        text.wordWrap = true;
        float y = h * 0.06f, rowH = h * 0.93f / kTextsPerPage;
        for (int k = 0; k < kTextsPerPage; ++k) {
            size_t i = static_cast<size_t>(page * kTextsPerPage + k) * 2;
            if (i + 1 >= texts.size()) break;
            gui.label({w * 0.02f, y, w * 0.96f, rowH * 0.3f}, texts[i], key);
            gui.label({w * 0.02f, y + rowH * 0.28f, w * 0.96f, rowH * 0.72f}, texts[i + 1], text);
            y += rowH;
        }
    }

    int page_ = 0;
    float elapsed_ = 0;
    TexturePtr backdrop_;
};

std::vector<std::string> allTexts() {
    std::vector<std::string> out;
    strings::LocalizedStrings texts = strings::LocalizedStrings::builtIn();
    for (const std::string& name : texts.tableNames()) {
        const auto* table = texts.table(name);
        for (const auto& [row, values] : table->rows)
            for (size_t c = 0; c < values.size(); ++c) {
                out.push_back(name + " / " + table->columns[c] + " / " + row);
                out.push_back(values[c].empty() ? "(empty)" : values[c]);
            }
    }
    return out;
}

// The largest horizontal or vertical extent of an object's drawn meshes.
float extentOf(SceneObject& object) {
    std::vector<RenderComponent*> renderers;
    object.getComponentsInChildren<RenderComponent>(renderers, true);
    float size = 0.6f;
    for (RenderComponent* r : renderers) {
        if (r->drawsInWorldSpace()) continue;
        Bounds b = r->worldBounds();
        size = std::max({size, b.size().x, b.size().y, b.size().z});
    }
    return size;
}

void placeModels(World& world, const models::GameModels& m, GalleryPager& pager) {
    std::vector<std::pair<std::string, Prefab>> all = m.all();
    std::vector<SceneObject*> made;
    std::vector<float> sizes;
    for (const auto& [name, prefab] : all) {
        made.push_back(&world.instantiate(prefab, {0, 0, -1000}, Quat::euler(0, 200, 0)));
        sizes.push_back(extentOf(*made.back()));
    }
    for (size_t first = 0; first < made.size(); first += kModelsPerPage) {
        size_t last = std::min(made.size(), first + kModelsPerPage);
        float spacing = *std::max_element(sizes.begin() + static_cast<long>(first), sizes.begin() + static_cast<long>(last)) * 1.3f;
        float z0 = static_cast<float>(first / kModelsPerPage) * kPageSpacingZ;
        pager.modelPageViews.push_back({{0, 0, z0 + spacing / 2}, spacing});
        for (size_t i = first; i < last; ++i) {
            size_t slot = i - first;
            Vec3 at{(static_cast<float>(slot % 3) - 1) * spacing, 0, z0 + static_cast<float>(slot / 3) * spacing};
            made[i]->setPosition(at);
            pager.models.push_back({all[i].first, at});
        }
    }
}

}  // namespace

void buildGalleryScene(World& world) {
    if (!world.system<PhysicsSystem>()) world.addSystem(std::make_unique<PhysicsSystem>());

    SceneObject& camera = world.createObject("Main Camera");
    camera.addComponent<Camera>().backgroundColor = {0.3f, 0.35f, 0.45f, 1};
    SceneObject& sun = world.createObject("Directional Light");
    sun.setEulerAngles({50, 150, 0});
    sun.addComponent<Light>();
    // A floor for the ragdoll and anything else that falls.
    world.createObject("floor").addComponent<BoxCollider>(Vec3{0, -0.6f, 100}, Vec3{100, 0.2f, 400});

    models::EnvironmentPictures env = environmentPictures(world);
    models::GameModels models = models::makeGameModels(env);
    world.instantiate(models.skySphere);
    world.instantiate(models.waterPlane, {0, -50, 0});

    auto& pager = world.createObject("Gallery").addComponent<GalleryPager>();
    placeModels(world, models, pager);
    for (const pictures::Picture& p : pictures::allPictures()) pager.pictures.push_back({p.name, generatedPicture(world, p.name)});
    pager.texts = allTexts();
}

}  // namespace vx::scenes
