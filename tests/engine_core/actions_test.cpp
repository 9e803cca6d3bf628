// Action timing: exact durations at 60 fps, carried-over time, start values
// read when an action starts, and pausing with the node's running state.
#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

// Steps until `done` says so; returns the 1-based frame, or -1 after `limit`.
template <class Done>
int framesUntil(HeadlessRunner& run, Done done, int limit = 600) {
    // The step comes before the test, so a condition that already holds on entry still reports
    // frame 1, and exactly `limit` frames run before giving up with -1.
    for (int frame = 1; frame <= limit; ++frame) {
        run.step(1);
        if (done()) return frame;
    }
    return -1;
}

// Degrees between two headings, 0..180.
float angleApart(float a, float b) {
    // Whole turns drop out first, then the shorter side is taken: 350 against 10 gives 340 and so
    // 20, while 370 against 10 gives 360, which fmod turns into 0.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360 - d);
}

}  // namespace

class ActionsTest : public EngineTest {};

TEST_F(ActionsTest, DelayThenFadeEndsExactlyOnFrame24) {
    Node* node = Node::create();
    scene->addChild(node);
    bool finished = false;
    // At 60 frames a second the delay takes 6 frames and the fade 18. The callback takes no time
    // itself, so it runs in the frame that completes the fade, 6 + 18 = 24.
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), FadeTo::create(0.3f, 0), CallFunc::create([&] { finished = true; })}));
    // Stepping one frame at a time makes this fail for an early finish as well as a late one.
    EXPECT_EQ(framesUntil(run, [&] { return finished; }), 24);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, InstantAfterDelayFiresInTheFrameTheDelayEnds) {
    struct Case {
        float delay;
        int frame;
    };
    // Each frame number is the delay times 60, such as 0.6 * 60 = 36. The last case is the
    // shortest delay that fills a whole frame and has to fire on the very first step.
    for (const Case c : {Case{0.6f, 36}, Case{1.0f, 60}, Case{0.5f, 30}, Case{1.0f / 60, 1}}) {
        Node* node = Node::create();
        scene->addChild(node);
        // The callback reads `frame` by reference, so it records the loop's value at the moment it
        // fires, not the value when the action was made.
        int firedAt = -1, frame = 0;
        node->runAction(Sequence::create({DelayTime::create(c.delay), CallFunc::create([&] { firedAt = frame; })}));
        // The counter moves on after the step, so the callback sees the number of the frame in
        // progress. If nothing fires, the loop ends after 100 frames and firedAt stays -1.
        for (frame = 1; frame <= 100 && firedAt < 0; ++frame) run.step(1);
        EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, SequencesAndRepeatsHandLeftoverTimeToTheNextStep) {
    // Steps of 0.025 s end between frames; four of them end exactly at 0.1 s
    // (frame 6) only if each step's overshoot counts towards the next.
    auto quarter = [] { return DelayTime::create(0.025f); };
    Node* node = Node::create();
    scene->addChild(node);
    int seqAt = -1, repAt = -1, frame = 0;
    // Each delay is 1.5 frames long. If the overshoot were lost, each would round up to 2 frames
    // and the callback would come at frame 8 instead of 6.
    node->runAction(
        Sequence::create({quarter(), quarter(), quarter(), quarter(), CallFunc::create([&] { seqAt = frame; })}));
    // The same four delays as one Repeat: the overshoot has to pass from cycle to cycle inside it
    // and then on to the sequence around it.
    node->runAction(Sequence::create({Repeat::create(quarter(), 4), CallFunc::create([&] { repAt = frame; })}));
    // All 20 frames run even after both callbacks have fired, so a second firing would overwrite
    // the recorded frame and show up below.
    for (frame = 1; frame <= 20; ++frame) run.step(1);
    EXPECT_EQ(seqAt, 6);
    EXPECT_EQ(repAt, 6);
}

TEST_F(ActionsTest, StandaloneActionAdvancesByTheFirstFramesFullStep) {
    Node* node = Node::create();
    scene->addChild(node);
    // The move lasts 6 frames, so it covers 60 / 6 = 10 units in each. A first frame spent on
    // nothing but starting the action would leave x at 0 after one step.
    node->runAction(MoveTo::create(0.1f, Vec2(60, 0)));
    run.step(1);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    // framesUntil counts from 1 again, so 5 here plus the step above makes the full 6 frames.
    EXPECT_EQ(framesUntil(run, [&] { return node->getNumberOfRunningActions() == 0; }), 5);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTimeIntoTheNextCycle) {
    // Cycles of 0.025 s at 1/60 s frames: 40 cycles take exactly 60 frames
    // only if the overshoot of each cycle counts towards the next.
    Node* node = Node::create();
    scene->addChild(node);
    int cycles = 0;
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.025f), CallFunc::create([&] { ++cycles; })})));
    // Without the carried time each cycle would take 2 frames instead of 1.5, giving 30 cycles
    // here rather than 40.
    run.step(60);
    EXPECT_EQ(cycles, 40);
    // A second full second shows that the carried time does not drift as cycles add up.
    run.step(60);
    EXPECT_EQ(cycles, 80);
}

