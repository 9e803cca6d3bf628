// UserData: the one process-wide object holding the level tables, the map's
// spot table, the player's saved progress and the sound switches. It is the
// one door the screens use; the parts behind it live in their own files:
// level_tables (with the level text parser, level_text), spot_table,
// progress_store and sound_switches.
//
// Two numberings meet here: a spot number (1 to 120, gates included) names a
// place on the map; a true level (1 to 110) names a level of the catalogue.
// Progress is kept by spot number, level data by true level.
//
// Made on the first getInstance() call, after the window exists (parsing
// converts level coordinates with the window size). Saved numbers out of
// their domains are clamped then (saved_numbers.h). A settings file that
// was locked at start and is read late is merged with the session's progress
// (progress_merge.h) and every copy held here is read again. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/menu_item.h"
#include "data/progress_store.h"
#include "data/sound_switches.h"
#include "engine/math.h"
#include "level_rules/ball_move.h"
#include "level_rules/level_tables.h"

namespace engine {
class SettingsStore;
class MemorySettingsStore;
}  // namespace engine

class UserData {
public:
    /// The one instance; made (catalogue parsed, spot table built) on first call.
    static UserData* getInstance();
    /// Tests only: destroys the instance so the next getInstance() starts on the current store.
    static void resetInstance();

    // --- current spot and stars of the play ----------------------------------
    /// Current spot; a value below 1 is first replaced by 1.
    int getLevel();
    /// Sets the current spot.
    void setLevel(int spot);
    /// Stars earned in the level just played, 0 to 3.
    int getStar() const;
    /// Sets the stars earned in the level being played, 0 to 3.
    void setStar(int stars);
    /// Saved best stars of a spot ("levelStar%d"), 0 to 3.
    int getLevelStar(int spot);
    /// Saves the stars just earned on a spot if they beat the saved ones; a first 3 gives one gem.
    void setLevelStar(int spot);

    // --- unlock mark and totals ---------------------------------------------------
    /// Highest unlocked spot, 1 to 120 ("LastLevel", repaired to 1 when below 1).
    int getLastUnlockLevel();
    /// Raises the unlock mark to `spot`; it never goes down.
    void setLastUnlockLevel(int spot);
    /// Number of spots on the map, 120.
    int getTotalLevel() const;
    /// Stars of the spot table's entries 1 to the unlock mark.
    int getTotalStar();
    /// Same as getTotalStar().
    int getStars();
    /// Spots up to the unlock mark holding 3 stars.
    int getTotalDiamond();

    // --- gems, answers, gates, score ------------------------------------------------
    /// Gems held ("Prize").
    int getPrize() const;
    /// Whether the answer of the current spot has been bought; the argument is not consulted.
    bool getTipsByLevel(int spot);
    /// Buys the answer of the current spot for `price` gems (a second purchase costs nothing).
    void setTipsCost(int price);
    /// Stars needed by the gate opened last ("CostStar").
    int getCostStar() const;
    /// Adds `delta` stars to the gate cost and saves it.
    void setCostStar(int delta);
    /// Whether the last setLevelStar awarded a gem.
    bool getDiamondShow() const;
    /// Sets the gem-awarded flag.
    void setDiamondShow(bool show);
    /// Best score ("BestScore").
    int getBestScore() const;
    /// Keeps the larger of the saved and the given score.
    void setBestScore(int score);

    // --- progress that travels ---------------------------------------------------------
    /// The progress a progress code carries, as the store holds it now.
    ProgressSnapshot getProgressSnapshot();
    /// What bringing `code` in would give, from what is held now (nothing is written).
    ProgressBringing planProgressBringing(const ProgressSnapshot& code);
    /// Brings `code` in (planProgressBringing's merge), then reads every copy held here again; returns the plan.
    ProgressBringing bringProgress(const ProgressSnapshot& code);

    // --- numbering ----------------------------------------------------------------------
    /// Spacing of gate spots: 11.
    int getLockLevelNum() const;
    /// Whether the spot is a gate spot (11, 22, ..., 110).
    bool isSpecialLevel(int spot) const;
    /// The catalogue level placed on a spot (gates and spots up to 11 map to themselves).
    int getTrueLevel(int spot) const;

