// GameLayer: the play field of one level: stars to link, rings to drag,
// hidden stars, answer markers, the done button and the tutorial texts.
// Every frame it lights the stars that lie on a link and draws the links as
// dashed textured bands between the current ring sprites.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/focus.h"
#include "engine/layer.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "level_rules/ball_move.h"
#include "scenes/play_origin.h"

namespace engine {
class Label;
class Menu;
class Sprite;
class Touch;
}  // namespace engine

class GameScene;

class GameLayer : public engine::Layer {
public:
    /// The play field of the current spot (autoreleased), or null.
    static GameLayer* create();
    /// The play field of a play from `origin` (its level, its end), or null.
    static GameLayer* create(std::shared_ptr<PlayOrigin> origin);
    ~GameLayer() override;

    /// Queues the line command that draws the links beneath the children.
    void draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) override;
    /// Per frame: answer display, hints, star evaluation and completion; dt in seconds.
    void update(float dt) override;
    bool init() override;
    /// Touch handlers: pick, drag and release a ring. Began always claims.
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    /// Draws the links (or the answer links) as dashes; runs inside the line command.
    virtual void onDraw(const engine::Mat4& transform, uint32_t flags);

    /// Builds the content of the play's level.
    void initLevelLayer();
    /// The game scene that owns the play field (not owned).
    void setParentScene(GameScene* scene) { parentScene_ = scene; }
    /// Shows or hides `node` (used as an action's final callback).
    void setObjVisible(engine::Node* node, bool visible);

    /// Starts the endless spot-1 tutorial hand, first ring to first star.
    void moveFirstHand();
    /// Forwards the answer-button hint to the parent scene.
    void tipPlayer();
    /// Displays the answer layout until the next touch (argument ignored).
    void setShowTip(bool show);
    /// Lets the 60 s answer-button hint fire again 60 s from now.
    void resetTipPlayer();

    /// Whether `p` lies on a link or under a ring (always true while the answer shows).
    bool CheckDot(const engine::Vec2& p);
    /// Light and dim animations of a star sprite.
    void ShowDotAction(engine::Sprite* star);
    void HideDotAction(engine::Sprite* star);
    /// Light and dim animations of a hidden-star sprite.
    void ShowStarAction(engine::Sprite* star);
    void HideStarAction(engine::Sprite* star);
    /// Done button: hands the result to the play's origin (a spot's is saved and the spot advanced), plays the
    /// closing animation.
    void gameWin();
    /// End of the closing animation's first 0.6 s: hands over to the game scene.
    void gameOver();

    // Read access for the game scene, tools and tests.
    /// Parent of every ring, star, hidden-star and answer sprite.
    engine::Layer* getPlayLayer() const { return playLayer_; }
    /// Holds the done button.
    engine::Menu* getDoneMenu() const { return doneMenu_; }
    /// Green glow behind the done button (spot 1).
    engine::Sprite* getDoneGlow() const { return doneGlow_; }
    /// Tutorial text of spots 1 to 3, else null.
    engine::Label* getHintLabel() const { return hintLabel_; }
    /// Tutorial hand of spot 1, else null.
    engine::Sprite* getHelpHand() const { return helpHand_; }
    /// Ring picked by the latest touch, or null.
    engine::Sprite* getDraggedRing() const { return draggedRing_; }
    const std::vector<SBallMove>& getRings() const { return rings_; }
    const std::vector<SBallMove>& getAnswerRings() const { return answerRings_; }
    const std::vector<engine::Vec2>& getStars() const { return stars_; }
    const std::vector<engine::Vec2>& getHiddenStars() const { return hiddenStars_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getRingSprites() const { return ringSprites_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getStarSprites() const { return starSprites_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getHiddenStarSprites() const { return hiddenStarSprites_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getAnswerHands() const { return answerHands_; }
    /// Seconds counted towards the answer-button hint.
    float getHintTimer() const { return hintTimer_; }
    bool isWon() const { return won_; }
    bool isDoneShown() const { return doneShown_; }
    bool isShowAnswer() const { return showAnswer_; }
    bool isHintGiven() const { return hintGiven_; }

private:
    // A touch's steps, shared by the finger and the keys (engine/focus.h).
    void touchBegins();
    void pickUp(engine::Sprite* ring, const engine::Vec2& grabOffset);
    /// The finger (or the keys' finger) is at `p`, world design units.
    void fingerMovesTo(const engine::Vec2& p);
    void touchEnds();
    /// The rings, in ring order, for the focus.
    std::vector<engine::FocusThing> focusThings();
    void pickUpByKeys(engine::Sprite* ring);
    /// The ring a touch at `location` picks, or null.
    engine::Sprite* ringAt(const engine::Vec2& location) const;
    /// Tap to move: the first tap picks a ring up, the next one puts it down.
    void tapBegan(const engine::Vec2& location);

    // Steps of initLevelLayer, in its order.
    void addCaptions(int spot);
    void loadLevel();
    void addRings();
    void addHelpHand();
    void addAnswerHands();
    engine::Sprite* addStarSprite(const engine::Vec2& p, const char* off, const char* on, const char* glowImage);
    void addStars();
    void addHiddenStars();
    // Steps of update: stars lit, hidden stars found, the done button offered or withdrawn.
    std::size_t updateStars();
    int updateHiddenStars();
    void offerDone();
    void withdrawDone();

    void hintStep(float dt);

    template <class T>
    friend T* createForPlay(std::shared_ptr<PlayOrigin> origin);
    std::shared_ptr<PlayOrigin> origin_ = PlayOrigin::mapSpot();
    engine::CustomCommand lineCommand_;
    std::vector<SBallMove> answerRings_;
    std::vector<engine::RefPtr<engine::Sprite>> answerHands_;
    std::vector<SBallMove> rings_;
    std::vector<engine::Vec2> stars_;
    std::vector<engine::Vec2> hiddenStars_;
    std::vector<engine::RefPtr<engine::Sprite>> ringSprites_;
    std::vector<engine::RefPtr<engine::Sprite>> starSprites_;
    std::vector<engine::RefPtr<engine::Sprite>> hiddenStarSprites_;
    engine::Vec2 grabOffset_;
    engine::Vec2 keyFinger_;                 // where the keys' finger is while they hold a ring
    bool tapToMove_ = false;                 // the player plays by taps (data/tap_to_move.h)
    engine::Sprite* tapHeld_ = nullptr;      // the ring a tap picked up, not owned
    engine::Sprite* draggedRing_ = nullptr;  // not owned
    engine::Layer* playLayer_ = nullptr;     // child
    bool won_ = false;
    engine::Menu* doneMenu_ = nullptr;    // child
    engine::Sprite* doneGlow_ = nullptr;  // child
    engine::Label* hintLabel_ = nullptr;  // child
    GameScene* parentScene_ = nullptr;    // not owned
    float hintTimer_ = 0;
    float handTimer_ = 0;
    bool touching_ = false;
    bool doneShown_ = false;
    bool showAnswer_ = false;
    bool hintGiven_ = false;
    engine::Sprite* helpHand_ = nullptr;  // child
};
