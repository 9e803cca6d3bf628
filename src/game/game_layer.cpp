/*
 * Runs one level's play field: it builds sprites from the play's origin, turns input into ring
 * moves and judges the result while updates run. Finger, tap and key input share touchBegins,
 * pickUp, fingerMovesTo and touchEnds, and so draggedRing_ and grabOffset_. The ring sprites hold
 * the current positions, while rings_ supplies ids and links. update tests stars against those
 * sprites through CheckDot, then offers or withdraws the done button; onDraw draws the links.
 * showAnswer_ swaps the rings for the answer hands and makes every star count as linked. gameWin
 * stops updates and input before it reports to the origin.
 */
#include "game/game_layer.h"

#include <cmath>
#include <utility>

#include "data/tap_to_move.h"
#include "data/user_data.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/focus.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/motion.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/game_scene.h"
#include "level_rules/link_test.h"
#include "scenes/dashed_link.h"
#include "scenes/full_window.h"
#include "scenes/game_function.h"
#include "scenes/node_tags.h"
#include "scenes/piece_look.h"

namespace {

const char* const kFont = "Designosaur-Regular.otf";
const char* const kSpot1Hint = "Drag the ring to link all stars.";
const char* const kSpot1Done = "Tap the green button to complete the level";
const engine::Color3B kHintColour(62, 200, 255);
const engine::Color3B kHintDoneColour(60, 255, 0);

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return engine::Vec2(s.width / 2, s.height / 2);
}

}  // namespace

GameLayer* GameLayer::create() { return engine::createAutoreleased<GameLayer>(); }

// The origin has to be in place before init runs, because init builds the whole level from
// origin_.
GameLayer* GameLayer::create(std::shared_ptr<PlayOrigin> origin) { return createForPlay<GameLayer>(std::move(origin)); }

GameLayer::~GameLayer() = default;

bool GameLayer::init() {
    if (!Layer::init()) return false;
    won_ = false;
    const engine::Size win = winSize();

    doneGlow_ = engine::Sprite::create("game_starlight_green.png");
    doneGlow_->setScale(5.0f);
    doneGlow_->setOpacity(0);
    addChild(doneGlow_, 100);

    auto* doneButton = engine::MenuItemImage::create("btn_done.png", "btn_done_on.png", [this] { gameWin(); });
    doneButton->setFocusName("Done");
    const float b = doneButton->getContentSize().height;
    // Puts the button flush with the top edge: with a window 480 high and a button 60 high, its
    // centre is at 450. The menu sits at (0, 0), so item positions are layer positions and the
    // glow can copy them.
    doneButton->setPosition(win.width / 2, win.height - b / 2);
    doneGlow_->setPosition(doneButton->getPosition());

    doneMenu_ = engine::Menu::create({doneButton});
    doneMenu_->setPosition(0, 0);
    // Hidden as well as transparent: hintStep and offerDone work with the visible flag, gameWin
    // with the opacity.
    doneMenu_->setVisible(false);
    doneMenu_->setOpacity(0);
    addChild(doneMenu_, 1);

    hintLabel_ = nullptr;
    hintTimer_ = 0;
    handTimer_ = 0;
    touching_ = false;
    doneShown_ = false;
    showAnswer_ = false;
    // Read once here, so the input mode stays the same for the life of this play field.
    tapToMove_ = tapToMove();

    playLayer_ = engine::Layer::create();
    playLayer_->setPosition(0, 0);
    addChild(playLayer_, 0);

    // Needs playLayer_, which it empties and fills, so the layer is created first.
    initLevelLayer();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    // Touches stay available to other listeners, even though onTouchBegan claims each one it gets.
    listener->setSwallowTouches(false);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);

    auto* focus = engine::EventListenerFocus::create();
    focus->things = [this] { return focusThings(); };
    dispatcher->addEventListenerWithSceneGraphPriority(focus, this);
    return true;
}

