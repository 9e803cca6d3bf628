#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bridge/analytics.h"
#include "engine/data_file.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace analytics {

namespace {
const char* const kTag = "Analytics";

// A whole price as an integer ("price":0, not 0.0), as the log has always
// written it; the others in their shortest form that reads back exactly.
nlohmann::ordered_json priceValue(double price) {
    if (std::trunc(price) == price && std::fabs(price) < 9007199254740992.0) return static_cast<int64_t>(price);
    return price;
}

class JsonLinesSink : public Sink {
public:
    explicit JsonLinesSink(std::FILE* file) : file_(file) {}
    ~JsonLinesSink() override { std::fclose(file_); }

    void report(const Report& r) override {
        // In this order, as the log has always had them; a non-finite price is
        // null (JSON has no NaN), bytes that are not UTF-8 become U+FFFD.
        const nlohmann::ordered_json object = {{"kind", r.kind},
                                               {"name", r.name},
                                               {"detail", r.detail},
                                               {"count", r.count},
                                               {"price", priceValue(r.price)}};
        const std::string line = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // Flushed at once: a report is kept even if the game dies right after.
        const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
        if ((std::fflush(file_) != 0 || !written) && !failureLogged_) {
            failureLogged_ = true;  // a full disk or a file size limit: said once, the game goes on
            ENGINE_LOGW(kTag, "cannot write to the analytics log; reports are dropped");
        }
    }

private:
    std::FILE* file_;
    bool failureLogged_ = false;
};

std::unique_ptr<Sink> gInstalled;
}  // namespace

namespace {

// A log in the data directory is never written through a link planted at
// its name; a path named outright is used as it stands.
std::unique_ptr<Sink> openSink(const std::string& path, bool inDataDirectory) {
    std::string why;
    std::FILE* file = inDataDirectory ? engine::openDataFileForAppend(path, &why) : std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        ENGINE_LOGW(kTag, "cannot open analytics log %s (%s)", path.c_str(),
                    inDataDirectory ? why.c_str() : std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<JsonLinesSink>(file);
}

}  // namespace

std::unique_ptr<Sink> openJsonLinesSink(const std::string& path) { return openSink(path, false); }

bool installFromEnvironment() {
    const char* name = std::getenv("NOLVA_ANALYTICS_LOG");
    if (name == nullptr || *name == '\0') return false;
    std::string path = name;
    const std::string& dataDir = engine::FileUtils::getInstance()->getWritablePath();
    const bool inDataDirectory = path[0] != '/' && !dataDir.empty();
    if (inDataDirectory) path = dataDir.back() == '/' ? dataDir + path : dataDir + "/" + path;
    std::unique_ptr<Sink> sink = openSink(path, inDataDirectory);
    if (!sink) return false;
    if (getSink() == gInstalled.get()) setSink(nullptr);
    gInstalled = std::move(sink);
    setSink(gInstalled.get());
    ENGINE_LOGI(kTag, "analytics reports go to %s", path.c_str());
    return true;
}

}  // namespace analytics