    // --- sound and music ------------------------------------------------------------------
    /// True while sound effects are on.
    bool getSound() const;
    /// Switches sound effects on or off and saves the switch ("Sound" holds the off state).
    void setSound(bool on);
    /// True while music is on.
    bool getMusic() const;
    /// Switches music on or off, saves it ("Music" holds the off state) and starts or stops the tune.
    void setMusic(bool on);
    /// Stops the tune while music is off; otherwise mode 1 starts "background.mp3", looping.
    void playBgMusic(int mode);
    /// Called first by button handlers; plays nothing.
    void playBtnEffect();
    /// Plays a sound effect once (no loop, pitch 1, pan 0, gain 1), only while sound is on.
    void playEffect(const std::string& file);

    // --- level text parsing ---------------------------------------------------------------------
    /// Parses a definition string (stars#rings#hidden stars#links) into the tables of a true level.
    void initMapByStr(int level, const std::string& text);
    /// Parses the ring group of an answer string into the answer rings of a true level.
    void initTipByStr(int level, const std::string& text);
    /// Reads one "(x,y)" element; with `toScreen` converts level units to design units.
    engine::Vec2 convertStrToPoint(const std::string& text, bool toScreen);
    /// Appends a star (design units) to a level.
    void initBallLightMap(int level, const engine::Vec2& p);
    /// Appends a ring with id 1000 + index at p (design units) to a level.
    void initBallMoveMap(int level, int index, const engine::Vec2& p);
    /// Appends a hidden star (design units) to a level.
    void initBallStar(int level, const engine::Vec2& p);
    /// Records a link; pair.x and pair.y hold the two ring indices. A first index with no ring is ignored.
    void initBallLine(int level, const engine::Vec2& pair);
    /// Appends an answer ring with id 1000 + index at p (design units) to a level.
    void initBallMoveTip(int level, int index, const engine::Vec2& p);

    /// Copy of a true level's stars (design units); empty for an unknown level.
    std::vector<engine::Vec2> getBallLightByLevel(int level) const;
    /// Copy of a true level's rings at their start positions; empty for an unknown level.
    std::vector<SBallMove> getBallMoveByLevel(int level) const;
    /// Copy of a true level's hidden stars (design units); empty for an unknown level.
    std::vector<engine::Vec2> getBallStarByLevel(int level) const;
    /// Copy of a true level's rings at their answer positions; empty for an unknown level.
    std::vector<SBallMove> getBallMoveTipByLevel(int level) const;

    /// Parses the built-in catalogue: all answers first, then all definitions.
    void initMapData();

    // --- map spot table ----------------------------------------------------------------------------
    /// Builds the 120 spots of the map from the layout and the saved progress.
    void initLevelMap();
    /// Builds the record of one spot at `position` (design units) and stores it.
    void initLevelMenu(int spot, const engine::Vec2& position);
    /// The spot table by spot number.
    std::map<int, SMenuItem>& getLevelMenuMap();
    /// Copy of a spot's record; a default record for a number with no spot.
    SMenuItem getLevelMenuItemByLevel(int spot) const;
    /// Refreshes a spot's record from the saved progress (position kept); no-op for a number with no spot.
    void updateMapLevelMenu(int spot);
    /// Kind of a spot now, 1 to 7.
    int getItemIDByLevel(int spot);
    /// Path line kind of a spot now, 0 to 3.
    int getLevelLineType(int spot);
    /// Whether a spot shows its stars now (a finished level).
    bool getLevelStarState(int spot);
    /// Stars a gate spot asks for; 0 for other spots.
    int getLevelNeedStar(int spot) const;

private:
    UserData();
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    static UserData* instance;

    void fillMenuItem(SMenuItem& item, int spot);
    void mergeLateFile(engine::SettingsStore& store, engine::MemorySettingsStore& file);

    ProgressStore progress;
    SoundSwitches sound;
    LevelTables tables;
    std::map<int, SMenuItem> levelMenuMap;
    int level = 0;
    int star = 0;
    int totalLevel = 0;
    bool diamondShow = false;
};
