#include "data/user_data.h"

#include "data/format_int.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "data/level_catalogue.h"
#include "data/map_layout.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/settings.h"

namespace {

constexpr const char* kBestScoreKey = "BestScore";
constexpr const char* kSoundKey = "Sound";
constexpr const char* kMusicKey = "Music";
constexpr const char* kPrizeKey = "Prize";
constexpr const char* kCostStarKey = "CostStar";
constexpr const char* kLastLevelKey = "LastLevel";
constexpr const char* kBackgroundMusic = "background.mp3";

engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

std::string levelStarKey(int spot) { return formatInt("levelStar%d", spot); }

std::string gemsTipKey(int spot) { return formatInt("GemsTip%d", spot); }

}  // namespace

UserData* UserData::instance = nullptr;

UserData* UserData::getInstance() {
    if (!instance) instance = new UserData();
    return instance;
}

void UserData::resetInstance() {
    delete instance;
    instance = nullptr;
}

UserData::UserData() {
    engine::SettingsStore* s = store();
    bestScore = s->getIntegerForKey(kBestScoreKey);
    soundOff = s->getBoolForKey(kSoundKey);
    musicOff = s->getBoolForKey(kMusicKey);
    prize = s->getIntegerForKey(kPrizeKey);
    costStar = s->getIntegerForKey(kCostStarKey);
    star = 0;
    diamondShow = false;
    level = 0;
    initMapData();
    initLevelMap();
}

// --- current spot and stars ---------------------------------------------------

int UserData::getLevel() {
    if (level < 1) level = 1;
    return level;
}

void UserData::setLevel(int spot) { level = spot; }

int UserData::getStar() const { return star; }

void UserData::setStar(int stars) { star = stars; }

int UserData::getLevelStar(int spot) { return store()->getIntegerForKey(levelStarKey(spot)); }

void UserData::setLevelStar(int spot) {
    const std::string key = levelStarKey(spot);
    const int old = store()->getIntegerForKey(key);
    diamondShow = false;
    if (star > old) {
        if (star == 3) {
            diamondShow = true;
            ++prize;
            store()->setIntegerForKey(kPrizeKey, prize);
        }
        store()->setIntegerForKey(key, star);
        store()->flush();
    }
}

// --- unlock mark and totals ---------------------------------------------------

int UserData::getLastUnlockLevel() {
    int last = store()->getIntegerForKey(kLastLevelKey);
    if (last < 1) {
        last = 1;
        store()->setIntegerForKey(kLastLevelKey, last);
        store()->flush();
    }
    return std::min(last, totalLevel);
}

void UserData::setLastUnlockLevel(int spot) {
    if (spot > getLastUnlockLevel()) {
        store()->setIntegerForKey(kLastLevelKey, spot);
        store()->flush();
    }
}

int UserData::getTotalLevel() const { return totalLevel; }

int UserData::getTotalStar() {
    const int last = getLastUnlockLevel();
    int total = 0;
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
        if (it->first >= 1 && it->second.star == 3) ++count;
    }
    return count;
}

// --- gems, answers, gates, score ---------------------------------------------------

int UserData::getPrize() const { return prize; }

bool UserData::getTipsByLevel(int /*spot*/) { return store()->getBoolForKey(gemsTipKey(getLevel())); }

void UserData::setTipsCost(int price) {
    const std::string key = gemsTipKey(getLevel());
    if (store()->getBoolForKey(key)) return;
    prize -= price;
    store()->setIntegerForKey(kPrizeKey, prize);
    store()->setBoolForKey(key, true);
    store()->flush();
}

int UserData::getCostStar() const { return costStar; }

void UserData::setCostStar(int delta) {
    costStar += delta;
    store()->setIntegerForKey(kCostStarKey, costStar);
    store()->flush();
}

bool UserData::getDiamondShow() const { return diamondShow; }

void UserData::setDiamondShow(bool show) { diamondShow = show; }

int UserData::getBestScore() const { return bestScore; }

void UserData::setBestScore(int score) {
    if (score > bestScore) {
        bestScore = score;
        store()->setIntegerForKey(kBestScoreKey, bestScore);
        store()->flush();
    }
}

// --- numbering -------------------------------------------------------------------------

int UserData::getLockLevelNum() const { return 11; }

bool UserData::isSpecialLevel(int spot) const { return spot % getLockLevelNum() == 0 && spot > 1; }

