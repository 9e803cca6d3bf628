// A shell run in a temporary folder of its own: a small window's options, a data
// directory, and no GL error left behind. Skipped where SDL has no video.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/settings.h"
#include "render/gles/gles_graphics_device.h"
#include "shell_options.h"
#include "support/temp_folder.h"

namespace engine {

class ShellRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_VideoInit(nullptr) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
        SDL_VideoQuit();
        options.dataDir = dir + "/data";
        options.windowWidth = 160;
        options.windowHeight = 284;
        options.seedGiven = true;
        options.seed = 4;
        glErrorsBefore = GlesGraphicsDevice::glErrorsInProcess();
    }
    void TearDown() override {
        EXPECT_EQ(GlesGraphicsDevice::glErrorsInProcess(), glErrorsBefore) << "GL reported errors (logged above)";
        Director::destroyInstance();
        FileUtils::destroyInstance();
        SettingsStore::setInstance(nullptr);
    }
    test_support::TempFolder folder;
    std::string dir = folder.path();
    ShellOptions options;
    int glErrorsBefore = 0;
};

}  // namespace engine
