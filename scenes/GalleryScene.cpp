#include "scenes/GalleryScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponent.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "scenes/GameScene.h"

namespace vx::scenes {

namespace {

constexpr int kModelsPerPage = 6;
constexpr int kPicturesPerPage = 12;
constexpr int kTextsPerPage = 14;
constexpr float kCameraPitch = 35;  // degrees the camera looks down on a page of models
constexpr float kRowDepth = 2.2f;   // rows apart, in column spacings: room for the labels between
// Wider than this for its size, a glyph is rare in our fonts: labels are sized by it so their
// longest word fits the cell they stand in.
constexpr float kGlyphWidth = 0.62f;

// "ITile_ObstacleDuck" and "game/panel_background" as words a label can wrap between:
// "ITile Obstacle Duck", "game panel background".
std::string readable(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '_' || c == '/') {
            out += ' ';
            continue;
        }
        bool startsWord = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                          (std::islower(static_cast<unsigned char>(name[i - 1])) || std::isdigit(static_cast<unsigned char>(name[i - 1])));
        if (startsWord && !out.empty() && out.back() != ' ') out += ' ';
        out += c;
    }
    return out;
}

size_t longestWord(const std::string& text) {
    size_t longest = 0, run = 0;
    for (char c : text) {
        run = (c == ' ' || c == '\n') ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// A label style whose longest word fits the width, at most at the given size.
GuiStyle fittedLabel(const GuiStyle& base, const std::string& text, float width, float largest) {
    GuiStyle style = base;
    style.alignment = TextAnchor::UpperCenter;
    style.wordWrap = true;
    float fit = width / (kGlyphWidth * static_cast<float>(std::max<size_t>(longestWord(text), 1)));
    style.fontSize = std::max(8, static_cast<int>(std::min(largest, fit)));
    return style;
}

// The world box around an object's drawn meshes; false when it draws none.
bool meshBounds(SceneObject& object, Bounds& out) {
    std::vector<RenderComponent*> renderers;
    object.getComponentsInChildren<RenderComponent>(renderers, true);
    bool found = false;
    for (RenderComponent* r : renderers) {
        if (r->drawsInWorldSpace()) continue;
        const Bounds b = r->worldBounds();
        if (!found) out = b;
        out.encapsulate(b.min());
        out.encapsulate(b.max());
        found = true;
    }
    return found;
}

// One model of the gallery: made again each time its page shows, so its timed parts (a
// ragdoll's fall, an explosion's burst) play again.
struct Exhibit {
    std::string label;  // readable name and size
    Prefab prefab;
    float size = 0;     // largest extent of its drawn meshes, metres
    Ref<SceneObject> instance;
};

struct ModelPage {
    std::vector<size_t> exhibits;
    float spacing = 1;  // between slot centres, from the page's largest model
};

struct NamedPicture {
    std::string label;
    TexturePtr texture;
};

// A text page's rows in the UI layer, where colour markup is drawn as colour.
struct TextRows {
    Ref<SceneObject> root;
    std::vector<Ref<UiText>> keys, values;
};

class GalleryPager : public Component {
public:
    float secondsPerPage = 3;
    std::vector<Exhibit> exhibits;
    std::vector<ModelPage> modelPages;
    std::vector<NamedPicture> pictures;
    std::vector<std::string> texts;  // "table / column / row" then the text, two entries each
    TextRows textRows;

    int picturePages() const { return (static_cast<int>(pictures.size()) + kPicturesPerPage - 1) / kPicturesPerPage; }
    int textPages() const { return (static_cast<int>(texts.size() / 2) + kTextsPerPage - 1) / kTextsPerPage; }
    int pageCount() const { return static_cast<int>(modelPages.size()) + picturePages() + textPages(); }

    void start() override { show(0); }

    void update() override {
        Input& in = world().input();
        elapsed_ += world().time().deltaTime();
        bool next = elapsed_ >= secondsPerPage || in.getKeyDown(Key::RightArrow) ||
                    (in.touchCount() > 0 && in.getTouch(0).phase == TouchPhase::Began);
        if (in.getKeyDown(Key::LeftArrow)) show(page_ - 1);
        else if (next) show(page_ + 1);
        else if (aspect() != shownAspect_) show(page_);  // a resized window lays the page out again
    }

    void onGui() override {
        Gui& gui = world().gui();
        gui.depth = 0;
        const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
        if (isPicturePage()) gui.drawTexture({0, 0, w, h}, backdrop_);
        GuiStyle title = gui.skin.label;
        title.alignment = TextAnchor::UpperCenter;
        title.fontSize = static_cast<int>(h / 34);
        gui.label({0, h * 0.01f, w, h * 0.05f}, "Gallery " + std::to_string(page_ + 1) + " / " + std::to_string(pageCount()),
                  title);
        if (isModelPage())
            drawModelLabels(gui, w, h);
        else if (isPicturePage())
            drawPictures(gui, w, h, page_ - static_cast<int>(modelPages.size()));
    }

    void awake() override {
        backdrop_ = std::make_shared<Texture>(1, 1);
        backdrop_->fill({0.12f, 0.13f, 0.17f, 1});
    }

private:
    bool isModelPage() const { return page_ < static_cast<int>(modelPages.size()); }
    bool isPicturePage() const { return !isModelPage() && page_ < static_cast<int>(modelPages.size()) + picturePages(); }
    float aspect() { return Camera::screenAspect(world()); }
    // Two columns on a portrait screen, three on a landscape one.
    int columns() { return aspect() < 1 ? 2 : 3; }

    void show(int page) {
        page_ = (page + pageCount()) % pageCount();
        elapsed_ = 0;
        shownAspect_ = aspect();
        for (Exhibit& e : exhibits)
            if (e.instance) world().destroy(e.instance.get());
        if (isModelPage()) placeModels(modelPages[static_cast<size_t>(page_)]);
        if (SceneObject* rows = textRows.root.get()) rows->setActive(!isModelPage() && !isPicturePage());
        if (!isModelPage() && !isPicturePage()) fillTexts(page_ - static_cast<int>(modelPages.size()) - picturePages());
    }

    // The page's models on a grid across the ground, rows going away from the camera with room
    // between them for the labels, and the camera placed so every model is in view whole.
    void placeModels(const ModelPage& page) {
        const int cols = columns(), rows = (kModelsPerPage + cols - 1) / cols;
        const float s = page.spacing, depth = s * kRowDepth;
        for (size_t k = 0; k < page.exhibits.size(); ++k) {
            const int col = static_cast<int>(k) % cols, row = static_cast<int>(k) / cols;
            Exhibit& e = exhibits[page.exhibits[k]];
            const Vec3 slot{(static_cast<float>(col) - static_cast<float>(cols - 1) / 2) * s, 0,
                            (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * depth};
            slotX_[k] = slot.x;
            SceneObject& made = world().instantiate(e.prefab, slot, Quat::euler(0, 200, 0));
            e.instance = ref(made);
            // An effect has no mesh to measure: it gets the room of a small model.
            if (!meshBounds(made, boxes_[k])) boxes_[k] = {slot + Vec3{0, e.size / 2, 0}, Vec3::one() * (e.size / 2)};
        }
        frameModels(page.exhibits.size());
    }

    // The nearest camera, looking down on the page, that sees every model whole and leaves room
    // for the front row's labels (found by halving the range of distances).
    void frameModels(size_t count) {
        Camera* camera = Camera::main(world());
        if (!camera || count == 0) return;
        Bounds all = boxes_[0];
        for (size_t k = 1; k < count; ++k) {
            all.encapsulate(boxes_[k].min());
            all.encapsulate(boxes_[k].max());
        }
        const float pitch = kCameraPitch * kDeg2Rad;
        const Vec3 back{0, std::sin(pitch), -std::cos(pitch)};
        const Vec3 aim = all.center;
        auto fits = [&](float distance) {
            camera->object().setPosition(aim + back * distance);
            camera->object().lookAt(aim);
            for (size_t k = 0; k < count; ++k)
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 lo = boxes_[k].min(), hi = boxes_[k].max();
                    const Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
                    const Vec3 v = camera->worldToViewportPoint(p, aspect());
                    if (v.z <= 0 || v.x < 0.03f || v.x > 0.97f || v.y > 0.92f || v.y < 0.14f) return false;
                }
            return true;
        };
        const float size = std::max({all.size().x, all.size().y, all.size().z});
        float near = size * 0.1f, far = size * 40;
        for (int i = 0; i < 24; ++i) {
            float mid = (near + far) / 2;
            (fits(mid) ? far : near) = mid;
        }
        fits(far);
    }

    // Each label under its model's front edge, as wide as its column is on screen at that depth
    // and kept inside the screen.
    void drawModelLabels(Gui& gui, float w, float h) {
        Camera* camera = Camera::main(world());
        if (!camera) return;
        const ModelPage& page = modelPages[static_cast<size_t>(page_)];
        for (size_t k = 0; k < page.exhibits.size(); ++k) {
            const Exhibit& e = exhibits[page.exhibits[k]];
            const Vec3 front{slotX_[k], boxes_[k].min().y, boxes_[k].min().z};
            const Vec3 v = camera->worldToViewportPoint(front, w / h);
            const Vec3 left = camera->worldToViewportPoint(front - Vec3{page.spacing / 2, 0, 0}, w / h);
            const Vec3 right = camera->worldToViewportPoint(front + Vec3{page.spacing / 2, 0, 0}, w / h);
            if (v.z <= 0) continue;
            const float width = std::min((right.x - left.x) * 0.95f, 1.0f) * w;
            const float x = std::clamp(v.x * w - width / 2, 0.0f, w - width);
            const float y = std::min((1 - v.y) * h + h * 0.005f, h * 0.92f);
            const GuiStyle style = fittedLabel(gui.skin.label, e.label, width, h / 48);
            gui.label({x, y, width, h * 0.08f}, e.label, style);
        }
    }

    void drawPictures(Gui& gui, float w, float h, int page) {
        const int cols = w > h ? 4 : 3, rows = (kPicturesPerPage + cols - 1) / cols;
        const float cellW = w / static_cast<float>(cols), cellH = (h * 0.92f) / static_cast<float>(rows);
        for (int k = 0; k < kPicturesPerPage; ++k) {
            size_t i = static_cast<size_t>(page * kPicturesPerPage + k);
            if (i >= pictures.size()) break;
            const float x = static_cast<float>(k % cols) * cellW, y = h * 0.07f + static_cast<float>(k / cols) * cellH;
            gui.drawTexture({x + cellW * 0.06f, y, cellW * 0.88f, cellH * 0.72f}, pictures[i].texture, ScaleMode::ScaleToFit);
            const GuiStyle style = fittedLabel(gui.skin.label, pictures[i].label, cellW * 0.92f, h / 60);
            gui.label({x + cellW * 0.04f, y + cellH * 0.74f, cellW * 0.92f, cellH * 0.26f}, pictures[i].label, style);
        }
    }

    void fillTexts(int page) {
        for (size_t k = 0; k < textRows.keys.size(); ++k) {
            size_t i = (static_cast<size_t>(page) * kTextsPerPage + k) * 2;
            bool shown = i + 1 < texts.size();
            textRows.keys[k]->text = shown ? texts[i] : std::string();
            textRows.values[k]->text = shown ? texts[i + 1] : std::string();
        }
    }

    int page_ = 0;
    float elapsed_ = 0;
    float shownAspect_ = 0;
    Bounds boxes_[kModelsPerPage];
    float slotX_[kModelsPerPage] = {};  // the columns' centres  // the shown models' world boxes as placed
    TexturePtr backdrop_;
};

std::vector<std::string> allTexts() {
    std::vector<std::string> out;
    const strings::LocalizedStrings& texts = strings::LocalizedStrings::builtIn();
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

std::string metres(float size) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(size));
    return text;
}

// Every model, measured once, on pages of similar sizes (smallest first), each page spaced
// for its largest model, so a coin is framed as a coin and a tile as a tile.
void addModels(World& world, const models::GameModels& m, GalleryPager& pager) {
    for (const auto& [name, prefab] : m.all()) {
        SceneObject& probe = world.instantiate(prefab, {0, 0, -1000});
        Bounds box;
        const bool drawn = meshBounds(probe, box);
        const float size = drawn ? std::max({box.size().x, box.size().y, box.size().z}) : 0;
        world.destroy(&probe);
        // An effect without a mesh gets the room of a small model.
        pager.exhibits.push_back({readable(name) + "\n" + (drawn ? metres(size) : "effect"), prefab, drawn ? size : 0.6f, {}});
    }
    std::vector<size_t> order(pager.exhibits.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pager.exhibits[a].size < pager.exhibits[b].size; });
    // A page ends when full or when the next model is over twice the size of its first.
    for (size_t i : order) {
        const float size = pager.exhibits[i].size;
        if (pager.modelPages.empty() || pager.modelPages.back().exhibits.size() == kModelsPerPage ||
            size > 2 * pager.exhibits[pager.modelPages.back().exhibits.front()].size)
            pager.modelPages.emplace_back();
        ModelPage& page = pager.modelPages.back();
        page.exhibits.push_back(i);
        page.spacing = size * 1.3f;
    }
}

