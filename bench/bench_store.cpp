// The SQLite settings store's flush: one value made durable (rollback
// journal, full syncs), and a flush while another program holds the file's
// lock, which must not stall a frame loop for long: it waits briefly (about
// 10 ms) and leaves the values for a later flush. Ten saves under a lock once
// took ten seconds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"

namespace {

// The store's lines about the lock would flood the table.
struct QuietLog {
    QuietLog() {
        engine::setLogSink([](engine::LogPriority, const std::string&, const std::string&) {});
    }
    ~QuietLog() { engine::setLogSink({}); }
};

// A fresh folder for one benchmark, removed with it.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/sky_bench_store_XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_FlushOneValue(benchmark::State& state) {
    QuietLog quiet;
    ScratchFolder dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary folder");
    auto store = engine::openSqliteSettingsStore(dir.path());
    int prize = 0;
    for (auto _ : state) {
        store->setIntegerForKey("Prize", ++prize);
        store->flush();
    }
}
BENCHMARK(BM_FlushOneValue)->Unit(benchmark::kMillisecond);

void BM_FlushUnderAnotherProgramsLock(benchmark::State& state) {
    QuietLog quiet;
    ScratchFolder dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary folder");
    auto store = engine::openSqliteSettingsStore(dir.path());
    store->setIntegerForKey("LastLevel", 1);
    store->flush();
    // A second connection locks as another process would: SQLite keeps
    // connections of one process apart just the same.
    sqlite3* other = nullptr;
    if (sqlite3_open((dir.path() + "/settings.sqlite").c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(other);
        return state.SkipWithError("cannot hold the lock");
    }
    int stars = 0;
    for (auto _ : state) {
        store->setIntegerForKey("levelStar1", ++stars % 4);
        store->flush();
    }
    state.counters["unsaved"] = static_cast<double>(store->unsavedCount());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->flush();
}
BENCHMARK(BM_FlushUnderAnotherProgramsLock)->Unit(benchmark::kMillisecond);

}  // namespace