// Builds the list from the sprites on each call, so the rectangles follow rings that have been
// dragged. Names count from 1: the first of three rings is "Ring 1 of 3". Only the box's origin is
// converted to world space; its size is taken over as it is, which fits a play layer that is
// neither scaled nor rotated.
std::vector<engine::FocusThing> GameLayer::focusThings() {
    std::vector<engine::FocusThing> things;
    const std::size_t count = ringSprites_.size();
    for (std::size_t i = 0; i < count; ++i) {
        engine::Sprite* ring = ringSprites_[i].get();
        engine::FocusThing thing;
        thing.role = "ring";
        thing.name = "Ring " + std::to_string(i + 1) + " of " + std::to_string(count);
        const engine::Rect box = ring->getBoundingBox();
        const engine::Vec2 at = playLayer_->convertToWorldSpace(box.origin);
        thing.rect = engine::Rect(at.x, at.y, box.size.width, box.size.height);
        thing.node = ring;
        thing.press = [this, ring] { pickUpByKeys(ring); };
        things.push_back(std::move(thing));
    }
    return things;
}

void GameLayer::pickUpByKeys(engine::Sprite* ring) {
    // A key's finger lands on the ring's centre: exactly that ring, whatever lies near it.
    keyFinger_ = playLayer_->convertToWorldSpace(ring->getPosition());
    // Must precede pickUp, because touchBegins clears draggedRing_.
    touchBegins();
    pickUp(ring, engine::Vec2());
    engine::Focus& focus = engine::Director::getInstance()->getEventDispatcher()->getFocus();
    // Each key step is added to keyFinger_ and passed on as a finger position. The grab offset is
    // zero, so the ring's centre follows that point directly. The second callback ends the touch
    // just as a lifted finger would.
    focus.hold(ring, {[this](const engine::Vec2& step) {
                          keyFinger_ = keyFinger_ + step;
                          fingerMovesTo(keyFinger_);
                      },
                      [this] { touchEnds(); }});
}

void GameLayer::initLevelLayer() {
    ENGINE_LOGD("main", "GameLayer::initLevelLayer");
    scheduleUpdate();

    // The raw pointer is dropped before the ring sprites it may point to are released.
    draggedRing_ = nullptr;
    playLayer_->removeAllChildren();
    rings_.clear();
    stars_.clear();
    hiddenStars_.clear();
    answerRings_.clear();

    const int spot = origin_->spot();
    addCaptions(spot);
    // Has to come before the add steps below, which read the lists it fills.
    loadLevel();
    addRings();
    // The hand starts at the first ring, so a level without rings gets none.
    if (spot == 1 && !rings_.empty()) addHelpHand();
    addAnswerHands();
    addStars();
    addHiddenStars();
}

void GameLayer::addCaptions(int spot) {
    const engine::Size win = winSize();
    // The first spots teach the game; a sky (spot 0) has no such text.
    if (spot >= 1 && spot < 4) {
        const char* text = spot == 1   ? kSpot1Hint
                           : spot == 2 ? "Find the hidden stars."
                                       : "Find 3 hidden stars to get a gem!";
        hintLabel_ = engine::Label::createWithTTF(text, kFont, 14);
        hintLabel_->setTextColor(kHintColour);
        hintLabel_->setPosition(win.width / 2, win.height - 70);
        addChild(hintLabel_, 0);
    }

    // Created hidden for every spot; onDraw finds it by its tag and shows it while the answer is
    // displayed.
    engine::Label* answerLabel = engine::Label::createWithTTF("Tap anywhere to close answer", kFont, 14);
    answerLabel->setTextColor(engine::Color3B(10, 250, 62));
    answerLabel->setPosition(win.width / 2, win.height - 90);
    answerLabel->setVisible(false);
    answerLabel->setTag(kAnswerLabelTag);
    addChild(answerLabel, 0);
}

void GameLayer::loadLevel() {
    rings_ = origin_->rings();
    stars_ = origin_->stars();
    hiddenStars_ = origin_->hiddenStars();
    answerRings_ = origin_->answerRings();

    // Empties the sprite lists before the add steps append to them, which keeps each list parallel
    // to its data: ringSprites_[i] belongs to rings_[i].
    answerHands_.clear();
    ringSprites_.clear();
    starSprites_.clear();
    hiddenStarSprites_.clear();
}

