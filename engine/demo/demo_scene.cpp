/*
 * Builds a small two-sided demo scene from pixels computed in memory and starts it on the
 * director. The application's launch callback calls startDemo, which sets the design size, writes
 * the button images to a temporary folder, builds the first scene, deletes the files and shows the
 * scene. Pressing the button builds the opposite side and fades to it, so the two sides alternate.
 * Later scenes name the same button images after the files are gone, so they depend on what the
 * first build left in the cache.
 */
#include "demo_scene.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/graphics.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/transition.h"
#include "engine/view.h"
#include "png_writer.h"

namespace engine {

namespace {

// Images are drawn here, not loaded, so the demo needs no art of the game.
std::vector<uint8_t> ringPixels(int size, float thickness) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    // Distances are measured between pixel centres, so the middle of 96 pixels is 47.5. The outer
    // radius of 47 leaves a margin for the soft edge.
    float c = (size - 1) / 2.0f, outer = size / 2.0f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x - c, y - c);
            // Distance to the nearer edge of the band, negative outside it. With size 96 and
            // thickness 8 the band runs from radius 39 to 47: at 43 this is 4, at 47 it is 0.
            float inside = std::fmin(outer - d, d - (outer - thickness));
            // Adding half a pixel puts half coverage exactly on the edge, so alpha climbs from 0
            // to 1 over one pixel instead of leaving jagged steps.
            float a = std::fmax(0.0f, std::fmin(1.0f, inside + 0.5f));
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            // White leaves the colour to the sprite's tint, so one texture serves rings of three
            // colours. The shape lives in alpha alone.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return px;
}

// The same edge rule as the ring, with one radius. For size 12 the centre is 5.5 and the radius 5,
// so a pixel at distance 5 gets alpha 127.
std::vector<uint8_t> discPixels(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    float c = (size - 1) / 2.0f, r = size / 2.0f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float a = std::fmax(0.0f, std::fmin(1.0f, r - std::hypot(x - c, y - c) + 0.5f));
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return px;
}

// Draws a bar with round ends in one flat colour. The end radius is half the height, so w must be
// at least h.
std::vector<uint8_t> buttonPixels(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    float radius = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Clamps x to the line between the two end centres, 24 to 136 for a 160 x 48 button.
            // Between them the distance is purely vertical; beyond them it is measured from a
            // centre, which rounds the ends.
            float cx = std::fmin(std::fmax(x + 0.5f, radius), w - radius);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - radius);
            float a = std::fmax(0.0f, std::fmin(1.0f, radius - d));
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return px;
}

// Eight dashes along the width, soft at their ends.
std::vector<uint8_t> dashPixels(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    // Needs w of at least 8, or the period is 0 and the remainder below is undefined. Width 256
    // gives a period of 32, of which 32 * 3 / 5 = 19 columns are lit and 13 are clear.
    int period = w / 8;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool on = (x % period) < period * 3 / 5;
            // Runs from near 0 at the top and bottom rows to near 1 in the middle. Times 2.5 and
            // capped at 1, it keeps a solid core: with 16 rows the first row gets alpha 39.
            float edge = 1.0f - std::fabs((y + 0.5f) / h * 2 - 1);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = on ? static_cast<uint8_t>(std::fmin(1.0f, edge * 2.5f) * 255) : 0;
        }
    return px;
}

// Only a pointer is passed on, with no length, so px must hold at least w * h * 4 bytes.
Texture2D* makeTexture(int w, int h, const std::vector<uint8_t>& px) {
    return Texture2D::createWithPixels(w, h, px.data());
}

// The menu takes files: the button images are written to a folder of our
// own, added as a resource root, and removed once the cache holds them.
std::string writeDemoImages() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. On failure
    // the empty result leaves the resource roots alone and tells removeDemoImages to do nothing.
    char pattern[] = "/tmp/engine-demo-XXXXXX";
    if (!mkdtemp(pattern)) return "";
    std::string dir = pattern;
    writePng(dir + "/demo_button.png", 160, 48, buttonPixels(160, 48, 70, 120, 230));
    writePng(dir + "/demo_button_on.png", 160, 48, buttonPixels(160, 48, 40, 80, 180));
    auto* files = FileUtils::getInstance();
    // Appends to a copy of the current roots, so the existing ones stay in the list ahead of the
    // demo folder.
    std::vector<std::string> roots = files->getDefaultResourceRoots();
    roots.push_back(dir);
    files->setDefaultResourceRoots(roots);
    return dir;
}