// The rows of a text page: a key line and the text below it, each a share of the screen's
// height, on a canvas laid out for a 1920-unit-tall screen.
TextRows buildTextRows(World& world) {
    TextRows rows;
    SceneObject& canvas = world.createObject("Gallery texts");
    canvas.addComponent<vx::Canvas>();
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.scaleMode = UiScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 1;
    SceneObject& backdrop = world.createObject("backdrop", &canvas);
    backdrop.addComponent<RectTransform>().setStretch();
    auto& image = backdrop.addComponent<UiImage>();
    image.color = {0.12f, 0.13f, 0.17f, 1};
    image.raycastTarget = false;
    const float top = 0.065f, share = 0.93f / kTextsPerPage;
    auto row = [&](const std::string& name, float from, float to, int fontSize, Color color) {
        SceneObject& o = world.createObject(name, &canvas);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = {0.02f, from};
        rt.anchorMax = {0.98f, to};
        rt.sizeDelta = {0, 0};
        auto& text = o.addComponent<UiText>();
        text.fontSize = fontSize;
        text.color = color;
        text.wordWrap = true;
        text.raycastTarget = false;
        return ref(text);
    };
    for (int k = 0; k < kTextsPerPage; ++k) {
        const float y = top + share * static_cast<float>(k);
        rows.keys.push_back(row("text key " + std::to_string(k), y, y + share * 0.3f, 26, {1, 0.85f, 0.4f, 1}));
        rows.values.push_back(row("text " + std::to_string(k), y + share * 0.28f, y + share, 32, Color::white()));
    }
    rows.root = ref(canvas);
    canvas.setActive(false);
    return rows;
}

}  // namespace

