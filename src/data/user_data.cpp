/*
 * Joins saved progress, sound switches and level tables behind one object, and keeps a record for
 * each map spot. Construction clamps the saved numbers, loads the mirrors, parses the catalogue
 * and then builds the spot records from the saved progress. Those records are copies: new stars or
 * a raised unlock mark reach them only when fillMenuItem runs again, through updateMapLevelMenu, a
 * progress code or a late settings file. The star totals are summed from the records, but the
 * unlock mark that bounds them is read from the store.
 */
#include "data/user_data.h"

#include <algorithm>
#include <map>

#include "data/level_catalogue.h"
#include "data/saved_numbers.h"
#include "data/spot_table.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "level_rules/level_text.h"

namespace {

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

}  // namespace

UserData* UserData::instance = nullptr;

UserData* UserData::getInstance() {
    // The constructor sets the pointer itself as its first step, so a call made while it runs gets
    // the object under construction and does not start a second one.
    if (!instance) instance = new UserData();
    return instance;
}

void UserData::resetInstance() {
    delete instance;
    // Both getInstance and the listener on the store test this pointer, so it must not keep the
    // address of the deleted object.
    instance = nullptr;
}

UserData::UserData() {
    // Set before anything is read: a settings file read late during construction is merged here too.
    instance = this;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // The lambda captures nothing and goes through the static pointer, so it stays valid when the
    // instance is destroyed and made again.
    store->setFileOpenedListener([](engine::SettingsStore& s, engine::MemorySettingsStore& file) {
        if (instance) instance->mergeLateFile(s, file);
    });
    // This may flush, and so may already bring in a late file; the loads come after it and read
    // the merged values.
    clampSavedNumbers(*store);
    progress.load();
    sound.load();
    star = 0;
    diamondShow = false;
    level = 0;
    initMapData();
    initLevelMap();
}

// A store locked at start is read at last: the session's progress and the
// file's are merged, and every copy of a saved value is read again (the map
// reads the spot table when it is next shown).
void UserData::mergeLateFile(engine::SettingsStore& store, engine::MemorySettingsStore& file) {
    ENGINE_LOGI("UserData", "the settings file could be read at last; this session's progress is merged into it");
    progress.mergeFile(store, file);
    sound.mergeFile(store, file);
    // A store being closed at exit is no longer the one the game reads.
    if (&store != engine::SettingsStore::getInstance()) return;
    // Has to follow the merge, which changes the store but leaves the mirrors at the session's
    // values.
    progress.load();
    // Remembered before the reload so that the tune is started or stopped only when the merge
    // changed the switch.
    const bool musicWasOn = sound.musicOn();
    sound.load();
    if (sound.musicOn() != musicWasOn) playBgMusic(1);
    for (auto& [spot, item] : levelMenuMap) fillMenuItem(item, spot);
}

// --- progress that travels -----------------------------------------------------

ProgressSnapshot UserData::getProgressSnapshot() { return readProgressSnapshot(*engine::SettingsStore::getInstance()); }

ProgressBringing UserData::planProgressBringing(const ProgressSnapshot& code) {
    return planBringing(getProgressSnapshot(), progress.prize(), code, kAnswerPriceGems);
}

ProgressBringing UserData::bringProgress(const ProgressSnapshot& code) {
    // The plan is made afresh from what is held now, not taken from an earlier
    // planProgressBringing call, since progress may have changed in between.
    const ProgressBringing plan = planProgressBringing(code);
    // A code that adds nothing ends here, with no write and no flush; the caller still gets the
    // plan.
    if (plan.changesNothing(getProgressSnapshot())) return plan;
    ENGINE_LOGI("UserData", "a progress code brings %d levels, %d stars and %zu answers", plan.newLevels, plan.newStars,
                plan.answersBought.size());
    progress.bring(plan, kAnswerPriceGems);
    // All records are filled again, not just those of the spots that gained stars, because a
    // raised unlock mark also changes the kind and path line of other spots.
    for (auto& [spot, item] : levelMenuMap) fillMenuItem(item, spot);
    return plan;
}

// --- current spot and stars ---------------------------------------------------

int UserData::getLevel() {
    if (level < 1) level = 1;
    return level;
}

void UserData::setLevel(int spot) { level = spot; }

int UserData::getStar() const { return star; }

