// The analytics layer itself: what each call reports, the device id, and the
// JSON-lines file written on the desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "bridge/analytics.h"
#include "bridge/build_settings.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        analytics::setSink(&sink);
        savedWritablePath_ = engine::FileUtils::getInstance()->getWritablePath();
    }
    // Here, not at the end of a test, so that a failed ASSERT leaves no sink
    // holding a finished test's locals and no data directory that is gone.
    void TearDown() override {
        analytics::setSink(nullptr);
        engine::setLogSink({});
        engine::FileUtils::getInstance()->setWritablePath(savedWritablePath_);
        ::unsetenv("NOLVA_ANALYTICS_LOG");
    }

    /// A line of the log: one JSON object whose members are strings, numbers
    /// or null, or nothing when the line is anything else.
    static std::optional<nlohmann::json> flatObject(const std::string& line) {
        nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        if (!object.is_object()) return std::nullopt;
        for (const auto& member : object.items()) {
            if (member.value().is_structured() || member.value().is_boolean()) return std::nullopt;
        }
        return object;
    }

    // A file that cannot be opened gives an empty list, so callers check the number of lines
    // before indexing. Line ends are dropped.
    static std::vector<std::string> lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    // Registered by address in SetUp. TearDown runs before the fixture's members are destroyed, so
    // the pointer is withdrawn in time.
    analytics::RecordingSink sink;
    test_support::TempFolder folder;
    // Must stay declared after the folder: members are initialised in declaration order, and this
    // one reads the folder's path.
    fs::path dir = folder.path();

private:
    std::string savedWritablePath_;
};

TEST_F(AnalyticsTest, EachCallReportsItsKindAndValues) {
    analytics::start("0123456789ABCDEF0123456789ABCDEF", "GooglePlay");
    analytics::setAccount("00C0FFEE");
    analytics::missionBegin("Lv.4");
    analytics::missionCompleted("Lv.4");
    analytics::missionFailed("PLv.4", "STAR:2");
    analytics::itemPurchase("Tip", 1, 0.33);
    analytics::itemUse("Tip", 1);

    struct Expected {
        const char* kind;
        const char* name;
        const char* detail;
        int count;
        double price;
    };
    // Values that a call does not carry are expected as an empty string or zero: itemUse has a
    // count but a price of 0, and missionBegin has only a name.
    const Expected expected[] = {
        {"start", "0123456789ABCDEF0123456789ABCDEF", "GooglePlay", 0, 0},
        {"account", "00C0FFEE", "", 0, 0},
        {"missionBegin", "Lv.4", "", 0, 0},
        {"missionCompleted", "Lv.4", "", 0, 0},
        {"missionFailed", "PLv.4", "STAR:2", 0, 0},
        {"itemPurchase", "Tip", "", 1, 0.33},
        {"itemUse", "Tip", "", 1, 0},
    };
    // Stops the test here on a mismatch, because the loop below indexes the reports by the
    // expected table and would read past the end of a shorter list.
    ASSERT_EQ(sink.reports.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const analytics::Report& r = sink.reports[i];
        EXPECT_EQ(r.kind, expected[i].kind) << i;
        EXPECT_EQ(r.name, expected[i].name) << i;
        EXPECT_EQ(r.detail, expected[i].detail) << i;
        EXPECT_EQ(r.count, expected[i].count) << i;
        EXPECT_DOUBLE_EQ(r.price, expected[i].price) << i;
    }
}

TEST_F(AnalyticsTest, WithoutASinkReportsAreDropped) {
    analytics::setSink(nullptr);
    EXPECT_EQ(analytics::getSink(), nullptr);
    analytics::start("key", "GooglePlay");
    analytics::missionBegin("Lv.1");
    analytics::itemPurchase("Tip", 1, 0.33);
    // The fixture's sink still exists and is merely no longer registered, so its empty list shows
    // that nothing reached it by another way.
    EXPECT_TRUE(sink.reports.empty());
}

