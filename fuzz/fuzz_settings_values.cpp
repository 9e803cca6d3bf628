// Writes arbitrary bytes as stored values of the saved-progress keys straight
// into a settings database, then opens it through the engine's SQLite store
// and builds the progress object on it, the way the game starts on a store
// someone has tampered with. Reading must never crash, and every number the
// game reads must lie in its own domain, so no tampered key opens a gate.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/user_data.h"
#include "engine/settings.h"
#include "headless_runner.h"

namespace {

engine::HeadlessRunner* runner = nullptr;
std::string dir;

const char* const kKeys[] = {"Prize",     "LastLevel",  "CostStar",   "Sound",    "Music",
                             "BestScore", "levelStar1", "levelStar2", "GemsTip1", "levelStar3"};

void writeRaw(const std::string& file, const uint8_t* data, size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &put, nullptr);
    // Each key gets its own slice of the input, so one input tests several odd values.
    const size_t keys = sizeof(kKeys) / sizeof(kKeys[0]);
    for (size_t k = 0; k < keys && put; ++k) {
        size_t from = size * k / keys, to = size * (k + 1) / keys;
        sqlite3_bind_text(put, 1, kKeys[k], -1, SQLITE_STATIC);
        sqlite3_bind_blob(put, 2, data + from, static_cast<int>(to - from), SQLITE_STATIC);
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/fuzz-settings-XXXXXX";
    dir = mkdtemp(tmpl);
    runner = new engine::HeadlessRunner();
    runner->initEngineOnly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file = dir + "/settings.sqlite";
    unlink(file.c_str());
    writeRaw(file, data, size);

    engine::SettingsStore::setInstance(engine::openSqliteSettingsStore(dir));
    UserData::resetInstance();
    UserData* user = UserData::getInstance();
    int mark = user->getLastUnlockLevel();
    if (mark < 1 || mark > user->getTotalLevel()) abort();
    for (int spot = 1; spot <= 3; ++spot) {
        const int stars = user->getLevelStar(spot);
        if (stars < 0 || stars > 3) abort();
    }
    if (user->getTotalStar() > 9) abort();
    if (user->getPrize() < 0 || user->getPrize() > 110) abort();
    if (user->getCostStar() < 0 || user->getCostStar() > 270 || user->getBestScore() < 0) abort();
    (void)user->getSound();
    (void)user->getMusic();
    (void)user->getTipsByLevel(1);
    UserData::resetInstance();
    engine::SettingsStore::setInstance(nullptr);
    return 0;
}