void GameLayer::addRings() {
    for (const SBallMove& ring : rings_) {
        engine::Sprite* sprite = engine::Sprite::create("game_hand.png");
        sprite->setOpacity(piece_look::kRingRestOpacity);
        // The ring's id is its tag. CheckDot, onDraw and the tutorial hand find the sprite through
        // it, since the links in the level data name rings by id.
        sprite->setTag(ring.id);
        sprite->setPosition(ring.position);
        playLayer_->addChild(sprite, 1);

        engine::Sprite* glow = engine::Sprite::create("game_hand_on.png");
        // A child's position is relative to its parent's lower left corner, so the parent's half
        // size centres the glow, and the glow moves along when the ring is dragged.
        glow->setPosition(centreOf(sprite));
        glow->setOpacity(0);
        glow->setTag(kRingGlowTag);
        sprite->addChild(glow);
        ringSprites_.emplace_back(sprite);
    }
}

void GameLayer::addHelpHand() {
    helpHand_ = engine::Sprite::create("help_hand.png");
    helpHand_->setOpacity(0);
    // Anchors the image near its upper left corner instead of its middle, so that this point of
    // the hand lies on the ring or star.
    helpHand_->setAnchorPoint(engine::Vec2(0.1f, 0.8f));
    helpHand_->setPosition(rings_.front().position);
    addChild(helpHand_, 0);
}

void GameLayer::addAnswerHands() {
    for (const SBallMove& answer : answerRings_) {
        engine::Sprite* hand = engine::Sprite::create("game_hand_tips.png");
        hand->setVisible(false);
        // The offset keeps answer hands apart from rings with the same id under the one parent:
        // with an offset of 1000, ring 7 has its answer hand at tag 1007.
        hand->setTag(answer.id + kAnswerHandOffset);
        hand->setPosition(answer.position);
        playLayer_->addChild(hand, 1);
        answerHands_.emplace_back(hand);
    }
}

// Stacks three images: the unlit star as parent, with the lit image and an additive glow as
// transparent children. The show and hide actions look the children up by tag.
engine::Sprite* GameLayer::addStarSprite(const engine::Vec2& p, const char* off, const char* on,
                                         const char* glowImage) {
    engine::Sprite* star = engine::Sprite::create(off);
    star->setPosition(p);
    // The star's own tag is its state, 0 for dim and 1 for lit. updateStars and updateHiddenStars
    // compare it with the new result, so sounds and animations start only on a change.
    star->setTag(0);
    playLayer_->addChild(star, 0);

    engine::Sprite* lit = engine::Sprite::create(on);
    lit->setPosition(centreOf(star));
    lit->setOpacity(0);
    lit->setTag(kLitTag);
    star->addChild(lit);

    engine::Sprite* glow = engine::Sprite::create(glowImage);
    glow->setPosition(centreOf(star));
    glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    glow->setOpacity(0);
    glow->setTag(kGlowTag);
    star->addChild(glow);
    return star;
}

void GameLayer::addStars() {
    for (const engine::Vec2& p : stars_) {
        engine::Sprite* star = addStarSprite(p, "game_dot_off.png", "game_dot_on.png", "game_starlight_bule_1.png");
        star->setScale(piece_look::kStarScale);
        starSprites_.emplace_back(star);
    }
}

void GameLayer::addHiddenStars() {
    for (const engine::Vec2& p : hiddenStars_) {
        engine::Sprite* star = addStarSprite(p, "game_star_off.png", "game_star_on.png", "game_starlight_yellow_1.png");
        // Stays invisible until updateHiddenStars first finds it linked.
        star->setVisible(false);
        hiddenStarSprites_.emplace_back(star);
    }
}

void GameLayer::setObjVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// ---- touches and hints ------------------------------------------------------

