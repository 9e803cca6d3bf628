// A clean engine per test (recording back ends, 320 x 568 design units,
// content scale 2), a scratch resource folder and the captured log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "headless_runner.h"
#include "support/temp_folder.h"

namespace render_test {

/// Writes a `width` x `height` PNG of one colour; returns false on failure.
bool writeSolidPng(const std::string& path, int width, int height, engine::Color4B color);
/// Writes `bytes` to `path` as they are.
void writeFile(const std::string& path, const std::string& bytes);
/// The bytes of the file at `path`; "" when it cannot be read.
std::string readBytes(const std::string& path);
/// A TrueType font of the system, or "" when there is none.
std::string systemFont();

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs an empty scene and one frame, so the next frame draws only what a test adds.
    engine::Scene* startScene();
    /// Clears the recorded calls, then runs one frame.
    void drawFrame();
    std::vector<engine::RecordingGraphicsDevice::Call> callsNamed(const std::string& op) const;
    /// Log lines that mention `text`.
    int logLinesMentioning(const std::string& text) const;

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<test_support::TempFolder> folder;
    std::string dir;  // the only resource root, the test's own folder
    std::vector<std::string> logLines;
};

/// A clean engine whose lookup searches the scratch root's "gfx" and "sfx", as the game's does.
class LookupTest : public RenderTest {
protected:
    void SetUp() override;
    engine::FileUtils* files = nullptr;
};

}  // namespace render_test
