// Where a play came from: a spot of the map, a shared sky, the sky of the
// day, or a test play in the sky editor. The game scene, the play field, the
// result screen and the answer dialog ask it the few things that differ: the
// level to lay out, where leaving goes, whether the play touches the saved
// progress and the analytics, what the answer costs and what a share says.
// A spot's play answers as the map's plays always have. A sky's play writes
// none of the map's saved keys (no stars, no unlock mark, no current spot,
// no gem, no bought answer), reports no mission, and tells whoever opened it
// how it ended.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "level_rules/ball_move.h"
#include "level_rules/level_tables.h"
#include "scenes/play_end.h"

namespace engine {
class Scene;
}

class PlayOrigin;

/// A node of a play's screens made for `origin` (autoreleased), or null: T keeps the origin in its `origin_`, set
/// before its init runs (which reads it). T befriends this function.
template <class T>
T* createForPlay(std::shared_ptr<PlayOrigin> origin);

class PlayOrigin {
public:
    enum class Kind { Spot, SharedSky, DailySky, EditorTestPlay };
    using SceneFactory = std::function<engine::Scene*()>;

    /// What a sky's play is made of.
    struct Sky {
        Kind kind = Kind::SharedSky;
        LevelTables tables;     // the sky's level, for the window it is played on
        int level = 1;          // its number in `tables`
        std::string title;      // shown in the top bar in place of a level number
        std::string shareText;  // what the result screen's share sends
        SceneFactory leave;     // where leaving goes (the map, the editor); null: the map
        /// Told once per play how it ended: at the done button, or when the player leaves unfinished. May be null.
        std::function<void(const PlayEnd& end)> ended;
    };

    /// A play of the map's current spot (UserData::getLevel()).
    static std::shared_ptr<PlayOrigin> mapSpot();
    /// A play of a sky (its kind is not Spot).
    static std::shared_ptr<PlayOrigin> sky(Sky sky);

    Kind kind() const { return kind_; }
    bool isSpot() const { return kind_ == Kind::Spot; }

    // The level.
    /// The spot played; 0 for a sky, which has no spot and so none of the first spots' tutorials.
    int spot() const;
    /// The top bar's text: the true level's number, or the sky's title.
    std::string title() const;
    /// The level's rings at their start, stars, hidden stars and answer rings (design units).
    std::vector<SBallMove> rings() const;
    std::vector<engine::Vec2> stars() const;
    std::vector<engine::Vec2> hiddenStars() const;
    std::vector<SBallMove> answerRings() const;

    // The play.
    /// A game scene was made for the play: a spot's reports its two missions.
    void begun() const;
    /// The done button was pressed. A spot saves the play's stars, raises the unlock mark and moves the current spot
    /// on; a sky tells its `ended`.
    void won(const PlayEnd& end);
    /// Leaving the play unfinished or after its result (quit, back, next): a sky not yet ended tells its `ended`;
    /// the scene to go to (the map, or the sky's own place).
    engine::Scene* leave();

    // The result screen.
    /// Refreshes the map's records of the finished spot and the next one (a spot's play only).
    void refreshMapRecords() const;
    /// Reports the missions' results for `stars` (a spot's play only).
    void reportResult(int stars) const;
    /// Whether the play earned the gem the result screen shows (never in a sky).
    bool gemAwarded() const;
    /// Next: a spot's next level, or the map before a gate and past the last spot; a sky leaves.
    engine::Scene* next();
    /// Retry: a spot's finished level again; a shared or daily sky again; an editor test play goes back to the editor.
    engine::Scene* retry();
    /// The result screen's share text.
    std::string shareText() const;

    // The answer dialog.
    /// Whether the answer costs nothing ("Free"): bought before on this spot, or a sky, where buying writes nothing.
    bool answerFree() const;

private:
    PlayOrigin() = default;
    // Tells a sky's `ended`, once a play.
    void tellEnd(const PlayEnd& end);

    Kind kind_ = Kind::Spot;
    Sky sky_;
    bool endTold_ = false;  // the sky's `ended` was told for this play
};

template <class T>
T* createForPlay(std::shared_ptr<PlayOrigin> origin) {
    if (!origin) return nullptr;
    T* node = new T();
    node->origin_ = std::move(origin);
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}