TEST_F(ActionsTest, RepeatRunsItsCountWithExactTotalDuration) {
    Node* node = Node::create();
    scene->addChild(node);
    int cycles = 0;
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++cycles; })}), 3));
    // Cycles end at frames 6, 12 and 18, so frame 17 is the last one with two of them done.
    run.step(17);
    EXPECT_EQ(cycles, 2);
    run.step(1);  // frame 18 = 0.3 s
    EXPECT_EQ(cycles, 3);
    // Long enough for five more cycles of 6 frames, so a repeat that ran past its count would be
    // noticed.
    run.step(30);
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FadeStartsFromTheOpacityAtItsStart) {
    Node* node = Node::create();
    scene->addChild(node);
    node->setOpacity(100);
    node->runAction(Sequence::create({DelayTime::create(0.5f), FadeTo::create(0.5f, 200)}));
    // Stops at 0.25 s, in the middle of the delay, when the fade has not yet started.
    run.step(15);
    node->setOpacity(0);  // changed while the delay runs: the fade starts here
    run.step(15 + 15);    // halfway through the fade
    // Halfway from 0 to 200 is 100. Had the fade taken its start value in runAction, when the
    // opacity was 100, this would be 150. The tolerance leaves room for rounding to whole opacity
    // steps.
    EXPECT_NEAR(node->getOpacity(), 100, 2);
    run.step(15);
    EXPECT_EQ(node->getOpacity(), 200);

    // Set right after runAction, before any frame: still the start value.
    Node* other = Node::create();
    scene->addChild(other);
    // The opacity is set to 0 after this call. Reading the start value here would fade from full
    // to full and stay at 255, whereas a start from 0 is at about 128 after half the time.
    other->runAction(FadeIn::create(0.5f));
    other->setOpacity(0);
    run.step(15);
    EXPECT_NEAR(other->getOpacity(), 128, 2);
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestAction) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Spawn::create({ScaleTo::create(0.2f, 2.0f), MoveTo::create(0.5f, Vec2(30, 30))}));
    // 12 frames are 0.2 s: the scaling is done, but the move still has 18 frames to go. The Spawn
    // counts as one running action until its longest part ends.
    run.step(12);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    run.step(18);
    EXPECT_EQ(node->getPosition(), Vec2(30, 30));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RotateToTurnsTheShortWay) {
    struct Case {
        float from, to, halfway;
    };
    // A half turn keeps the sign of the plain difference (0 -> 180 turns clockwise).
    for (const Case c : {Case{0, 180, 90}, Case{0, 90, 45}, Case{350, 10, 360}, Case{10, 350, 0}, Case{90, -90, 0},
                         Case{-170, 170, -180}, Case{0, 270, -45}}) {
        Node* node = Node::create();
        scene->addChild(node);
        // Worked cases: -170 to 170 differs by 340, so the short way is -20 and halfway lies at
        // -180. 90 to -90 is a half turn whose plain difference is negative, so it passes through
        // 0 rather than 180.
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.0f, c.to));
        run.step(30);
        // Headings are compared, not raw numbers, because a turn from 350 to 10 may pass through
        // 360 and end at 370.
        EXPECT_NEAR(angleApart(node->getRotation(), c.halfway), 0, 0.01) << c.from << " -> " << c.to;
        run.step(30);
        EXPECT_NEAR(angleApart(node->getRotation(), c.to), 0, 0.01) << c.from << " -> " << c.to;
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, EaseCurves) {
    // These two actions are never run on a node. They serve to evaluate the curves directly, so
    // the inner moves do not matter.
    auto* quintic = EaseQuinticOut::create(MoveTo::create(1, Vec2()));
    auto* elastic = EaseElasticOut::create(MoveTo::create(1, Vec2()), 0.3f);
    for (float t : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
        EXPECT_NEAR(quintic->ease(t), 1 - std::pow(1 - t, 5), 1e-6) << t;
    }
    // Both ends have to be met, or an eased action would jump as it starts or miss its target as
    // it ends.
    EXPECT_FLOAT_EQ(elastic->ease(0), 0);
    EXPECT_FLOAT_EQ(elastic->ease(1), 1);
    // Overshoots past 1 early, then settles close to it.
    float peak = 0;
    for (int i = 1; i < 100; ++i) peak = std::max(peak, elastic->ease(i / 100.0f));
    EXPECT_GT(peak, 1.2f);
    EXPECT_NEAR(elastic->ease(0.95f), 1, 0.01);
}

