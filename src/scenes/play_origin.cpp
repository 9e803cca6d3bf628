/*
 * Answers what a play needs to know about its level and decides which scene follows it. A map spot
 * reads and writes UserData's current level; any other play uses its own sky_ and leaves the map's
 * progress alone. won moves the current level on by one, so reportResult, refreshMapRecords and
 * retry count back from it and must run after it. For a sky, endTold_ lets the end be reported
 * once per play.
 */
#include "scenes/play_origin.h"

#include <utility>

#include "bridge/analytics.h"
#include "bridge/share_text.h"
#include "data/format_int.h"
#include "data/user_data.h"
#include "scenes/scene_factories.h"

std::shared_ptr<PlayOrigin> PlayOrigin::mapSpot() { return std::shared_ptr<PlayOrigin>(new PlayOrigin()); }

std::shared_ptr<PlayOrigin> PlayOrigin::sky(Sky sky) {
    std::shared_ptr<PlayOrigin> origin(new PlayOrigin());
    // A sky named a spot would write the map's progress: it stays a shared sky.
    origin->kind_ = sky.kind == Kind::Spot ? Kind::SharedSky : sky.kind;
    // Only kind_ holds the corrected kind; sky_.kind keeps whatever was passed in.
    origin->sky_ = std::move(sky);
    return origin;
}

// ---- the level ---------------------------------------------------------------

int PlayOrigin::spot() const { return isSpot() ? UserData::getInstance()->getLevel() : 0; }

// A spot's title is its true level number: getLevel gives the place on the map, and getTrueLevel
// turns that into the number the level tables are read by.
std::string PlayOrigin::title() const {
    if (!isSpot()) return sky_.title;
    UserData* data = UserData::getInstance();
    return formatInt("%d", data->getTrueLevel(data->getLevel()));
}

std::vector<SBallMove> PlayOrigin::rings() const {
    if (!isSpot()) return sky_.tables.rings(sky_.level);
    UserData* data = UserData::getInstance();
    return data->getBallMoveByLevel(data->getTrueLevel(data->getLevel()));
}

std::vector<engine::Vec2> PlayOrigin::stars() const {
    if (!isSpot()) return sky_.tables.stars(sky_.level);
    UserData* data = UserData::getInstance();
    return data->getBallLightByLevel(data->getTrueLevel(data->getLevel()));
}

std::vector<engine::Vec2> PlayOrigin::hiddenStars() const {
    if (!isSpot()) return sky_.tables.hiddenStars(sky_.level);
    UserData* data = UserData::getInstance();
    return data->getBallStarByLevel(data->getTrueLevel(data->getLevel()));
}

std::vector<SBallMove> PlayOrigin::answerRings() const {
    if (!isSpot()) return sky_.tables.answerRings(sky_.level);
    UserData* data = UserData::getInstance();
    return data->getBallMoveTipByLevel(data->getTrueLevel(data->getLevel()));
}

// ---- the play ----------------------------------------------------------------

void PlayOrigin::begun() const {
    if (!isSpot()) return;
    UserData* data = UserData::getInstance();
    const int trueLevel = data->getTrueLevel(data->getLevel());
    // Each play opens two missions: "Lv." is completed by any win, "PLv." only by one with three
    // stars. reportResult closes both under the same names.
    analytics::missionBegin(formatInt("Lv.%d", trueLevel));
    analytics::missionBegin(formatInt("PLv.%d", trueLevel));
}

// Winning spot 7 calls setLevelStar with 7, then setLastUnlockLevel and setLevel with 8. The spot
// is read once at the start, so all three calls work from the same number.
void PlayOrigin::won(const PlayEnd& end) {
    if (!isSpot()) return tellEnd(end);
    UserData* data = UserData::getInstance();
    const int spot = data->getLevel();
    data->setLevelStar(spot);
    data->setLastUnlockLevel(spot + 1);
    data->setLevel(spot + 1);
}

// For a sky, the end is told before the next scene is made. After a win the default PlayEnd, with
// completed false, is dropped by tellEnd and cannot overwrite the real one.
engine::Scene* PlayOrigin::leave() {
    if (isSpot()) return scenes::openMap();
    // An unfinished play ends here; a won one told its end at the done button.
    tellEnd(PlayEnd{});
    return sky_.leave ? sky_.leave() : scenes::openMap();
}

void PlayOrigin::tellEnd(const PlayEnd& end) {
    if (endTold_) return;
    // Set before the callback runs, so a callback that leads back here does not report twice.
    endTold_ = true;
    if (sky_.ended) sky_.ended(end);
}

// ---- the result screen -------------------------------------------------------

void PlayOrigin::refreshMapRecords() const {
    if (!isSpot()) return;
    UserData* data = UserData::getInstance();
    const int current = data->getLevel();
    // After a win the finished spot is current - 1 and the one just reached is current; both
    // records change.
    data->updateMapLevelMenu(current - 1);
    data->updateMapLevelMenu(current);
}

void PlayOrigin::reportResult(int stars) const {
    if (!isSpot()) return;
    UserData* data = UserData::getInstance();
    // The level has already moved on, hence the - 1. Two stars complete "Lv." but fail "PLv." with
    // "STAR:2"; three complete both.
    const int finished = data->getTrueLevel(data->getLevel() - 1);
    analytics::missionCompleted(formatInt("Lv.%d", finished));
    if (stars == 3) {
        analytics::missionCompleted(formatInt("PLv.%d", finished));
    } else {
        analytics::missionFailed(formatInt("PLv.%d", finished), formatInt("STAR:%d", stars));
    }
}

bool PlayOrigin::gemAwarded() const { return isSpot() && UserData::getInstance()->getDiamondShow(); }

engine::Scene* PlayOrigin::next() {
    // A sky has no following level, so going on is the same as leaving.
    if (!isSpot()) return leave();
    UserData* data = UserData::getInstance();
    // Past the last spot there is no level to play: back to the map as before a gate.
    const int current = data->getLevel();
    if (data->isSpecialLevel(current) || current > data->getTotalLevel()) return scenes::openMap();
    return scenes::openLevel();
}

engine::Scene* PlayOrigin::retry() {
    // A test play is not restarted here: it goes back the way leave does.
    if (kind_ == Kind::EditorTestPlay) return leave();
    if (!isSpot()) {
        // The same sky anew: a play of its own, whose end is told again.
        std::shared_ptr<PlayOrigin> again(new PlayOrigin(*this));
        // The copy carries the finished play's flag; left true, the new play's end would never
        // reach sky_.ended.
        again->endTold_ = false;
        return scenes::openPlay(again);
    }
    UserData* data = UserData::getInstance();
    // Steps back over won's advance: after winning spot 7 the level is 8, and this makes it 7
    // again. The unlocked level is not touched.
    data->setLevel(data->getLevel() - 1);
    return scenes::openLevel();
}

std::string PlayOrigin::shareText() const { return isSpot() ? resultShareText() : sky_.shareText; }

// ---- the answer dialog -------------------------------------------------------

bool PlayOrigin::answerFree() const {
    // Outside the map the answer costs nothing; a spot asks UserData about the current level.
    if (!isSpot()) return true;
    UserData* data = UserData::getInstance();
    return data->getTipsByLevel(data->getLevel());
}
