// The log: level from ENGINE_LOG, lines to stderr or to a test's sink.
#include "engine/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

LogPriority levelFromEnvironment() {
    const char* v = std::getenv("ENGINE_LOG");
    if (!v) return LogPriority::Info;
    if (!std::strcmp(v, "verbose")) return LogPriority::Verbose;
    if (!std::strcmp(v, "debug")) return LogPriority::Debug;
    if (!std::strcmp(v, "warn")) return LogPriority::Warn;
    if (!std::strcmp(v, "error")) return LogPriority::Error;
    return LogPriority::Info;
}

// The shells open the settings store on a thread of their own while the
// window is made: a line may come from there.
struct LogState {
    std::atomic<LogPriority> level{levelFromEnvironment()};
    std::mutex mutex;  // one line at a time, and the sink while it is replaced
    LogSink sink;
};

LogState& state() {
    static LogState s;
    return s;
}

char priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose: return 'V';
        case LogPriority::Debug: return 'D';
        case LogPriority::Info: return 'I';
        case LogPriority::Warn: return 'W';
        case LogPriority::Error: return 'E';
    }
    return '?';
}

}  // namespace

void logWrite(LogPriority priority, const char* tag, const char* format, ...) {
    LogState& s = state();
    if (priority < s.level) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    const std::string tagText = tag ? tag : "";
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink) {
        s.sink(priority, tagText, line);
    } else {
        std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tagText.c_str(), line.c_str());
    }
}

void setLogLevel(LogPriority minimum) { state().level = minimum; }

LogPriority getLogLevel() { return state().level; }

void setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

}  // namespace engine