TEST_F(ActionsTest, ElasticScaleOvershootsThenSettlesOnTheTarget) {
    Node* node = Node::create();
    scene->addChild(node);
    // Going from scale 0 to 1 makes the node's scale equal to the curve's own value, so the peak
    // can be compared with the same 1.2 as in EaseCurves.
    node->setScale(0);
    node->runAction(EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f), 0.3f));
    float peak = 0;
    // 59 of the 60 frames are sampled one by one, because the overshoot lies between the ends. The
    // last frame is checked separately for landing exactly on the target.
    for (int i = 0; i < 59; ++i) {
        run.step(1);
        peak = std::max(peak, node->getScale());
    }
    EXPECT_GT(peak, 1.2f);
    run.step(1);
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsOfANodeNotYetRunningWaitUntilItEnters) {
    // For much of this test the node has no parent to own it, so this reference keeps it alive
    // across the frames.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveTo::create(0.5f, Vec2(100, 0)));
    int updates = 0;
    node->schedule([&](float) { ++updates; }, 0, "count");
    // 30 frames would be the whole move, so any time counted before the node enters would show in
    // its position.
    run.step(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(updates, 0);

    scene->addChild(node.get());
    run.step(15);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);
    EXPECT_EQ(updates, 15);

    // Off the scene: frozen where it was; back on: carries on from there.
    node->removeFromParent(false);
    // Removing with `false` skips the cleanup that would drop the action and the schedule, and
    // these frames must not use up the remaining 15 of the move.
    run.step(30);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);
    EXPECT_EQ(updates, 15);
    scene->addChild(node.get());
    run.step(15);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(updates, 30);
}

TEST_F(ActionsTest, StoppingTheFrameLoopFreezesActionsAndUpdates) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveTo::create(1.0f, Vec2(60, 0)));
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    run.step(30);
    director()->stopAnimation();
    const uint64_t frames = director()->getTotalFrames();
    // While stopped, steps neither move the node nor count as frames. The 30 steps after the
    // restart then complete the 60 that the move needs.
    run.step(100);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(director()->getTotalFrames(), frames);
    director()->startAnimation();
    run.step(30);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(ticks, 60);
}

TEST_F(ActionsTest, RemovingWithCleanupStopsActionsAndSchedules) {
    RefPtr<Node> kept = Node::create();
    scene->addChild(kept.get());
    Node* child = Node::create();
    kept->addChild(child);
    int fired = 0;
    // The action sits on the child and the schedule on its parent, so the cleanup has to reach the
    // whole subtree, not just the node being removed.
    child->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++fired; })}));
    kept->scheduleOnce([&](float) { ++fired; }, 0.1f, "once");
    kept->removeFromParent(true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(kept->isScheduled("once"));
    // Back in the running scene, anything that survived the cleanup would fire by frame 6, well
    // within the 30 frames run here.
    scene->addChild(kept.get());
    run.step(30);
    EXPECT_EQ(fired, 0);
}