TEST_F(AnalyticsTest, DeviceIdIsMadeOnceAndKeptBesideTheGameDataNotInItsStore) {
    engine::SettingsStore::setInstance(std::make_unique<engine::MemorySettingsStore>());
    // The cast holds because the line above installed exactly this type. The raw pointer is good
    // only until the store is replaced at the end of the test.
    auto* store = static_cast<engine::MemorySettingsStore*>(engine::SettingsStore::getInstance());
    engine::FileUtils::getInstance()->setWritablePath(dir.string());
    const std::string id = analytics::getDeviceId();
    EXPECT_EQ(id.size(), 8u);
    // Finding no character outside the set means that the id is made of upper-case hexadecimal
    // digits alone.
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
    EXPECT_NE(id, "00000000");
    EXPECT_EQ(analytics::getDeviceId(), id);
    EXPECT_TRUE(store->values().empty());  // the store holds the game's progress only
    std::ifstream kept(dir / "analytics_device_id");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, id);

    // A new installation (another data directory) gets an id of its own; the
    // first one is read back from its file, also after a damaged file is mended.
    const fs::path other = dir / "other";
    // The new data directory has to exist before an id can be kept in it.
    fs::create_directories(other);
    engine::FileUtils::getInstance()->setWritablePath(other.string());
    const std::string second = analytics::getDeviceId();
    EXPECT_NE(second, id);  // 1 chance in 2^31 of a false failure
    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // garbage is on disk before the next id is asked for.
    std::ofstream(other / "analytics_device_id") << "garbage";
    engine::FileUtils::getInstance()->setWritablePath(dir.string());
    // Back in the first directory the first id must return: the answer follows the current
    // writable path, not the id handed out last.
    EXPECT_EQ(analytics::getDeviceId(), id);
    engine::FileUtils::getInstance()->setWritablePath(other.string());
    EXPECT_NE(analytics::getDeviceId(), second);  // the damaged file was replaced by a fresh id
    // TearDown does not touch the settings store, so the test removes its own.
    engine::SettingsStore::setInstance(nullptr);
}

TEST_F(AnalyticsTest, DeviceIdFileThatIsAPipeDoesNotHangStartUp) {
    const fs::path pipe = dir / "analytics_device_id";
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
    // An ASSERT, because without the pipe the rest would prove nothing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    engine::FileUtils::getInstance()->setWritablePath(dir.string());
    ::alarm(10);  // opening the pipe would block for ever: end the test program instead
    const std::string id = analytics::getDeviceId();
    ::alarm(0);
    EXPECT_EQ(id.size(), 8u);
    // The pipe cannot keep the id, so an equal second answer has to come from memory.
    EXPECT_EQ(analytics::getDeviceId(), id) << "kept for the run";
    // Unlike the damaged regular file of the test above, which is replaced by a fresh id, a pipe
    // must survive as it is.
    EXPECT_TRUE(fs::is_fifo(pipe)) << "left alone";
}

// A link planted at a file's name in the data directory must not lead the
// game to write (or truncate) what it points to, outside that directory.
TEST_F(AnalyticsTest, FilesInTheDataDirectoryAreNeverWrittenThroughALink) {
    // The target and the data directory are neighbours in the temporary folder: the link leads out
    // of the data directory but stays inside what the test owns.
    const fs::path outside = dir / "outside" / "precious.txt";
    fs::create_directories(outside.parent_path());
    const fs::path data = dir / "data";
    fs::create_directories(data);
    engine::FileUtils::getInstance()->setWritablePath(data.string());
    std::vector<std::string> warnings;
    // The callback holds a reference to the local list, which is why TearDown must clear the log
    // sink even when an ASSERT ends the test early.
    engine::setLogSink([&](engine::LogPriority priority, const std::string&, const std::string& line) {
        if (priority >= engine::LogPriority::Warn) warnings.push_back(line);
    });
    for (const char* name : {"analytics_device_id", "analytics.jsonl"}) {
        SCOPED_TRACE(name);
        // Written anew in each pass, so that both names start from the same contents.
        std::ofstream(outside) << "someone's notes\n";
        fs::create_symlink(outside, data / name);
        warnings.clear();
        // The two names fail differently: a device id is still made and held in memory, while the
        // log file is refused and the sink already registered stays in place.
        if (std::string(name) == "analytics_device_id") {
            const std::string id = analytics::getDeviceId();
            EXPECT_EQ(id.size(), 8u);
            EXPECT_EQ(analytics::getDeviceId(), id) << "kept for the run";
        } else {
            ::setenv("NOLVA_ANALYTICS_LOG", name, 1);
            EXPECT_FALSE(analytics::installFromEnvironment());
            EXPECT_EQ(analytics::getSink(), &sink);
        }
        // Following the link would have truncated this file or added a line to it; either changes
        // the list.
        EXPECT_EQ(lines(outside), std::vector<std::string>{"someone's notes"});
        EXPECT_TRUE(fs::is_symlink(data / name)) << "left alone";
        // Exactly one warning in each pass, although the device id is asked for twice in the
        // first. The ASSERT also guards the index below.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("symbolic link"), std::string::npos) << warnings[0];
    }
}

