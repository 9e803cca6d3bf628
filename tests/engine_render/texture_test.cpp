/*
 * Checks the life of a texture: found and decoded through the cache, replaced by a placeholder
 * when that fails, uploaded when a device needs it and uploaded again when the device changes.
 * Recording devices stand in for the graphics hardware, and tests swap them on the director to see
 * which one receives a call. A device handed to the director must outlive its use there, so the
 * tests put the runner's device back before destroying their own.
 */
#include <filesystem>
#include <optional>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "render_fixture.h"

using namespace engine;
using render_test::RenderTest;

namespace {

class TextureTest : public RenderTest {};

TEST_F(TextureTest, ImageIsDecodedOnceAndSharedThroughTheCache) {
    ASSERT_TRUE(render_test::writeSolidPng(dir + "/star.png", 64, 32, Color4B(255, 0, 0, 255)));
    TextureCache* cache = Director::getInstance()->getTextureCache();

    Texture2D* first = cache->addImage("star.png");
    Texture2D* again = cache->addImage("star.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(cache->getTextureForKey("star.png"), first);
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(first->getPixelsWide(), 64);
    EXPECT_EQ(first->getPixelsHigh(), 32);

    // Two sprites over two frames still upload the image once.
    Scene* scene = startScene();
    scene->addChild(Sprite::create("star.png"));
    scene->addChild(Sprite::create("star.png"));
    drawFrame();
    // Runs the second frame without clearing the calls, so the list covers both frames and a
    // repeated upload would be counted.
    runner->step(1);
    auto uploads = callsNamed("createTexture");
    int ours = 0;
    // Matches on the image's size, 64 wide and 32 high, because other textures may be uploaded
    // during these frames.
    for (const auto& c : uploads) ours += c.first == 64 && c.count == 32;
    EXPECT_EQ(ours, 1);
}

TEST_F(TextureTest, MissingOrBrokenImageGivesOneLogLineAndThePlaceholder) {
    render_test::writeFile(dir + "/broken.png", "this is not a picture");
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        // Each name starts with an empty log, so the counts below belong to this image alone.
        logLines.clear();
        Texture2D* t = Director::getInstance()->getTextureCache()->addImage(name);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_EQ(t->getPixelsWide(), 32);
        EXPECT_EQ(t->getPixelsHigh(), 32);
        EXPECT_EQ(logLinesMentioning(name), 1);
        EXPECT_EQ(logLines.size(), 1u);

        // Asking again neither logs nor makes a second texture.
        EXPECT_EQ(Director::getInstance()->getTextureCache()->addImage(name), t);
        EXPECT_EQ(logLines.size(), 1u);

        Sprite* s = Sprite::create(name);
        ASSERT_NE(s, nullptr);
        // The sprite takes the placeholder's 32 pixels, which are 16 units at scale 2.
        EXPECT_EQ(s->getContentSize(), Size(16, 16));
    }
}

TEST_F(TextureTest, ImageFoundLaterReplacesItsPlaceholder) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // This first request puts a placeholder in the cache under the name, which the later request
    // has to replace.
    ASSERT_TRUE(cache->addImage("late.png")->isPlaceholder());
    std::filesystem::create_directories(dir + "/gfx");
    ASSERT_TRUE(render_test::writeSolidPng(dir + "/gfx/late.png", 8, 4, Color4B(1, 2, 3, 255)));
    FileUtils::getInstance()->addSearchPath("gfx");
    Texture2D* t = cache->addImage("late.png");
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->getPixelsWide(), 8);
    // Still one entry, so the real image took the placeholder's place under the same key.
    EXPECT_EQ(cache->count(), 1u);
}

TEST_F(TextureTest, UploadWaitsForADeviceAndSurvivesOneThatIsGone) {
    const uint8_t px[2 * 2 * 4] = {};
    Director* director = Director::getInstance();
    director->setGraphicsDevice(nullptr);
    RefPtr<Texture2D> t(Texture2D::createWithPixels(2, 2, px));
    // An id of 0 means there is no upload yet. The size is known regardless, 2 pixels being 1
    // unit.
    EXPECT_EQ(t->getId(), 0u);
    EXPECT_EQ(t->getContentSize(), Size(1, 1));

    auto other = std::make_unique<RecordingGraphicsDevice>();
    director->setGraphicsDevice(other.get());
    // Asking for the id is what triggers the upload to the current device.
    TextureId onOther = t->getId();
    EXPECT_NE(onOther, 0u);
    EXPECT_EQ(t->getId(), onOther);  // once per device
    ASSERT_EQ(other->calls().size(), 1u);
    EXPECT_EQ(other->calls()[0].op, "createTexture");

    // The device goes away first: the texture must not call into it, and
    // uploads again to the next one.
    director->setGraphicsDevice(&runner->graphics());
    other.reset();
    // Clears the earlier calls, so the single createTexture counted below must come from the getId
    // that follows.
    runner->graphics().clear();
    EXPECT_NE(t->getId(), 0u);
    EXPECT_EQ(callsNamed("createTexture").size(), 1u);
    t.reset();
    // Dropping the RefPtr gives up the test's reference only. Draining the pool releases the one
    // left from creation, and the delete then goes to the device that holds the current upload.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(callsNamed("deleteTexture").size(), 1u);
}