void removeDemoImages(const std::string& dir) {
    if (dir.empty()) return;
    // rmdir removes only an empty folder, so both files must go first. An image added to
    // writeDemoImages has to be deleted here as well.
    std::remove((dir + "/demo_button.png").c_str());
    std::remove((dir + "/demo_button_on.png").c_str());
    rmdir(dir.c_str());
}

// A band of dashes between two points, drawn straight on the device.
class DashedBand : public Node {
public:
    // The end points are in the node's own coordinates. The returned band is already autoreleased,
    // so the caller should give it to a parent straight away.
    static DashedBand* create(const Vec2& from, const Vec2& to, float width) {
        auto* band = new DashedBand();
        band->init();
        band->from_ = from;
        band->to_ = to;
        band->width_ = width;
        band->texture_.reset(makeTexture(256, 16, dashPixels(256, 16)));
        band->autorelease();
        return band;
    }

    // Works out the corners now and leaves the device calls to the queued command. The command and
    // the positions are members because the renderer is handed their addresses, which must stay
    // valid after this method returns.
    void draw(Renderer& renderer, const Mat4& transform, uint32_t) override {
        Vec2 along = to_ - from_;
        float length = along.length();
        // Two equal end points have no direction. Returning here avoids a division by zero and
        // queues nothing.
        if (length <= 0) return;
        // Perpendicular to the band and half its width long. From (80, 350) to (240, 350) with
        // width 6, it is (0, 160) * (3 / 160) = (0, 3), so the corners lie 3 units either side of
        // the line.
        Vec2 normal = Vec2(-along.y, along.x) * (width_ / 2 / length);
        const Vec2 corners[4] = {from_ - normal, from_ + normal, to_ - normal, to_ + normal};
        for (int i = 0; i < 4; ++i) {
            Vec2 p = transform.transformPoint(corners[i]);
            positions_[i * 2] = p.x;
            positions_[i * 2 + 1] = p.y;
        }
        command_.init(0);
        command_.func = [this, &renderer] {
            GraphicsDevice* device = Director::getInstance()->getGraphicsDevice();
            if (!device) return;
            // Matches the corner order above: u goes from 0 at the start to 1 at the far end, so
            // the eight dashes stretch to fit whatever length the band has.
            static const float uv[8] = {0, 1, 0, 0, 1, 1, 1, 0};
            device->useProgram(BuiltinProgram::PositionTexture);
            device->setMatrixUniforms(renderer.getModelView(), renderer.getProjection());
            device->enableAttributes(true, false, true);
            device->bindTexture(0, texture_->getId());
            // dashPixels keeps full white under partial alpha, so the colour has not been
            // multiplied by alpha and the blend has to do it.
            device->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
            device->setAttribPointer(VertexAttrib::Position, 2, positions_, 4);
            device->setAttribPointer(VertexAttrib::TexCoord, 2, uv, 4);
            device->drawArrays(Primitive::TriangleStrip, 0, 4);
        };
        renderer.addCustomCommand(&command_);
    }

private:
    Vec2 from_, to_;
    float width_ = 8;
    float positions_[8] = {};
    RefPtr<Texture2D> texture_;
    CustomCommand command_;
};

const char* demoFont() {
    // The game's fonts when present, else a common system one.
    static const char* candidates[] = {"OliJo-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    // The first candidate that exists wins. When none does, the first name is still returned, so
    // callers never get null.
    for (const char* c : candidates)
        if (FileUtils::getInstance()->isFileExist(c)) return c;
    return candidates[0];
}

}  // namespace

