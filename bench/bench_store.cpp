// The SQLite settings store: its opening (the integrity check, the journal
// set-up and, on a new file, the table), which the game waits for before its
// first frame, on a new store and on one holding every key a player can
// save; its flush: one value made durable (rollback journal, full syncs),
// and a flush while another program holds the file's lock, which must not
// stall a frame loop for long: it waits briefly (about 10 ms) and leaves the
// values for a later flush. Ten saves under a lock once took ten seconds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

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

// Every key the game writes, as a player who has seen it all has them.
std::vector<std::pair<std::string, int>> fullStoreValues() {
    std::vector<std::pair<std::string, int>> values = {{"BestScore", 330}, {"Sound", 1},     {"Music", 1},
                                                       {"Prize", 12},      {"CostStar", 40}, {"LastLevel", 121}};
    for (int spot = 1; spot <= 120; ++spot) {
        values.emplace_back("levelStar" + std::to_string(spot), 3);
        values.emplace_back("GemsTip" + std::to_string(spot), 1);
    }
    return values;
}

void fillStore(const std::string& dir) {
    auto store = engine::openSqliteSettingsStore(dir);
    for (const auto& [key, value] : fullStoreValues()) store->setIntegerForKey(key, value);
    store->flush();
}

// The time spent waiting for a store that opened: the first run's (no file
// yet) and a seasoned player's.
void BM_OpenStore(benchmark::State& state) {
    QuietLog quiet;
    const bool full = state.range(0) != 0;
    ScratchFolder saved;
    if (saved.path().empty()) return state.SkipWithError("no temporary folder");
    if (full) fillStore(saved.path());
    for (auto _ : state) {
        state.PauseTiming();
        ScratchFolder dir;
        if (full) std::filesystem::copy(saved.path(), dir.path(), std::filesystem::copy_options::recursive);
        state.ResumeTiming();
        auto store = engine::openSqliteSettingsStore(dir.path());
        benchmark::DoNotOptimize(store->getIntegerForKey("LastLevel"));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetLabel(full ? "every key saved" : "new store");
}
BENCHMARK(BM_OpenStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The integrity check alone, as the store runs it first thing after opening.
void BM_QuickCheck(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    ScratchFolder dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary folder");
    {
        QuietLog quiet;
        if (full)
            fillStore(dir.path());
        else
            engine::openSqliteSettingsStore(dir.path());
    }
    const std::string file = dir.path() + "/settings.sqlite";
    for (auto _ : state) {
        // A connection of its own each time, as the game's one start has: no page cached in SQLite.
        state.PauseTiming();
        sqlite3* db = nullptr;
        const bool opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
        state.ResumeTiming();
        if (!opened || sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("the store does not check");
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetLabel(full ? "every key saved" : "new store");
}
BENCHMARK(BM_QuickCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