int UserData::getTrueLevel(int spot) const {
    const int lock = getLockLevelNum();
    if (isSpecialLevel(spot) || spot <= lock) return spot;
    return (spot / lock) * (lock - 1) + spot % lock;
}

// --- sound and music ---------------------------------------------------------------------

bool UserData::getSound() const { return !soundOff; }

void UserData::setSound(bool on) {
    soundOff = !on;
    store()->setBoolForKey(kSoundKey, !on);
    store()->flush();
}

bool UserData::getMusic() const { return !musicOff; }

void UserData::setMusic(bool on) {
    musicOff = !on;
    store()->setBoolForKey(kMusicKey, !on);
    store()->flush();
    playBgMusic(1);
}

void UserData::playBgMusic(int mode) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (musicOff) {
        audio->stopBackgroundMusic(false);
    } else if (mode == 1) {
        audio->playBackgroundMusic(kBackgroundMusic, true);
    }
}

void UserData::playBtnEffect() {
    // Buttons make no sound of their own; the switch is read all the same.
    (void)getSound();
}

void UserData::playEffect(const std::string& file) {
    if (!getSound()) return;
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// --- level text ------------------------------------------------------------------------------

void UserData::initMapByStr(int lv, const std::string& text) {
    std::string s = text;
    int group = 0;
    while (!s.empty()) {
        const size_t start = s.find_first_not_of('#');
        s.erase(0, start == std::string::npos ? s.size() : start);
        const size_t hash = s.find('#');
        std::string part = s.substr(0, hash);
        if (s.size() > part.size()) {
            s.erase(0, part.size());
        } else {
            s.clear();
        }
        readElements(part, group, lv, false);
        ++group;
    }
}

void UserData::initTipByStr(int lv, const std::string& text) {
    const size_t first = text.find('#');
    if (first == std::string::npos) return;
    std::string s = text.substr(first);
    const size_t start = s.find_first_not_of('#');
    s.erase(0, start == std::string::npos ? s.size() : start);
    readElements(s.substr(0, s.find('#')), 1, lv, true);
}

// Splits a group into ")"-terminated chunks and hands each to its table.
void UserData::readElements(std::string group, int groupIndex, int lv, bool tip) {
    int k = 0;
    while (!group.empty()) {
        const size_t start = group.find_first_not_of(')');
        group.erase(0, start == std::string::npos ? group.size() : start);
        const size_t close = group.find(')');
        const std::string chunk = close == std::string::npos ? std::string() : group.substr(0, close + 1);
        if (!chunk.empty() && group.size() > chunk.size()) {
            group.erase(0, close);
        } else {
            group.clear();
        }
        if (!chunk.empty()) {
            if (tip) {
                initBallMoveTip(lv, k, convertStrToPoint(chunk, true));
            } else {
                switch (groupIndex) {
                    case 0: initBallLightMap(lv, convertStrToPoint(chunk, true)); break;
                    case 1: initBallMoveMap(lv, k, convertStrToPoint(chunk, true)); break;
                    case 2: initBallStar(lv, convertStrToPoint(chunk, true)); break;
                    case 3: initBallLine(lv, convertStrToPoint(chunk, false)); break;
                    default: break;
                }
            }
        }
        ++k;
    }
}

engine::Vec2 UserData::convertStrToPoint(const std::string& text, bool toScreen) {
    std::string t = text.empty() ? std::string() : text.substr(1);
    const size_t close = t.find(')');
    if (close != std::string::npos) t.erase(close + 1);
    const size_t comma = t.find(',');
    const std::string xs = comma == std::string::npos ? t : t.substr(0, comma);
    const std::string ys = comma == std::string::npos ? t : t.substr(comma + 1);
    const float x = static_cast<float>(std::strtod(xs.c_str(), nullptr));
    const float y = static_cast<float>(std::strtod(ys.c_str(), nullptr));
    if (!toScreen) return {x, y};
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return {x / 2.0f + (win.width - 320.0f) / 2.0f, (win.height - y / 2.0f) - 44.0f + (480.0f - win.height) / 2.0f};
}

void UserData::initBallLightMap(int lv, const engine::Vec2& p) { ballLightMap[lv].push_back(p); }

void UserData::initBallMoveMap(int lv, int index, const engine::Vec2& p) {
    SBallMove ring;
    ring.position = p;
    ring.id = 1000 + index;
    ballMoveMap[lv].push_back(ring);
}

void UserData::initBallStar(int lv, const engine::Vec2& p) { ballStarMap[lv].push_back(p); }

void UserData::initBallLine(int lv, const engine::Vec2& pair) {
    // A link whose first index names no ring, or whose value cannot be an id, is dropped.
    const auto rings = ballMoveMap.find(lv);
    if (rings == ballMoveMap.end()) return;
    // Truncation toward zero decides the ring, as a cast would; NaN fails both tests.
    if (!(pair.x > -1.0f) || !(pair.x < static_cast<float>(rings->second.size()))) return;
    const float target = pair.y + 1000.0f;
    if (!(target > -2147483520.0f && target < 2147483520.0f)) return;
    const auto i = static_cast<unsigned>(pair.x);
    const int v = static_cast<int>(target);
    rings->second[i].links.push_back(v);
    const auto tips = tipMap.find(lv);
    if (tips != tipMap.end() && i < tips->second.size()) tips->second[i].links.push_back(v);
}

void UserData::initBallMoveTip(int lv, int index, const engine::Vec2& p) {
    SBallMove ring;
    ring.position = p;
    ring.id = 1000 + index;
    tipMap[lv].push_back(ring);
}

namespace {
template <class T>
std::vector<T> copyOf(const std::map<int, std::vector<T>>& table, int lv) {
    const auto it = table.find(lv);
    return it == table.end() ? std::vector<T>() : it->second;
}
}  // namespace

std::vector<engine::Vec2> UserData::getBallLightByLevel(int lv) const { return copyOf(ballLightMap, lv); }

std::vector<SBallMove> UserData::getBallMoveByLevel(int lv) const { return copyOf(ballMoveMap, lv); }

std::vector<engine::Vec2> UserData::getBallStarByLevel(int lv) const { return copyOf(ballStarMap, lv); }

std::vector<SBallMove> UserData::getBallMoveTipByLevel(int lv) const { return copyOf(tipMap, lv); }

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
    for (int i = 0; i < static_cast<int>(definitions.size()); ++i) initMapByStr(i + 1, definitions[i]);
}

