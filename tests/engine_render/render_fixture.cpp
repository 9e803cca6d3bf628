/*
 * Supplies the engine, scratch folder and log capture that the render tests share, with helpers
 * for making and reading files. Set-up starts the engine, makes the folder its only resource root
 * and redirects the log into the fixture, and tear-down undoes this in an order that leaves
 * nothing pointing at a dead object. Tests then add nodes to a scene, run one frame and read back
 * the calls recorded by the graphics device.
 */
#include "render_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/file_utils.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace render_test {

bool writeSolidPng(const std::string& path, int width, int height, engine::Color4B color) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = color.r;
        px[i + 1] = color.g;
        px[i + 2] = color.b;
        px[i + 3] = color.a;
    }
    // The last argument is the length of a row in bytes, 256 for a width of 64. The writer returns
    // 0 on failure.
    return stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4) != 0;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string systemFont() {
    const char* preferred[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
    for (const char* p : preferred)
        if (std::filesystem::exists(p)) return p;
    std::error_code ec;
    // With an error code the walk ends quietly when the folder is missing or can't be read. The
    // order of entries is unspecified, so the font found can differ between machines.
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".ttf") return it->path().string();
    return "";
}

void RenderTest::SetUp() {
    runner = std::make_unique<engine::HeadlessRunner>();
    runner->initEngineOnly();
    folder = std::make_unique<test_support::TempFolder>();
    dir = folder->path();
    ASSERT_FALSE(dir.empty());
    engine::FileUtils::getInstance()->setDefaultResourceRoots({dir});
    // The sink captures this fixture, so it mustn't outlast the test. Lines logged before this
    // point aren't collected.
    engine::setLogSink(
        [this](engine::LogPriority, const std::string&, const std::string& line) { logLines.push_back(line); });
}

void RenderTest::TearDown() {
    // Goes first, so that anything logged while the engine shuts down doesn't reach this fixture.
    // The folder goes last, after the engine that reads from it.
    engine::setLogSink({});
    runner.reset();
    folder.reset();
}

engine::Scene* RenderTest::startScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runner->step(1);
    return scene;
}

void RenderTest::drawFrame() {
    runner->graphics().clear();
    runner->step(1);
}

std::vector<engine::RecordingGraphicsDevice::Call> RenderTest::callsNamed(const std::string& op) const {
    std::vector<engine::RecordingGraphicsDevice::Call> out;
    // Copies the matching calls in recorded order, so a result stays usable after the device's
    // list is cleared.
    for (const auto& c : runner->graphics().calls())
        if (c.op == op) out.push_back(c);
    return out;
}

void LookupTest::SetUp() {
    RenderTest::SetUp();
    files = engine::FileUtils::getInstance();
    files->addSearchPath("gfx");
    files->addSearchPath("sfx");
}

int RenderTest::logLinesMentioning(const std::string& text) const {
    int n = 0;
    // Adds 1 per line that contains the text, however often it occurs within that line.
    for (const auto& l : logLines) n += l.find(text) != std::string::npos;
    return n;
}

}  // namespace render_test