engine::Sprite* GameLayer::ringAt(const engine::Vec2& location) const {
    // The first ring in ring order within one image width wins, even if a later one is closer.
    for (const auto& ring : ringSprites_) {
        // With images 60 wide and rings at x = 100 and x = 150 on one line, a touch at x = 145
        // picks the first ring: it is 45 away, which is under 60, although the second is only 5
        // away.
        if ((ring->getPosition() - location).length() < ring->getContentSize().width) return ring.get();
    }
    return nullptr;
}

bool GameLayer::onTouchBegan(engine::Touch* touch) {
    ENGINE_LOGD("main", "GameScene::onTouchBegan");
    const engine::Vec2 location = touch->getLocation();
    if (tapToMove_) {
        tapBegan(location);
        return true;
    }
    touchBegins();
    // The offset runs from the finger to the ring's centre. Kept during the drag, it stops the
    // ring from jumping when it is grabbed off centre, apart from the case fingerMovesTo handles.
    if (engine::Sprite* ring = ringAt(location)) pickUp(ring, ring->getPosition() - location);
    // Claimed even when no ring was hit, so that the end of the touch arrives and touchEnds can
    // clear touching_.
    return true;
}

void GameLayer::tapBegan(const engine::Vec2& location) {
    // Taking the held ring out and clearing tapHeld_ in one step means that the release of this
    // second tap is handled as an ordinary end of touch in onTouchEnded. The release of the first
    // tap finds tapHeld_ set and leaves the ring up.
    if (engine::Sprite* held = std::exchange(tapHeld_, nullptr)) {
        // The second tap: the ring's centre goes there in one move (a tap on the ring leaves it where it is),
        // then the finger lifts.
        if (held != ringAt(location) && held == draggedRing_) fingerMovesTo(location);
        // Runs even when the ring did not move, for example if a key pick-up has since replaced
        // draggedRing_.
        touchEnds();
        return;
    }
    touchBegins();
    if (engine::Sprite* ring = ringAt(location)) {
        // A zero offset makes the ring's centre land exactly on the second tap.
        pickUp(ring, engine::Vec2());
        tapHeld_ = ring;
    }
}

void GameLayer::touchBegins() {
    touching_ = true;
    showAnswer_ = false;  // any touch closes the answer
    // Together with touching_, this holds back the tutorial hand: hintStep starts it again only
    // after the touch has ended and a fresh 0.1 s has been counted.
    handTimer_ = 0;
    if (helpHand_) {
        helpHand_->stopAllActions();
        helpHand_->runAction(engine::FadeOut::create(0.3f));
    }
    draggedRing_ = nullptr;
}

void GameLayer::pickUp(engine::Sprite* ring, const engine::Vec2& grabOffset) {
    grabOffset_ = grabOffset;
    draggedRing_ = ring;
    // Cancels a fade back to rest that may still be running from an earlier release, which would
    // otherwise work against the fade to full opacity.
    draggedRing_->stopAllActions();
    draggedRing_->runAction(engine::FadeTo::create(0.2f, 255));
    if (engine::Node* glow = draggedRing_->getChildByTag(kRingGlowTag)) {
        glow->stopAllActions();
        glow->runAction(engine::FadeTo::create(0.4f, 255));
    }
}

void GameLayer::onTouchMoved(engine::Touch* touch) {
    // Sliding a finger does nothing in tap mode. Taps and keys call fingerMovesTo themselves.
    if (!tapToMove_) fingerMovesTo(touch->getLocation());
}

void GameLayer::fingerMovesTo(const engine::Vec2& p) {
    if (!draggedRing_) return;
    // Grabbed right of centre: the ring snaps under the finger horizontally.
    if (grabOffset_.x < 0) grabOffset_.x = 0;
    draggedRing_->setPosition(p + grabOffset_);
    const float w = winSize().width;
    // In a window 320 wide, a finger at 315 with an offset of 10 asks for 325 and the ring stops
    // at 320.
    if (draggedRing_->getPositionX() > w) draggedRing_->setPositionX(w);
}

