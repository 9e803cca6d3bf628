#include "bridge/analytics.h"

#include <cstdio>
#include <random>

#include "engine/log.h"
#include "engine/settings.h"

namespace analytics {

namespace {
const char* const kTag = "Analytics";
// Our own key in the settings store; the game's keys never use it.
const char* const kDeviceIdKey = "DeviceId";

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

void start(const std::string& appKey, const std::string& channel) {
    send({"start", appKey, channel, 0, 0});
}

// A random positive number drawn once per installation and kept in the
// settings store. std::random_device, not the game's generator, so asking for
// the id never shifts the seeded sequence of play.
std::string getDeviceId() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    int id = store->getIntegerForKey(kDeviceIdKey, 0);
    if (id <= 0) {
        std::random_device device;
        std::uniform_int_distribution<int> pick(1, 0x7fffffff);
        id = pick(device);
        store->setIntegerForKey(kDeviceIdKey, id);
        store->flush();
    }
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(id));
    return text;
}

void setAccount(const std::string& accountId) { send({"account", accountId, "", 0, 0}); }

void missionBegin(const std::string& mission) { send({"missionBegin", mission, "", 0, 0}); }

void missionCompleted(const std::string& mission) { send({"missionCompleted", mission, "", 0, 0}); }

void missionFailed(const std::string& mission, const std::string& cause) {
    send({"missionFailed", mission, cause, 0, 0});
}

void itemPurchase(const std::string& item, int count, double price) {
    send({"itemPurchase", item, "", count, price});
}

void itemUse(const std::string& item, int count) { send({"itemUse", item, "", count, 0}); }

}  // namespace analytics