// Both sides share this layout and differ in background, title and caption. The window size is
// read once here, so the design resolution must be set before the call.
Scene* createDemoScene(bool second) {
    Scene* scene = Scene::create();
    Size win = Director::getInstance()->getWinSize();
    Color4B bg = second ? Color4B(60, 20, 50, 255) : Color4B(12, 18, 48, 255);
    scene->addChild(LayerColor::create(bg));

    // Rings that spin and pulse, tinted: sprites share one texture, so one draw call.
    Texture2D* ring = makeTexture(96, 96, ringPixels(96, 8));
    const Color3B tints[3] = {Color3B(120, 200, 255), Color3B(255, 210, 90), Color3B(240, 110, 200)};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(ring);
        // Centres fall at a quarter, half and three quarters of the width, on the same height as
        // the dashed band. The rings' higher z order puts them over it.
        s->setPosition(win.width * (0.25f + 0.25f * i), win.height * 0.62f);
        s->setColor(tints[i]);
        // Full pulses last 1.6, 2.0 and 2.4 seconds, so the rings drift out of step with one
        // another.
        s->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.8f + 0.2f * i, 1.2f), ScaleTo::create(0.8f + 0.2f * i, 0.9f)})));
        scene->addChild(s, 1);
    }
    // Stars: small discs scattered with the seeded generator.
    Texture2D* disc = makeTexture(12, 12, discPixels(12));
    // Each star takes five random draws: x, y, scale, opacity and fade time. Adding or removing
    // one changes all the stars after it for a given seed.
    for (int i = 0; i < 40; ++i) {
        Sprite* star = Sprite::createWithTexture(disc);
        float x = randomUnit() * win.width;  // one draw per statement: a fixed order for a seed
        float y = win.height * (0.35f + randomUnit() * 0.65f);
        star->setPosition(x, y);
        star->setScale(0.4f + randomUnit() * 0.6f);
        // At most 120 + 135 = 255, so the cast to a byte does not wrap.
        star->setOpacity(static_cast<uint8_t>(120 + randomUnit() * 135));
        star->runAction(RepeatForever::create(
            Sequence::create({FadeTo::create(0.5f + randomUnit(), 60), FadeTo::create(0.7f, 255)})));
        scene->addChild(star);
    }

    scene->addChild(
        DashedBand::create(Vec2(win.width * 0.25f, win.height * 0.62f), Vec2(win.width * 0.75f, win.height * 0.62f), 6),
        0);

    Label* title = Label::createWithTTF(second ? "The other side" : "Engine\ndemo", demoFont(), 28, Size(0, 0),
                                        TextHAlignment::Center);
    title->setPosition(win.width / 2, win.height * 0.85f);
    title->setColor(Color3B(255, 240, 200));
    scene->addChild(title, 2);

    // The flag is captured by value because the callback runs after this function has returned.
    // The other scene is built only on a press; building it here would recurse without end.
    auto* button = MenuItemImage::create("demo_button.png", "demo_button_on.png", [second] {
        Director::getInstance()->replaceScene(TransitionFade::create(0.8f, createDemoScene(!second)));
    });
    button->setPosition(win.width / 2, win.height * 0.25f);
    Label* caption = Label::createWithTTF(second ? "Back" : "Fade", demoFont(), 16);
    // A child's position is relative to its parent, so half the button's size centres the caption
    // on it.
    caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(caption, 1);
    Menu* menu = Menu::create({button});
    // With the menu at the origin, the button's position can be given in scene coordinates.
    menu->setPosition(0, 0);
    scene->addChild(menu, 3);
    return scene;
}

namespace {

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        startDemo();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

// The start hook only creates the application and keeps no pointer to it; the scene work waits for
// the launch callback.
AppDescription demoDescription() {
    AppDescription app;
    app.name = "engine-demo";
    app.version = ENGINE_DEMO_VERSION;
    app.title = "Engine demo";
    app.dataFolderName = "engine-demo";
    app.shipsFiles = false;  // it draws its own images
    // The shell ends the application when it stops.
    app.start = [](void*, void*) { new DemoApplication(); };
    return app;
}

void startDemo() {
    Director* director = Director::getInstance();
    // The demo's own call, as a game makes it.
    if (View* view = director->getOpenGLView()) view->setDesignResolutionSize(320, 568, ResolutionPolicy::FixedWidth);
    director->setContentScaleFactor(2);
    director->setAnimationInterval(1.0 / 60);
    FileUtils::getInstance()->addSearchPath("gfx");
    // The order matters: the scene's button looks its images up by file name, so they must be on
    // disk while it is built and can go only afterwards.
    std::string images = writeDemoImages();
    Scene* first = createDemoScene();
    removeDemoImages(images);
    // Lets the demo start on an idle director or take over from a scene that is already running.
    if (director->getRunningScene())
        director->replaceScene(first);
    else
        director->runWithScene(first);
}

}  // namespace engine
