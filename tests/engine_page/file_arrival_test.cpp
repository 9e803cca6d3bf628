// Files that arrive while the game runs: the lookup tells a file on its way
// from a missing one, work waits for its stage (and holds the player's input
// when the player waits for it), and a game's stage table is resolved
// against the files it ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_arrival.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "headless_runner.h"
#include "stage_files.h"
#include "staged_arrival.h"
#include "support/temp_folder.h"

using namespace engine;

namespace {

// Makes the parent folders first, because an ofstream makes none and would write nothing. The
// stream closes at the end of its statement, so the bytes can be read back on return.
void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads from the game's real assets, not the test's folder. A file that cannot be opened gives an
// empty string.
std::string shippedBytes(const std::string& relative) {
    std::ifstream in(std::string(SKY_ASSET_ROOT) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A headless engine whose resource root is a fresh temporary folder, so each test decides which
// files are there, and whose log lines are kept to be counted.
class ArrivalTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<HeadlessRunner>();
        runner->initEngineOnly();
        ASSERT_NE(dir, "");
        files = FileUtils::getInstance();
        files->setDefaultResourceRoots({dir});
        // Lets the bare name "late.png" lead to gfx/late.png under the root.
        files->addSearchPath("gfx");
        setLogSink([this](LogPriority, const std::string&, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // A StagedArrival installed by a test is a local and already gone here, so the pointer is
        // dropped before the runner is torn down. The log sink, which holds this fixture, is
        // cleared for the same reason.
        FileArrival::setInstance(nullptr);
        setLogSink({});
        runner.reset();
    }
    // Counts lines, not occurrences: a line with the text twice counts once.
    int logLinesMentioning(const std::string& text) const {
        int n = 0;
        for (const auto& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }

    std::unique_ptr<HeadlessRunner> runner;
    test_support::TempFolder folder;
    // Must stay below folder, since members are initialised in the order they are declared.
    std::string dir = folder.path();
    FileUtils* files = nullptr;
    std::vector<std::string> logLines;
};

TEST_F(ArrivalTest, AFileOnItsWayIsNeitherFoundNorMissingAndIsFoundOnceThere) {
    const std::string late = dir + "/gfx/late.png";
    // A stage is its name, the full paths of its files, and whether it is there from the start.
    // arrived() later takes its index in this list.
    StagedArrival arrival({{"first", {}, true}, {"later", {late}, false}});
    FileArrival::setInstance(&arrival);
    TextureCache* textures = Director::getInstance()->getTextureCache();

    EXPECT_EQ(files->fullPathForFilename("late.png"), "");
    EXPECT_FALSE(files->isFileExist("late.png"));
    std::string bytes;
    EXPECT_FALSE(files->getContents("late.png", bytes));
    EXPECT_TRUE(textures->addImage("late.png")->isPlaceholder());
    EXPECT_EQ(logLinesMentioning("late.png"), 0) << "nothing is reported for a file on its way";

    // It arrives: the same names now lead to it, and the texture is the image.
    writeFile(late, shippedBytes("gfx/particleX.png"));
    // Called after the file is written, as from here on a lookup expects to find it.
    arrival.arrived(1);
    EXPECT_EQ(files->fullPathForFilename("late.png"), late);
    // The same name again: had the earlier placeholder been cached, it would come back here.
    Texture2D* texture = textures->addImage("late.png");
    EXPECT_FALSE(texture->isPlaceholder());
    // The width of the shipped particleX.png, whose bytes were written under this name.
    EXPECT_EQ(texture->getPixelsWide(), 40);

    // A file nobody sends is missing, as ever: reported once.
    EXPECT_EQ(files->fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(files->fullPathForFilename("ghost.png"), "");
    EXPECT_EQ(logLinesMentioning("ghost.png"), 1);
}

TEST_F(ArrivalTest, WorkWaitsForItsStageAndEveryStageBeforeItInTheOrderAsked) {
    StagedArrival arrival({{"a", {}, true}, {"b", {}, false}, {"c", {}, false}});
    std::vector<std::string> ran;
    // Stage a is there, so the work runs inside this call; the null owner ties it to no node.
    arrival.whenThere("a", nullptr, [&] { ran.push_back("a at once"); });
    arrival.whenThere("c", nullptr, [&] { ran.push_back("c"); });
    arrival.whenThere("b", nullptr, [&] {
        ran.push_back("b");
        arrival.whenThere("b", nullptr, [&] { ran.push_back("b again, at once"); });
    });
    arrival.whenThere("b", nullptr, [&] { ran.push_back("b second"); });
    EXPECT_EQ(ran, std::vector<std::string>{"a at once"});

    arrival.arrived(2);  // c came before b: nothing is complete yet
    arrival.runArrived();
    EXPECT_EQ(ran.size(), 1u);
    arrival.arrived(1);
    EXPECT_EQ(ran.size(), 1u) << "work runs when the shell says, not inside arrived()";
    arrival.runArrived();
    // c was asked for first, so it runs first once b completes both stages. The nested request
    // finds b there and runs inside b's work, ahead of "b second".
    EXPECT_EQ(ran, (std::vector<std::string>{"a at once", "c", "b", "b again, at once", "b second"}));
    arrival.runArrived();
    EXPECT_EQ(ran.size(), 5u) << "each runs once";
}

TEST_F(ArrivalTest, AnOwnerIsKeptAliveAndItsWorkDroppedOnceItHasLeftTheRunningScene) {
    StagedArrival arrival({{"a", {}, true}, {"b", {}, false}});
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    runner->step(1);
    Node* stays = Node::create();
    Node* leaves = Node::create();
    scene->addChild(stays);
    scene->addChild(leaves);
    int ran = 0, dropped = 0;
    arrival.whenThere("b", stays, [&] { ++ran; });
    // The counter goes up only if the work runs, so it must stay 0.
    arrival.whenThere("b", leaves, [&] { ++dropped; });
    scene->removeChild(leaves);
    runner->step(2);  // the autorelease pool drains: only the waiting work holds it
    EXPECT_EQ(leaves->getReferenceCount(), 1u);
    EXPECT_FALSE(leaves->isRunning());
    // The waiting work holds the last reference to leaves, which may be freed once that work is
    // dropped; the checks after this read only the counters.
    arrival.arrived(1);
    arrival.runArrived();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dropped, 0);
}

TEST_F(ArrivalTest, AHoldLastsUntilEveryHeldChangeHasItsFiles) {
    StagedArrival arrival({{"a", {}, true}, {"b", {}, false}, {"c", {}, false}});
    std::vector<std::string> told;
    // Told the stage's name when a hold begins and an empty string when the last one ends.
    arrival.onHold = [&](const std::string& stage) { told.push_back(stage); };
    int built = 0;
    arrival.holdUntilThere("a", [&] { ++built; });
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(arrival.isHolding()) << "files there: no hold";
    EXPECT_TRUE(told.empty());

    arrival.holdUntilThere("b", [&] { ++built; });
    arrival.holdUntilThere("c", [&] { ++built; });
    EXPECT_TRUE(arrival.isHolding());
    arrival.arrived(1);
    arrival.runArrived();
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(arrival.isHolding()) << "the change that needs c still waits";
    arrival.arrived(2);
    arrival.runArrived();
    EXPECT_EQ(built, 3);
    EXPECT_FALSE(arrival.isHolding());
    // Stage a adds nothing, b and c add one entry each, and the single "" comes after c. The
    // arrival of b alone sends none, since c still holds.
    EXPECT_EQ(told, (std::vector<std::string>{"b", "c", ""}));
}

TEST_F(ArrivalTest, AStageNobodyNamedCountsAsThereAndIsReportedOnce) {
    StagedArrival arrival({{"a", {}, true}, {"b", {}, false}});
    int ran = 0;
    // An unknown stage would never arrive, so waiting for it would hold the input for good. Both
    // calls run their work at once and together log one line.
    arrival.holdUntilThere("mpa", [&] { ++ran; });
    arrival.whenThere("mpa", nullptr, [&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(arrival.isHolding());
    EXPECT_EQ(logLinesMentioning("\"mpa\""), 1);
}

TEST_F(ArrivalTest, TheBuiltInInstanceHasEveryFileThere) {
    // Relies on TearDown resetting the instance, so that no other test's StagedArrival is left in
    // place.
    FileArrival* all = FileArrival::getInstance();
    EXPECT_FALSE(all->isComing(dir + "/gfx/anything.png"));
    int ran = 0;
    all->whenThere("any", nullptr, [&] { ++ran; });
    all->holdUntilThere("any", [&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

TEST_F(ArrivalTest, StagesTakeTheFilesTheyNameThenThoseTheirPatternsMatch) {
    std::string manifest = "# only what is listed ships\n";
    // Of these files only gfx/aliases.txt is written to disk, so the stages are resolved from the
    // manifest's list and not from what the folder holds.
    for (const char* file : {"gfx/aliases.txt", "gfx/home.png", "gfx/map_a.png", "gfx/map_b.png", "gfx/Round.ttf",
                             "gfx/note.txt", "sfx/tune.mp3", "sfx/aliases.txt"})
        manifest += "1 " + std::string(64, '0') + " " + file + "\n";
    writeFile(dir + "/manifest.txt", manifest);
    // Lets the first stage ask for Fancy.otf and receive gfx/Round.ttf.
    writeFile(dir + "/gfx/aliases.txt", "Fancy.otf = Round.ttf\n");
    // On disk but not in the manifest, so "*" must not pick it up and it needs no stage.
    writeFile(dir + "/gfx/drawing.svg", "not shipped");
    const std::vector<AssetStage> stages = {
        {"first", {"home.png", "Fancy.otf"}},
        {"map", {"map_*.png", "map_b.png"}},
        {"rest", {"*"}},
        {"music", {"tune.mp3"}},  // named exactly: not the earlier "*"'s
    };
    std::string error;
    const std::vector<StageFiles> got = stageFiles(stages, dir, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].name, "first");
    // The manifest and both alias files join the first stage although it names none of them. The
    // order is by byte, which puts "Round.ttf" before "aliases.txt".
    EXPECT_EQ(got[0].files, (std::vector<std::string>{"gfx/Round.ttf", "gfx/aliases.txt", "gfx/home.png",
                                                      "manifest.txt", "sfx/aliases.txt"}));
    // map_b.png is both matched by the pattern and named, yet is listed once.
    EXPECT_EQ(got[1].files, (std::vector<std::string>{"gfx/map_a.png", "gfx/map_b.png"}));
    // "*" gets what is left after the exact names of all stages and the patterns of earlier ones,
    // here a single file.
    EXPECT_EQ(got[2].files, (std::vector<std::string>{"gfx/note.txt"}));
    EXPECT_EQ(got[3].files, (std::vector<std::string>{"sfx/tune.mp3"}));

    // In the third case no pattern matches the alias files either, but they go to the first stage
    // anyway, so the complaint is about note.txt.
    struct Case {
        std::vector<AssetStage> stages;
        const char* error;
    } bad[] = {
        {{{"first", {"home.png", "hom.png", "*"}}}, "stage \"first\" names \"hom.png\", which is not among"},
        {{{"first", {"*"}}, {"map", {"mpa_*.png"}}}, "stage \"map\" has the pattern \"mpa_*.png\", which matches no"},
        {{{"first", {"*.png", "*.ttf", "*.mp3"}}}, "\"gfx/note.txt\" belongs to no stage"},
        {{}, "no stages"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.error);
        EXPECT_TRUE(stageFiles(c.stages, dir, error).empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The stages that worked above fail in a folder without a manifest, with an empty result and
    // the reason in error.
    EXPECT_TRUE(stageFiles(stages, dir + "/nowhere", error).empty());
    EXPECT_NE(error.find("no asset manifest"), std::string::npos) << error;
}

}  // namespace
