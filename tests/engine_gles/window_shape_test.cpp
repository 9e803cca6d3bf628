// Windows of any shape: the portrait view sits in the largest rectangle of
// its shape, centred, black bars outside; a mouse acts as a finger on the
// view (presses in the bars are dropped, drags are held at its edge).
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "headless_runner.h"
#include "sdl_input.h"
#include "sdl_view.h"

using namespace engine;

namespace {

struct Shape {
    int w, h;
    float designH;
    Rect view;  // pixels from the top left
};

const std::vector<Shape> kShapes = {
    {320, 568, 568, Rect(0, 0, 320, 568)},     {640, 1136, 568, Rect(0, 0, 640, 1136)},
    {1080, 2400, 712, Rect(0, 0, 1080, 2400)}, {768, 1024, 427, Rect(0, 0, 768, 1024)},
    {1280, 720, 427, Rect(370, 0, 540, 720)},  {1920, 1080, 427, Rect(555, 0, 809, 1080)},
    {600, 600, 427, Rect(75, 0, 450, 600)},
};

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_EQ(got.origin.x, want.origin.x);
    EXPECT_EQ(got.origin.y, want.origin.y);
    EXPECT_EQ(got.size.width, want.size.width);
    EXPECT_EQ(got.size.height, want.size.height);
}

class WindowShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_VideoInit(nullptr) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
        runner_.initEngineOnly();
    }
    void TearDown() override { SDL_Quit(); }

    // A window of `w` x `h` pixels as the director's view, the game's design size set on it.
    SdlView* open(int w, int h) {
        SdlView* view = SdlView::create("shape", w, h);
        if (!view) return nullptr;
        Director::getInstance()->setOpenGLView(view);
        view->release();
        view->setDesignResolutionSize(320, 568, ResolutionPolicy::FixedWidth);
        return view;
    }

    static SDL_Event mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        return e;
    }

    HeadlessRunner runner_;
};

TEST_F(WindowShapeTest, ViewIsTheLargestPortraitRectangleCentred) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SdlView* view = open(s.w, s.h);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getDesignResolutionSize(), Size(320, s.designH));
        expectRect(view->getViewportRect(), s.view);
    }
}

TEST_F(WindowShapeTest, ResizeRescalesTheViewAndKeepsTheDesignSize) {
    SdlView* view = open(640, 1136);
    ASSERT_NE(view, nullptr);
    view->setFrameSize(1280, 720);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(320, 568));
    expectRect(view->getViewportRect(), Rect(437, 0, 406, 720));
}

TEST_F(WindowShapeTest, PressesLandOnTheViewAndNeverOutsideIt) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SdlView* view = open(s.w, s.h);
        ASSERT_NE(view, nullptr);
        Scene* scene = Scene::create();
        Director::getInstance()->replaceScene(scene);
        runner_.step(1);
        std::vector<Vec2> began, moved, ended;
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&](Touch* t) {
            began.push_back(t->getLocation());
            return true;
        };
        l->onTouchMoved = [&](Touch* t) { moved.push_back(t->getLocation()); };
        l->onTouchEnded = [&](Touch* t) { ended.push_back(t->getLocation()); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);

        SdlInput input(*view);
        const Rect v = view->getViewportRect();
        const float scale = v.size.width / 320;
        // Design point (160, 100) at this window size: a button's place.
        const float px = v.origin.x + 160 * scale, py = v.origin.y + (s.designH - 100) * scale;
        input.handle(mouse(SDL_MOUSEBUTTONDOWN, px, py));
        input.handle(mouse(SDL_MOUSEMOTION, px, 1e6f));  // dragged far below the window
        input.handle(mouse(SDL_MOUSEBUTTONUP, px, 1e6f));
        ASSERT_EQ(began.size(), 1u);
        EXPECT_NEAR(began[0].x, 160, 1);
        EXPECT_NEAR(began[0].y, 100, 1);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NEAR(moved[0].y, 0, 1e-3);  // held at the bottom edge
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_NEAR(ended[0].y, 0, 1e-3);

        if (v.origin.x > 0) {  // a press in the side bar touches nothing
            input.handle(mouse(SDL_MOUSEBUTTONDOWN, v.origin.x / 2, py));
            input.handle(mouse(SDL_MOUSEBUTTONUP, px, py));
            EXPECT_EQ(began.size(), 1u);
            EXPECT_EQ(ended.size(), 1u);
        }
    }
}

}  // namespace
