// The first screen's images decoded ahead on another thread, then taken by
// the texture cache in place of decoding them again.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/image_prefetch.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/texture.h"
#include "headless_runner.h"
#include "png_writer.h"
#include "support/temp_folder.h"

using namespace engine;

TEST(ImagePrefetch, DecodedAheadOnceAndTakenByTheTextureCache) {
    const test_support::TempFolder folder;
    const std::string& dir = folder.path();
    std::filesystem::create_directories(dir + "/gfx");
    ASSERT_TRUE(writePng(dir + "/gfx/sky.png", 8, 4, std::vector<uint8_t>(8 * 4 * 4, 200)));
    {
        HeadlessRunner run;
        run.initEngineOnly();
        FileUtils* files = FileUtils::getInstance();
        files->setDefaultResourceRoots({dir});
        const std::string full = files->fullPathForFilename("gfx/sky.png");

        prefetchImages({"gfx/sky.png", "gfx/missing.png"});
        DecodedImage image;
        ASSERT_TRUE(takePrefetchedImage(full, image));
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 4);
        EXPECT_EQ(image.size(), 8u * 4 * 4);
        EXPECT_FALSE(takePrefetchedImage(full, image)) << "handed out once";

        // The cache finds the prefetched image under its own search path.
        prefetchImages({"gfx/sky.png"});
        files->addSearchPath("gfx");
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage("sky.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->isPlaceholder());
        EXPECT_EQ(texture->getPixelsWide(), 8);
        EXPECT_FALSE(takePrefetchedImage(full, image)) << "the cache took it";
        dropPrefetchedImages();
    }
}