void UserData::setStar(int stars) { star = stars; }

int UserData::getLevelStar(int spot) { return progress.levelStar(spot); }

// Saves the stars given to the last setStar, so that call has to come first. The flag is
// overwritten each time: a replay that wins no gem sets it back to false. The spot's record keeps
// its old stars until updateMapLevelMenu is called.
void UserData::setLevelStar(int spot) { diamondShow = progress.saveLevelStar(spot, star); }

// --- unlock mark and totals ---------------------------------------------------

int UserData::getLastUnlockLevel() { return std::min(progress.lastLevel(), totalLevel); }

// The current mark is passed capped at the number of spots, so winning the last spot still counts
// as a rise: 121 is above 120 and is saved, although getLastUnlockLevel goes on returning 120.
void UserData::setLastUnlockLevel(int spot) { progress.raiseLastLevel(spot, getLastUnlockLevel()); }

int UserData::getTotalLevel() const { return totalLevel; }

int UserData::getTotalStar() {
    const int last = getLastUnlockLevel();
    int total = 0;
    // The map is ordered by spot number, so the walk can end at the first spot past the mark.
    // Gates on the way add nothing, as their stars are held to 0.
    for (auto it = levelMenuMap.begin(); it != levelMenuMap.end() && it->first <= last; ++it) {
        if (it->first >= 1) total += it->second.star;
    }
    return total;
}

int UserData::getStars() { return getTotalStar(); }

int UserData::getTotalDiamond() {
    const int last = getLastUnlockLevel();
    int count = 0;
    for (auto it = levelMenuMap.begin(); it != levelMenuMap.end() && it->first <= last; ++it) {
        // Counts spots with 3 stars, which is not the number of gems held: buying an answer lowers
        // the gem count and leaves the stars alone.
        if (it->first >= 1 && it->second.star == 3) ++count;
    }
    return count;
}

// --- gems, answers, gates, score ---------------------------------------------------

int UserData::getPrize() const { return progress.prize(); }

bool UserData::getTipsByLevel(int /*spot*/) { return progress.answerBought(getLevel()); }

void UserData::setTipsCost(int price) { progress.buyAnswer(getLevel(), price); }

int UserData::getCostStar() const { return progress.costStar(); }

void UserData::setCostStar(int delta) { progress.addCostStar(delta); }

bool UserData::getDiamondShow() const { return diamondShow; }

void UserData::setDiamondShow(bool show) { diamondShow = show; }

int UserData::getBestScore() const { return progress.bestScore(); }

void UserData::setBestScore(int score) { progress.keepBestScore(score); }

// --- numbering -------------------------------------------------------------------------

int UserData::getLockLevelNum() const { return kGateSpacing; }

bool UserData::isSpecialLevel(int spot) const { return isGateSpot(spot); }

int UserData::getTrueLevel(int spot) const { return trueLevelOfSpot(spot); }

// --- sound and music ---------------------------------------------------------------------

bool UserData::getSound() const { return sound.soundOn(); }

void UserData::setSound(bool on) { sound.setSound(on); }

bool UserData::getMusic() const { return sound.musicOn(); }

void UserData::setMusic(bool on) {
    sound.setMusic(on);
    // Comes after the switch is set, because playBackground reads it to decide between stopping
    // and starting the tune.
    playBgMusic(1);
}

void UserData::playBgMusic(int mode) { sound.playBackground(mode); }

void UserData::playBtnEffect() {
    // Buttons make no sound of their own; the switch is read all the same.
    (void)getSound();
}

void UserData::playEffect(const std::string& file) { sound.playEffect(file); }

// --- level text ------------------------------------------------------------------------------

void UserData::initMapByStr(int lv, const std::string& text) { tables.readDefinition(lv, text, winSize()); }

void UserData::initTipByStr(int lv, const std::string& text) { tables.readAnswer(lv, text, winSize()); }

engine::Vec2 UserData::convertStrToPoint(const std::string& text, bool toScreen) {
    const engine::Vec2 p = readLevelElement(text);
    return toScreen ? levelToScreen(p, winSize()) : p;
}

void UserData::initBallLightMap(int lv, const engine::Vec2& p) { tables.addStar(lv, p); }

void UserData::initBallMoveMap(int lv, int index, const engine::Vec2& p) { tables.addRing(lv, index, p); }

