#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bridge/analytics.h"
#include "engine/data_file.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace analytics {

namespace {
const char* const kTag = "Analytics";

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);  // UTF-8 passes through as is
                }
        }
    }
    out += '"';
}

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char digits[32];
#if defined(__cpp_lib_to_chars)
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
#else
    // Some standard libraries (the browser build's) have no floating-point
    // to_chars: take the shortest %g form that reads back as the same double.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(digits, sizeof digits, "%.0f", value);  // 100, not 1e+02
    } else {
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(digits, sizeof digits, "%.*g", precision, value);
            if (std::strtod(digits, nullptr) == value) break;
        }
    }
    out += digits;
#endif
}

class JsonLinesSink : public Sink {
public:
    explicit JsonLinesSink(std::FILE* file) : file_(file) {}
    ~JsonLinesSink() override { std::fclose(file_); }

    void report(const Report& r) override {
        std::string line = "{\"kind\":";
        appendJsonString(line, r.kind);
        line += ",\"name\":";
        appendJsonString(line, r.name);
        line += ",\"detail\":";
        appendJsonString(line, r.detail);
        line += ",\"count\":" + std::to_string(r.count);
        line += ",\"price\":";
        appendJsonNumber(line, r.price);
        line += "}\n";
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