void GameLayer::onTouchEnded(engine::Touch*) {
    // By taps, a picked ring stays up until the next tap.
    if (!tapToMove_ || !tapHeld_) touchEnds();
}

void GameLayer::touchEnds() {
    touching_ = false;
    // draggedRing_ is left set after the release, so it keeps naming the latest ring picked, and a
    // second call merely restarts the fades.
    if (!draggedRing_) return;
    if (engine::Node* glow = draggedRing_->getChildByTag(kRingGlowTag)) {
        glow->stopAllActions();
        glow->runAction(engine::FadeOut::create(0.2f));
    }
    draggedRing_->stopAllActions();
    draggedRing_->runAction(engine::FadeTo::create(0.4f, piece_look::kRingRestOpacity));
}

// Drives two separate hints: the tutorial hand on spot 1 and the answer-button hint after 60 s.
// Both pause while the done menu is visible, including its 0.3 s fade-out.
void GameLayer::hintStep(float dt) {
    if (doneMenu_->isVisible()) return;
    if (origin_->spot() == 1 && !touching_) {
        // The timer is tested before dt is added. With steps of 0.03 s it reaches 0.12 after four
        // frames, and the fifth starts the hand.
        if (static_cast<double>(handTimer_) > 0.1) {
            handTimer_ = 0;
            // Also sends the following frames to the branch below, so on spot 1 the 60 s count
            // advances only while the hand plays or a touch is down.
            touching_ = true;  // marks the hand as playing
            engine::Node* firstRing = rings_.empty() ? nullptr : playLayer_->getChildByTag(rings_.front().id);
            if (helpHand_ && firstRing) {
                helpHand_->stopAllActions();
                helpHand_->setPosition(firstRing->getPosition());
                helpHand_->runAction(engine::Sequence::create({engine::CallFunc::create([this] { moveFirstHand(); })}));
            }
        }
        handTimer_ += dt;
    } else if (!hintGiven_) {
        hintTimer_ += dt;
        if (hintTimer_ > 60.0f) {
            hintTimer_ = 0;
            // Limits the hint to one firing until resetTipPlayer clears the flag.
            hintGiven_ = true;
            tipPlayer();
        }
    }
}

void GameLayer::moveFirstHand() {
    if (!helpHand_ || rings_.empty() || stars_.empty()) return;
    engine::Node* firstRing = playLayer_->getChildByTag(rings_.front().id);
    if (!firstRing) return;
    // Uses the sprite's position instead of the level data, so the hand starts where the player
    // has left the ring.
    const engine::Vec2 a = firstRing->getPosition();
    const engine::Vec2 b = stars_.front();
    helpHand_->setPosition(a);

    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    // Moves at a quarter of the window's width per second, but for at least 0.6 s. In a window 320
    // wide, a distance of 200 takes 200 / 80 = 2.5 s; a distance of 40 would take 0.5 s and is
    // raised to 0.6.
    float t = d / (winSize().width / 4);
    if (t < 0.6f) t = 0.6f;

    // The move of zero length happens while the hand is faded out, so its jump back to the ring is
    // not seen.
    helpHand_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::FadeIn::create(0.5f),
        engine::MoveTo::create(t, b),
        engine::FadeOut::create(0.5f),
        engine::MoveTo::create(0.0f, a),
        engine::DelayTime::create(0.2f),
    })));
}

void GameLayer::tipPlayer() {
    if (parentScene_) parentScene_->tipPlayer();
}

// Sets only the flag: the next update swaps rings for answer hands, onDraw switches the links and
// label, and touchBegins clears it again.
void GameLayer::setShowTip(bool) { showAnswer_ = true; }

void GameLayer::resetTipPlayer() {
    hintGiven_ = false;
    hintTimer_ = 0;
}

// ---- evaluation and completion ----------------------------------------------

bool GameLayer::CheckDot(const engine::Vec2& p) {
    if (showAnswer_) return true;
    // isDotLinked gets the ids and links from rings_, but asks this callback for each ring's
    // present centre and width. Returning false reports a ring without a sprite.
    return isDotLinked(p, rings_, [this](int id, engine::Vec2& position, float& width) {
        engine::Node* ring = playLayer_->getChildByTag(id);
        if (!ring) return false;
        position = ring->getPosition();
        width = ring->getContentSize().width;
        return true;
    });
}