void UserData::initBallStar(int lv, const engine::Vec2& p) { tables.addHiddenStar(lv, p); }

void UserData::initBallLine(int lv, const engine::Vec2& pair) { tables.addLink(lv, pair); }

void UserData::initBallMoveTip(int lv, int index, const engine::Vec2& p) { tables.addAnswerRing(lv, index, p); }

std::vector<engine::Vec2> UserData::getBallLightByLevel(int lv) const { return tables.stars(lv); }

std::vector<SBallMove> UserData::getBallMoveByLevel(int lv) const { return tables.rings(lv); }

std::vector<engine::Vec2> UserData::getBallStarByLevel(int lv) const { return tables.hiddenStars(lv); }

std::vector<SBallMove> UserData::getBallMoveTipByLevel(int lv) const { return tables.answerRings(lv); }

void UserData::initMapData() {
    std::map<int, std::string> definitions;
    std::map<int, std::string> answers;
    const auto& defs = levelDefinitionStrings();
    const auto& tips = levelAnswerStrings();
    for (int i = 0; i < kCatalogueLevels; ++i) {
        definitions[i] = defs[i];
        answers[i] = tips[i];
    }
    // Answers first: recording a link also writes to the level's answer rings.
    for (int i = 0; i < static_cast<int>(answers.size()); ++i) initTipByStr(i + 1, answers[i]);
    // The lists count from 0 and true levels from 1, so entry 0 fills level 1 and entry 109 fills
    // level 110.
    for (int i = 0; i < static_cast<int>(definitions.size()); ++i) initMapByStr(i + 1, definitions[i]);
}

// --- map spot table -----------------------------------------------------------------------------

void UserData::initLevelMap() {
    const std::vector<engine::Vec2> positions = spotPositions(winSize().width);
    // Set before the loop because filling a record reads it: getLastUnlockLevel caps the mark at
    // this number, and while it is 0 every spot would be worked out for a mark of 0.
    totalLevel = static_cast<int>(positions.size());
    for (int i = 0; i < totalLevel; ++i) initLevelMenu(i + 1, positions[i]);
}

void UserData::initLevelMenu(int spot, const engine::Vec2& position) {
    SMenuItem item;
    item.position = position;
    fillMenuItem(item, spot);
    levelMenuMap[spot] = item;
}

// Everything of a spot's record but its place, from the saved progress now.
void UserData::fillMenuItem(SMenuItem& item, int spot) {
    item.itemID = getItemIDByLevel(spot);
    item.level = spot;
    item.lineType = getLevelLineType(spot);
    item.star = getLevelStar(spot);
    item.starState = getLevelStarState(spot);
    item.needStar = getLevelNeedStar(spot);
}

std::map<int, SMenuItem>& UserData::getLevelMenuMap() { return levelMenuMap; }

SMenuItem UserData::getLevelMenuItemByLevel(int spot) const {
    // Looked up with find because operator[] would add an empty record for an unknown number,
    // which would then be part of every walk over the table.
    const auto it = levelMenuMap.find(spot);
    return it == levelMenuMap.end() ? SMenuItem() : it->second;
}

void UserData::updateMapLevelMenu(int spot) {
    const auto it = levelMenuMap.find(spot);
    if (it != levelMenuMap.end()) fillMenuItem(it->second, spot);
}

int UserData::getItemIDByLevel(int spot) {
    const int last = getLastUnlockLevel();
    // Saved stars count only below the mark. With the mark at 14, spot 13 passes its saved stars,
    // while 14 and 15 pass 0 whatever the store holds for them.
    return spotKind(spot, last, spot < last ? getLevelStar(spot) : 0, totalLevel);
}

int UserData::getLevelLineType(int spot) {
    // No spot comes before the first one, so its line kind is fixed and does not depend on the
    // progress.
    if (spot == 1) return 0;
    const int last = getLastUnlockLevel();
    return spotLineType(spot, last, spot < last ? getLevelStar(spot) : 0);
}

bool UserData::getLevelStarState(int spot) {
    // A gate below the mark has been opened but not played, so it is ruled out before the mark is
    // looked at.
    if (isSpecialLevel(spot)) return false;
    return spotShowsStars(spot, getLastUnlockLevel());
}

int UserData::getLevelNeedStar(int spot) const { return gateNeedStar(spot); }