void buildGalleryScene(World& world) {
    if (!world.system<PhysicsSystem>()) world.addSystem(std::make_unique<PhysicsSystem>());
    if (!world.system<UiSystem>()) world.addSystem(std::make_unique<UiSystem>());

    SceneObject& camera = world.createObject("Main Camera");
    auto& lens = camera.addComponent<Camera>();
    lens.backgroundColor = {0.3f, 0.35f, 0.45f, 1};
    // A long lens from further away: the front row of a page no longer dwarfs the back row.
    lens.fieldOfView = 30;
    SceneObject& sun = world.createObject("Directional Light");
    sun.setEulerAngles({50, 150, 0});
    sun.addComponent<Light>();
    // A floor for the ragdoll and anything else that falls.
    world.createObject("floor").addComponent<BoxCollider>(Vec3{0, -0.6f, 0}, Vec3{100, 0.2f, 100});

    models::EnvironmentPictures env = environmentPictures(world);
    models::GameModels models = models::makeGameModels(env);
    world.instantiate(models.skySphere);
    world.instantiate(models.waterPlane, {0, -50, 0});

    auto& pager = world.createObject("Gallery").addComponent<GalleryPager>();
    addModels(world, models, pager);
    for (const pictures::Picture& p : pictures::allPictures())
        pager.pictures.push_back({readable(p.name), generatedPicture(world, p.name)});
    pager.texts = allTexts();
    pager.textRows = buildTextRows(world);
}

}  // namespace vx::scenes
