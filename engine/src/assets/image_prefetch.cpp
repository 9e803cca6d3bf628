#include "assets/image_prefetch.h"

#include <future>
#include <map>
#include <mutex>

#include "engine/file_utils.h"

namespace engine {

namespace {

using Batch = std::map<std::string, DecodedImage>;  // by full path

std::mutex g_mutex;
std::future<Batch> g_running;
Batch g_ready;

// Decodes what the lookup finds and passes its checks; the rest is left to the normal path.
Batch decodeAll(const std::vector<std::string>& files) {
    Batch batch;
    FileUtils* lookup = FileUtils::getInstance();
    for (const std::string& file : files) {
        std::string bytes, path, error;
        DecodedImage image;
        if (!lookup->getContents(file, bytes, &path)) continue;
        if (decodeImage(bytes, image, error)) batch.emplace(path, std::move(image));
    }
    return batch;
}

// Moves a finished (or still running) batch into the ready set; g_mutex held.
void settle() {
    if (!g_running.valid()) return;
    Batch done = g_running.get();
    for (auto& [path, image] : done) g_ready[path] = std::move(image);
}

}  // namespace

void prefetchImages(const std::vector<std::string>& files) {
    std::lock_guard<std::mutex> lock(g_mutex);
    settle();
    if (files.empty()) return;
    FileUtils::getInstance();  // made here, on the caller's thread
    g_running = std::async(std::launch::async, decodeAll, files);
}

bool takePrefetchedImage(const std::string& fullPath, DecodedImage& image) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_running.valid() && g_ready.empty()) return false;
    settle();
    auto found = g_ready.find(fullPath);
    if (found == g_ready.end()) return false;
    image = std::move(found->second);
    g_ready.erase(found);
    return true;
}

void dropPrefetchedImages() {
    std::lock_guard<std::mutex> lock(g_mutex);
    settle();
    g_ready.clear();
}

}  // namespace engine