void GameLayer::update(float dt) {
    for (const auto& hand : answerHands_) hand->setVisible(showAnswer_);
    for (const auto& ring : ringSprites_) ring->setVisible(!showAnswer_);

    hintStep(dt);

    const std::size_t lit = updateStars();
    const int found = updateHiddenStars();
    // The second condition keeps a level without stars from counting as complete, as 0 == 0 would
    // otherwise hold.
    const bool complete = lit == starSprites_.size() && lit >= 1;
    if (complete) {
        // Stored on every complete frame, not just the first, because the player can go on moving
        // rings and find or lose hidden stars before pressing done. gameWin reads this value back.
        UserData::getInstance()->setStar(found);
        // With the answer on display every star counts as lit, so completion then must not bring
        // up the button.
        if (doneShown_ || showAnswer_) return;
        offerDone();
    } else if (doneShown_) {
        withdrawDone();
    }
}

// Counts the lit stars and starts an effect only where a star's result differs from the state in
// its tag.
std::size_t GameLayer::updateStars() {
    UserData* data = UserData::getInstance();
    std::size_t lit = 0;
    for (const auto& star : starSprites_) {
        if (CheckDot(star->getPosition())) {
            ++lit;
            if (star->getTag() == 0) {
                star->setTag(1);
                // Only draw the random number when a sound will be played.
                if (data->getSound()) {
                    // Takes k from the first decimal of the draw: 0.45 gives k = 4, and 4 % 3 = 1
                    // picks the first file. Of the values 0 to 9, three lead to each of the first
                    // two files and four (0, 3, 6, 9) to the third.
                    const int k = static_cast<int>(engine::randomUnit() * 10);
                    const char* file = k % 3 == 1   ? "sfx_game_bule_light_1.mp3"
                                       : k % 3 == 2 ? "sfx_game_bule_light_2.mp3"
                                                    : "sfx_game_bule_light_3.mp3";
                    data->playEffect(file);
                }
                ShowDotAction(star.get());
            }
        } else if (star->getTag() == 1) {
            star->setTag(0);
            HideDotAction(star.get());
        }
    }
    return lit;
}

// Works like updateStars, but the count does not affect completion: it becomes the number of stars
// earned.
int GameLayer::updateHiddenStars() {
    int found = 0;
    for (const auto& star : hiddenStarSprites_) {
        if (CheckDot(star->getPosition())) {
            ++found;
            if (star->getTag() == 0) {
                star->setTag(1);
                star->setVisible(true);  // once uncovered, it stays visible
                UserData::getInstance()->playEffect("sfx_game_yellow_light.mp3");
                ShowStarAction(star.get());
            }
        } else if (star->getTag() == 1) {
            star->setTag(0);
            HideStarAction(star.get());
        }
    }
    return found;
}

void GameLayer::offerDone() {
    doneShown_ = true;
    handTimer_ = 0;

    doneMenu_->setVisible(true);
    // Cancels a withdrawal still in progress. Its final callback would otherwise hide the button
    // just after it was offered again.
    doneMenu_->stopAllActions();
    doneMenu_->runAction(engine::lessMotion(engine::FadeIn::create(0.3f)));
    UserData::getInstance()->playEffect("sfx_game_done.mp3");

    if (origin_->spot() == 1) {
        doneGlow_->setVisible(true);
        doneGlow_->setBlendFunc(engine::BlendFunc::ADDITIVE);
        if (!engine::reducedMotion())
            doneGlow_->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f)})));
        if (hintLabel_) {
            hintLabel_->setTextColor(kHintDoneColour);
            hintLabel_->setString(kSpot1Done);
        }
    }

    // The light is created at the first offer and kept as a child; later offers fade the same
    // sprite in again instead of stacking another.
    if (engine::Node* light = getChildByTag(kDoneLightTag)) {
        light->stopAllActions();
        light->runAction(engine::FadeIn::create(0.3f));
    } else {
        engine::Sprite* doneLight = engine::Sprite::create("game_donelight.png");
        coverWindow(doneLight);
        doneLight->setOpacity(0);
        doneLight->runAction(engine::FadeIn::create(0.3f));
        doneLight->setTag(kDoneLightTag);
        addChild(doneLight, 0);
    }
}

