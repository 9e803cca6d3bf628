#include "bridge/analytics.h"

#include <cstdio>
#include <random>

#include "engine/data_file.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace analytics {

namespace {
const char* const kTag = "Analytics";
// Like the vendor's SDK with its own storage, the id lives in a file of its
// own beside the game's data: the settings store holds only the game's progress.
const char* const kDeviceIdFile = "analytics_device_id";

Sink* gSink = nullptr;
void* gJavaVM = nullptr;

void send(Report report) {
    ENGINE_LOGD(kTag, "%s %s %s", report.kind.c_str(), report.name.c_str(), report.detail.c_str());
    if (gSink != nullptr) gSink->report(report);
}
}  // namespace

void setSink(Sink* sink) { gSink = sink; }

Sink* getSink() { return gSink; }

void setJavaVM(void* vm) { gJavaVM = vm; }

void* getJavaVM() { return gJavaVM; }

void start(const std::string& appKey, const std::string& channel) { send({"start", appKey, channel, 0, 0}); }

namespace {

bool isDeviceId(const std::string& text) {
    return text.size() == 8 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos && text != "00000000";
}

// std::random_device, not the game's generator, so asking for the id never
// shifts the seeded sequence of play.
std::string newDeviceId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> pick(1, 0x7fffffffu);
    char text[16];
    std::snprintf(text, sizeof text, "%08X", pick(device));
    return text;
}

}  // namespace

// Drawn once per installation (the data directory) and kept in its file;
// without a data directory, or when the file cannot be kept, once per run.
std::string getDeviceId() {
    static std::string knownDir, knownId;
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    if (!knownId.empty() && dir == knownDir) return knownId;
    knownDir = dir;
    knownId.clear();
    if (dir.empty()) return knownId = newDeviceId();
    const std::string file = dir + "/" + kDeviceIdFile;
    std::string text, why;
    // Anything but a regular file there (a link, a pipe) is left alone: never read or written through.
    const std::string odd = engine::oddFileKind(file);
    if (odd.empty() && engine::readDataFile(file, text, 64)) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (isDeviceId(text)) return knownId = text;
    }
    knownId = newDeviceId();
    if (!odd.empty()) {
        ENGINE_LOGW(kTag, "%s is %s; it is left alone and the device id lasts this run only", file.c_str(),
                    odd.c_str());
    } else if (!engine::replaceDataFile(file, knownId + "\n", &why)) {
        ENGINE_LOGW(kTag, "cannot keep the device id in %s (%s); it lasts this run only", file.c_str(), why.c_str());
    }
    return knownId;
}

void setAccount(const std::string& accountId) { send({"account", accountId, "", 0, 0}); }

void missionBegin(const std::string& mission) { send({"missionBegin", mission, "", 0, 0}); }

void missionCompleted(const std::string& mission) { send({"missionCompleted", mission, "", 0, 0}); }

void missionFailed(const std::string& mission, const std::string& cause) {
    send({"missionFailed", mission, cause, 0, 0});
}

void itemPurchase(const std::string& item, int count, double price) { send({"itemPurchase", item, "", count, price}); }

void itemUse(const std::string& item, int count) { send({"itemUse", item, "", count, 0}); }

}  // namespace analytics
