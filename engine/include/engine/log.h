// The log: one line per call, a tag and a priority, like the phone's log.
// Debug lines are dropped unless the level is lowered (ENGINE_LOG=debug in
// the environment, or setLogLevel). Tests can capture lines with a sink.
// Any thread may log: lines come out whole, one at a time.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

/// Writes one formatted line (printf style) under `tag` if `priority` passes the level.
void logWrite(LogPriority priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Lines below this priority are dropped. Default Info, or ENGINE_LOG's value.
void setLogLevel(LogPriority minimum);
LogPriority getLogLevel();

/// Receives every line that passes the level, in place of stderr; empty
/// restores stderr. Called on the logging thread, never twice at once; it must not log.
using LogSink = std::function<void(LogPriority, const std::string& tag, const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine

#define ENGINE_LOGD(tag, ...) ::engine::logWrite(::engine::LogPriority::Debug, tag, __VA_ARGS__)
#define ENGINE_LOGI(tag, ...) ::engine::logWrite(::engine::LogPriority::Info, tag, __VA_ARGS__)
#define ENGINE_LOGW(tag, ...) ::engine::logWrite(::engine::LogPriority::Warn, tag, __VA_ARGS__)
#define ENGINE_LOGE(tag, ...) ::engine::logWrite(::engine::LogPriority::Error, tag, __VA_ARGS__)