void GameLayer::withdrawDone() {
    // Cleared at once, while the menu is still fading, so that completing the level again within
    // those 0.3 s can offer the button anew.
    doneShown_ = false;
    doneMenu_->stopAllActions();
    engine::Menu* menu = doneMenu_;
    doneMenu_->runAction(engine::Sequence::create({
        engine::FadeOut::create(0.3f),
        engine::CallFunc::create([this, menu] { setObjVisible(menu, false); }),
    }));
    // Ends the endless pulse, so that the next offer does not add a second one to it.
    doneGlow_->stopAllActions();
    doneGlow_->setVisible(false);
    if (engine::Node* light = getChildByTag(kDoneLightTag)) {
        light->stopAllActions();
        light->runAction(engine::FadeOut::create(0.3f));
    }
    if (origin_->spot() == 1 && hintLabel_) {
        hintLabel_->setTextColor(kHintColour);
        hintLabel_->setString(kSpot1Hint);
    }
}

// Swaps the unlit image for the lit one: the lit child appears at once and grows after 0.1 s while
// the star itself fades out. The glow is a single pulse, over after 0.1 + 0.3 + 0.3 = 0.7 s.
void GameLayer::ShowDotAction(engine::Sprite* star) {
    if (engine::Node* lit = star->getChildByTag(kLitTag)) {
        lit->stopAllActions();
        lit->setOpacity(piece_look::kLitOpacity);
        lit->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.1f),
                                      engine::lessMotion(engine::ScaleTo::create(0.2f, piece_look::kLitDotScale))}));
    }
    if (engine::Node* glow = star->getChildByTag(kGlowTag)) {
        glow->stopAllActions();
        glow->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::FadeTo::create(0.3f, 128), engine::FadeOut::create(0.3f)}));
    }
    star->runAction(engine::FadeOut::create(0.1f));
}

// Reverses ShowDotAction: the lit image shrinks to normal size by 0.3 s, when the unlit star is
// fully back, and has faded by 0.4 s.
void GameLayer::HideDotAction(engine::Sprite* star) {
    if (engine::Node* lit = star->getChildByTag(kLitTag)) {
        lit->stopAllActions();
        lit->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f),
                                                 engine::lessMotion(engine::ScaleTo::create(0.2f, 1.0f)),
                                                 engine::FadeOut::create(0.1f)}));
    }
    if (engine::Node* glow = star->getChildByTag(kGlowTag)) {
        glow->stopAllActions();
        glow->runAction(engine::FadeOut::create(0.3f));
    }
    star->runAction(engine::FadeIn::create(0.3f));
}

// Unlike a plain star, a found hidden star keeps its base image at a fixed opacity under the lit
// one, and the lit image fades in without growing.
void GameLayer::ShowStarAction(engine::Sprite* star) {
    if (engine::Node* lit = star->getChildByTag(kLitTag)) {
        lit->stopAllActions();
        lit->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::FadeTo::create(0.2f, piece_look::kLitOpacity)}));
    }
    if (engine::Node* glow = star->getChildByTag(kGlowTag)) {
        glow->stopAllActions();
        glow->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::FadeTo::create(0.3f, 128), engine::FadeOut::create(0.3f)}));
    }
    star->setOpacity(piece_look::kFoundHiddenOpacity);
}