TEST_F(TextureTest, SolidQuadsUseAWhiteTextureOfTheDeviceTheyAreDrawnOn) {
    Scene* scene = startScene();
    scene->addChild(LayerColor::create(Color4B(10, 20, 30, 255)));
    Director* director = Director::getInstance();
    // The same storage twice: the second device sits at the first one's address.
    std::optional<RecordingGraphicsDevice> device;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Builds the device inside the optional's own storage, so both rounds use the same
        // address. A texture id remembered by device address alone would look valid in the second
        // round, though this device has not created it.
        device.emplace();
        director->setGraphicsDevice(&*device);
        runner->step(1);
        std::vector<TextureId> created;
        TextureId bound = 0;
        for (const auto& c : device->calls()) {
            if (c.op == "createTexture") created.push_back(c.texture);
            // Keeps the last bind of the frame, which belongs to the colour layer, the only thing
            // added to the scene.
            if (c.op == "bindTexture") bound = c.texture;
        }
        // An id the first device handed out means nothing to the second.
        ASSERT_FALSE(created.empty());
        EXPECT_EQ(bound, created.back()) << "the solid layer's texture was made on this device";
        // The director holds a plain pointer, so it has to let go of this device before the device
        // is destroyed.
        director->setGraphicsDevice(&runner->graphics());
        device.reset();
    }
}

// Notes whether each upload came with pixels; keeps them or not as told.
class UploadWatcher : public RecordingGraphicsDevice {
public:
    explicit UploadWatcher(bool keeps) : keeps_(keeps) {}
    bool keepsTexturePixels() const override { return keeps_; }
    TextureId createTexture(int width, int height, const uint8_t* rgba) override {
        // The pixels used with this class are all 7, so the first byte tells real content from
        // blank memory. A null pointer is tested first and counts as no pixels.
        withPixels.push_back(rgba != nullptr && rgba[0] == 7);
        from.push_back(rgba);
        return RecordingGraphicsDevice::createTexture(width, height, rgba);
    }
    std::vector<bool> withPixels;
    // Kept for comparing addresses only; the memory may be gone by the time they are looked at.
    std::vector<const uint8_t*> from;  // where each upload read its pixels

private:
    bool keeps_;
};

TEST_F(TextureTest, PixelsGoAfterTheUploadOnlyWhereTheDeviceHoldsTheImage) {
    ASSERT_TRUE(render_test::writeSolidPng(dir + "/dot.png", 4, 4, Color4B(7, 7, 7, 255)));
    const std::vector<uint8_t> px(4 * 4 * 4, 7);
    Director* director = Director::getInstance();
    for (bool keeps : {true, false}) {
        SCOPED_TRACE(keeps ? "keeping device" : "GPU-like device");
        // Empties the cache, so that dot.png is loaded anew for this round's device instead of
        // being found from the last one.
        director->getTextureCache()->removeAllTextures();
        UploadWatcher first(keeps), second(true);
        director->setGraphicsDevice(&first);
        RefPtr<Texture2D> made(Texture2D::createWithPixels(4, 4, px.data()));
        RefPtr<Texture2D> loaded(director->getTextureCache()->addImage("dot.png"));
        // A device that holds the image gets it at once, from the caller's
        // pixels: no copy is made only to be freed.
        EXPECT_EQ(first.withPixels.size(), keeps ? 0u : 2u);
        if (!keeps) {
            // The first upload is that of made, and its address equals the caller's buffer, which
            // proves that no copy came between.
            EXPECT_EQ(first.from.front(), px.data());
        }
        made->getId();
        loaded->getId();
        // Two entries for either device: the keeping one uploads on these getId calls, and the
        // other must not upload a second time.
        EXPECT_EQ(first.withPixels, (std::vector<bool>{true, true}));

        director->setGraphicsDevice(&second);
        logLines.clear();
        made->getId();
        loaded->getId();
        // Only a keeping device leaves the pixels for the next one.
        EXPECT_EQ(second.withPixels, (std::vector<bool>{keeps, keeps}));
        EXPECT_EQ(logLines.size(), keeps ? 0u : 2u);
        // Both references and the cache are released while the second device is still alive and
        // current.
        made.reset();
        loaded.reset();
        director->getTextureCache()->removeAllTextures();
        director->setGraphicsDevice(&runner->graphics());
    }
}

// Covers a zero width, a negative height and missing pixels, with the other arguments valid in
// each case, so that one check can't hide another.
TEST_F(TextureTest, BadPixelArgumentsGiveNoTexture) {
    const uint8_t px[4] = {};
    EXPECT_EQ(Texture2D::createWithPixels(0, 1, px), nullptr);
    EXPECT_EQ(Texture2D::createWithPixels(1, -1, px), nullptr);
    EXPECT_EQ(Texture2D::createWithPixels(1, 1, nullptr), nullptr);
}

}  // namespace