TEST_F(ActionsTest, ActionTagsAndRemoveSelf) {
    Node* node = Node::create();
    scene->addChild(node);
    Action* blink = node->runAction(RepeatForever::create(
        Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create(), DelayTime::create(0.1f)})));
    blink->setTag(7);
    EXPECT_EQ(node->getActionByTag(7), blink);
    // Hide acts in the first frame and Show would follow at frame 6, so after 3 frames the node is
    // hidden.
    run.step(3);
    EXPECT_FALSE(node->isVisible());
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // Stopping an action leaves the node as it was at that moment: it stays hidden, since nothing
    // is left to run Show.
    run.step(30);
    EXPECT_FALSE(node->isVisible());

    RefPtr<Node> watched = Node::create();
    scene->addChild(watched.get());
    // RemoveSelf drops the running sequence along with the node's other actions, so the fade
    // behind it gets no turn and the opacity stays at 255.
    watched->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), FadeOut::create(0.1f)}));
    run.step(6);
    EXPECT_EQ(watched->getParent(), nullptr);
    EXPECT_EQ(watched->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(watched->getOpacity(), 255);
}

TEST_F(ActionsTest, SchedulesFireOnTimeAndMayUnscheduleThemselves) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<int> onceAt, everyAt;
    int frame = 0;
    node->scheduleOnce([&](float) { onceAt.push_back(frame); }, 0.5f, "once");
    node->schedule(
        [&](float) {
            everyAt.push_back(frame);
            // The third call removes the schedule from inside its own callback. Otherwise it would
            // be called again at frames 60, 75 and 90, all within the loop below.
            if (everyAt.size() == 3) node->unschedule("every");
        },
        0.25f, "every");
    for (frame = 1; frame <= 90; ++frame) run.step(1);
    EXPECT_EQ(onceAt, std::vector<int>({30}));
    EXPECT_EQ(everyAt, std::vector<int>({15, 30, 45}));
}

TEST_F(ActionsTest, CallbacksMayStopRestartOrFreeTheirOwnNode) {
    // A step that stops everything on its node and starts something new: the
    // old sequence goes no further, the new action starts with the next frame.
    Node* node = Node::create();
    scene->addChild(node);
    int after = 0;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                          node->stopAllActions();
                                          node->runAction(MoveTo::create(0.1f, Vec2(60, 0)));
                                      }),
                                      CallFunc::create([&] { ++after; })}));
    run.step(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The new move gets no share of the frame it was created in, so the node is still at 0 and
    // needs 6 full frames more.
    EXPECT_EQ(node->getPositionX(), 0);
    run.step(6);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(after, 0);

    // Nodes held only by their parent, freed from their own callbacks.
    int ran = 0;
    for (int how = 0; how < 3; ++how) {
        Node* doomed = Node::create();
        scene->addChild(doomed);
        // `doomed` is copied because each round has its own node. The count goes up before the
        // removal, which may free the node together with the callback that holds these captures.
        auto drop = [doomed, &ran] {
            ++ran;
            doomed->removeFromParent();
        };
        if (how == 0) doomed->scheduleOnce([drop](float) { drop(); }, 0.05f, "drop");
        // The fade comes after the callback in the same Spawn, so it must cope with its node
        // having been removed earlier in the step.
        if (how == 1) doomed->runAction(Spawn::create({CallFunc::create(drop), FadeOut::create(0.2f)}));
        if (how == 2)
            doomed->runAction(
                RepeatForever::create(Sequence::create({DelayTime::create(0.05f), CallFunc::create(drop)})));
    }
    // The 0.05 s ones fire at frame 3. A total of exactly 3 also shows that the endless repeat did
    // not begin another cycle on its removed node.
    run.step(10);
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionsTest, AnActionStoppedBeforeItsFirstStepForgetsItsNode) {
    for (bool started : {false, true}) {
        SCOPED_TRACE(started);
        Node* node = Node::create();
        scene->addChild(node);
        // The references keep both actions alive after the node lets go of them, so that their
        // targets can still be read.
        RefPtr<Action> kept(node->runAction(Sequence::create({DelayTime::create(1), FadeOut::create(1)})));
        RefPtr<Action> ease(node->runAction(EaseQuinticOut::create(MoveTo::create(1, Vec2(5, 5)))));
        if (started) run.step(1);
        EXPECT_EQ(kept->getTarget(), node);
        node->removeFromParent();  // with cleanup; the node goes now or with the frame
        // The target has to be cleared whether or not the action ever ran, or someone still
        // holding the action would be left with a pointer to a freed node.
        EXPECT_EQ(kept->getTarget(), nullptr);
        EXPECT_EQ(ease->getTarget(), nullptr);
    }
}