void GameLayer::HideStarAction(engine::Sprite* star) {
    if (engine::Node* lit = star->getChildByTag(kLitTag)) {
        lit->stopAllActions();
        lit->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::FadeOut::create(0.2f)}));
    }
    if (engine::Node* glow = star->getChildByTag(kGlowTag)) {
        glow->stopAllActions();
        glow->runAction(engine::FadeOut::create(0.2f));
    }
    star->stopAllActions();
    // The wait of 0.3 s lets the lit image finish first (0.1 + 0.2); the base is gone after 0.5 s.
    // Only the opacity drops, the visible flag stays set.
    star->runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::FadeOut::create(0.2f)}));
}

void GameLayer::gameWin() {
    ENGINE_LOGD("main", "GameLayer::gameWin");
    // Opacity runs to 255, so 250 lets a press through just before the fade-in ends. A button
    // being withdrawn soon falls below it and is refused too.
    if (doneMenu_->getOpacity() < 250) return;  // still fading in
    // The button stays up during the closing animation: a second tap must not
    // save the next spot's stars or skip a spot.
    if (won_) return;
    // While the bought answer shows, every hidden star counts as linked, so a
    // press now would save stars the player has not found: like any other
    // touch it only closes the answer, and the real positions are judged again.
    if (showAnswer_) {
        // The next update judges the real ring positions and withdraws the button if they do not
        // complete the level.
        showAnswer_ = false;
        return;
    }
    UserData* data = UserData::getInstance();
    data->playBtnEffect();

    // Stopping updates and removing the listeners freezes the result: no further frame changes the
    // star count and no touch moves a ring while the layer spins away.
    unscheduleUpdate();
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    won_ = true;
    for (const auto& ring : ringSprites_) ring->setVisible(false);

    PlayEnd end;
    end.completed = true;
    // These are positions within the play layer, so the rotation and scaling started below do not
    // affect them.
    for (const auto& ring : ringSprites_) end.rings.push_back(ring->getPosition());
    end.window = winSize();
    end.stars = data->getStar();
    origin_->won(end);

    // The scene takes over at 0.6 s, while the turn and shrink are set to last 1.0 s.
    playLayer_->runAction(engine::Spawn::create({
        engine::lessMotion(engine::RotateTo::create(1.0f, 180.0f)),
        engine::lessMotion(engine::ScaleTo::create(1.0f, 0.0f)),
        engine::Sequence::create({engine::DelayTime::create(0.6f), engine::CallFunc::create([this] { gameOver(); })}),
    }));
}

void GameLayer::gameOver() {
    ENGINE_LOGD("main", "GameLayer::gameOver");
    if (parentScene_) parentScene_->gameOver();
}

// ---- drawing ------------------------------------------------------------------

void GameLayer::draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) {
    // The renderer is given a pointer to the command, so it is a member that outlives this call.
    // The lambda copies the transform, since the reference may no longer be valid when the command
    // runs.
    lineCommand_.init(0);
    lineCommand_.func = [this, transform, flags] { onDraw(transform, flags); };
    renderer.addCustomCommand(&lineCommand_);
    Layer::draw(renderer, transform, flags);
}

void GameLayer::onDraw(const engine::Mat4& transform, uint32_t flags) {
    // The links disappear as soon as the level is won, along with the rings.
    if (won_) return;
    GameFunction::GetInstance();
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    engine::Texture2D* texture = cache->addImage("line_white.png");
    const engine::Vec2 offset = playLayer_->getPosition();
    engine::Node* answerLabel = getChildByTag(kAnswerLabelTag);

    if (showAnswer_) texture = cache->addImage("line_tip.png");
    if (answerLabel) answerLabel->setVisible(showAnswer_);
    // The answer layout joins the answer hands, whose tags are the ring ids + 1000.
    const std::vector<SBallMove>& rings = showAnswer_ ? answerRings_ : rings_;
    const int tagOffset = showAnswer_ ? kAnswerHandOffset : 0;
    for (const SBallMove& ring : rings) {
        engine::Node* a = playLayer_->getChildByTag(ring.id + tagOffset);
        if (!a) continue;
        for (int v : ring.links) {
            engine::Node* b = playLayer_->getChildByTag(v + tagOffset);
            if (b) drawDashedLink(a->getPosition(), b->getPosition(), offset, texture, transform, flags);
        }
    }
}