TEST_F(AnalyticsTest, JsonLinesSinkWritesOneValidEscapedObjectPerReport) {
    const fs::path file = dir / "analytics.jsonl";
    {
        std::unique_ptr<analytics::Sink> json = analytics::openJsonLinesSink(file.string());
        ASSERT_NE(json, nullptr);
        analytics::setSink(json.get());
        analytics::missionFailed("PLv.7", "STAR:1");
        analytics::itemPurchase("Tip", 1, 0.33);
        // Quotes, backslash, every kind of control character, UTF-8 beyond the BMP.
        analytics::setAccount(std::string("a\"b\\c\nd\re\tf\bg\fh\x01i\x1f j/k \xF0\x9F\x98\x80 \xC3\xA9"));
        analytics::setSink(nullptr);
    }
    const std::vector<std::string> written = lines(file);
    ASSERT_EQ(written.size(), 3u);

    // The members in this order, the price in its shortest form that reads back exactly.
    EXPECT_EQ(written[0], R"({"kind":"missionFailed","name":"PLv.7","detail":"STAR:1","count":0,"price":0})");
    EXPECT_EQ(written[1], R"({"kind":"itemPurchase","name":"Tip","detail":"","count":1,"price":0.33})");

    auto account = flatObject(written[2]);
    ASSERT_TRUE(account) << written[2];
    EXPECT_EQ((*account)["name"], std::string("a\"b\\c\nd\re\tf\bg\fh\x01i\x1f j/k \xF0\x9F\x98\x80 \xC3\xA9"));
}

TEST_F(AnalyticsTest, JsonLinesSinkAppendsAndWritesNullForNonFinitePrices) {
    const fs::path file = dir / "analytics.jsonl";
    for (double price : {1.5, std::numeric_limits<double>::infinity()}) {
        std::unique_ptr<analytics::Sink> json = analytics::openJsonLinesSink(file.string());
        ASSERT_NE(json, nullptr);
        json->report({"itemPurchase", "Tip", "", 2, price});
    }
    const std::vector<std::string> written = lines(file);
    ASSERT_EQ(written.size(), 2u);  // the second opening kept the first line
    auto first = flatObject(written[0]);
    auto second = flatObject(written[1]);
    ASSERT_TRUE(first && second) << written[0] << "\n" << written[1];
    EXPECT_EQ((*first)["price"], 1.5);
    EXPECT_TRUE((*second)["price"].is_null()) << written[1];
}

TEST_F(AnalyticsTest, JsonLinesSinkOnAnUnusablePathIsNull) {
    // The parent folder does not exist, and opening the sink is not expected to create it.
    EXPECT_EQ(analytics::openJsonLinesSink((dir / "missing" / "analytics.jsonl").string()), nullptr);
}

TEST_F(AnalyticsTest, EnvironmentInstallsTheFileSinkInTheDataDirectory) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dir.string());

    EXPECT_FALSE(analytics::installFromEnvironment());  // not asked for
    EXPECT_EQ(analytics::getSink(), &sink);

    ::setenv("NOLVA_ANALYTICS_LOG", "analytics.jsonl", 1);
    ASSERT_TRUE(analytics::installFromEnvironment());
    analytics::missionBegin("Lv.1");
    analytics::missionBegin("PLv.1");
    EXPECT_TRUE(sink.reports.empty());
    const std::vector<std::string> written = lines(dir / "analytics.jsonl");
    ASSERT_EQ(written.size(), 2u);
    auto second = flatObject(written[1]);
    ASSERT_TRUE(second) << written[1];
    EXPECT_EQ((*second)["name"], "PLv.1");

    // An absolute name is used as it stands.
    const fs::path elsewhere = dir / "other.jsonl";
    ::setenv("NOLVA_ANALYTICS_LOG", elsewhere.c_str(), 1);
    ASSERT_TRUE(analytics::installFromEnvironment());
    analytics::missionCompleted("Lv.1");
    EXPECT_EQ(lines(elsewhere).size(), 1u);
    EXPECT_EQ(lines(dir / "analytics.jsonl").size(), 2u);
}

TEST(BuildSettings, TheAnalyticsKeyHasItsForm) {
    const std::string key = analyticsAppKey();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos) << key;
}

}  // namespace