// --- map spot table -----------------------------------------------------------------------------

void UserData::initLevelMap() {
    const auto& base = mapBasePoints();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    totalLevel = static_cast<int>(base.size());
    const float offsetX = (win.width - 320.0f) / 2.0f;
    for (int i = 0; i + 1 < totalLevel; ++i) {
        initLevelMenu(i + 1, {base[i].x + offsetX, base[i].y + static_cast<float>(15 * i) + 50.0f});
    }
    const int last = totalLevel - 1;
    initLevelMenu(totalLevel, {win.width / 2.0f, base[last].y + static_cast<float>(15 * last) + 50.0f});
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
    const auto it = levelMenuMap.find(spot);
    return it == levelMenuMap.end() ? SMenuItem() : it->second;
}

void UserData::updateMapLevelMenu(int spot) {
    const auto it = levelMenuMap.find(spot);
    if (it != levelMenuMap.end()) fillMenuItem(it->second, spot);
}

int UserData::getItemIDByLevel(int spot) {
    const int last = getLastUnlockLevel();
    int id = 1;
    if (spot == last) {
        id = 2;
    } else if (spot < last) {
        id = getLevelStar(spot) == 3 ? 3 : 4;
    }
    if (isSpecialLevel(spot)) id = spot < last ? 6 : 5;
    if (spot == totalLevel) id = 7;
    return id;
}

int UserData::getLevelLineType(int spot) {
    if (spot == 1) return 0;
    if (spot >= getLastUnlockLevel()) return 1;
    return getLevelStar(spot) == 3 ? 3 : 2;
}

bool UserData::getLevelStarState(int spot) {
    if (isSpecialLevel(spot)) return false;
    return spot < getLastUnlockLevel();
}

int UserData::getLevelNeedStar(int spot) const {
    if (!isSpecialLevel(spot)) return 0;
    switch (spot % (getLockLevelNum() - 1)) {
        case 1: return 26;
        case 2: return 54;
        case 3: return 82;
        case 4: return 110;
        case 5: return 135;
        case 6: return 160;
        case 7: return 195;
        case 8: return 220;
        case 9: return 250;
        default: return 270;
    }
}
