/*
 * Drives a TweenManager with hand-fed time steps and checks values, callback order and handle
 * validity after each, so no test depends on a real clock. A tween reads its start through a
 * getter, writes through a setter and may carry a target, which is both the key for Kill() and the
 * test of whether its owner still lives. Sequences take over tweens and place them on a timeline
 * of their own. The fixture's value, write count and log are the shared state that the tests
 * compare against. Later tests change the manager from inside its own callbacks, where the order
 * of creation and the moment a new tween starts matter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/PunchCurve.h"
#include "platform/tween/TweenManager.h"

namespace engine {
namespace {

// A value some tweens animate, with a liveness flag and a log of what happened.
struct TweenFixture : ::testing::Test {
    TweenManager tweens;
    float value = 0;
    bool alive = true;
    // Counts setter calls, because a tween that writes the same value again can't be told from an
    // idle one by looking at value.
    int writes = 0;
    std::vector<std::string> log;

    // The address of value is the key that Kill(&value) matches. The lambda reads alive anew at
    // each call, so a test can let the owner die partway through.
    TweenTarget Target() {
        return {&value, [this] { return alive; }};
    }
    // Builds a tween of value towards end. No start is passed: the getter supplies it when the
    // tween begins to play.
    Tween FloatTo(float end, float duration) {
        return tweens.To<float>(
            Target(), [this] { return value; },
            [this](float v) {
                value = v;
                ++writes;
            },
            end, duration);
    }
    std::function<void()> Note(std::string what) {
        // Captures the text by copy, since the callback runs long after the argument is gone.
        return [this, what] { log.push_back(what); };
    }
    // Feeds the same time to the game clock and the real clock. Tests that need the two to differ
    // call Update() themselves.
    void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            tweens.Update(seconds, seconds);
    }
};

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndPassesItsKnownMidpoint) {
    struct Case {
        Ease ease;
        float mid;
    };
    // In and Out partners mirror each other, so their midpoints add up to 1: InCubic gives 0.5
    // cubed = 0.125 and OutCubic 0.875. The Back and Elastic eases leave the range 0 to 1 on the
    // way, so callers can't rely on a clamped result.
    const Case cases[] = {
        {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},   {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-5f);
        // Progress outside 0 to 1 is held at the nearer end.
        EXPECT_EQ(Evaluate(c.ease, -3), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 7), 1.0f);
    }
}

TEST_F(TweenFixture, ValueTweensLandExactlyOnTheirEndValue) {
    Vec3 position{0.1f, 0.2f, 0.3f};
    Color color{0.3f, 0.6f, 0.9f, 0.7f};
    Quat rotation = Quat::Euler({10, 20, 30});
    const Vec3 endPosition{-1.7f, 3.3f, 0.9f};
    const Color endColor{0.11f, 0.97f, 0.5f, 0.13f};
    const Quat endRotation = Quat::Euler({170, -40, 77});
    FloatTo(0.7f, 1.0f / 3).SetEase(Ease::OutElastic);
    tweens.To<Vec3>(
        {}, [&] { return position; }, [&](Vec3 v) { position = v; }, endPosition, 0.3f);
    tweens
        .To<Color>(
            {}, [&] { return color; }, [&](Color c) { color = c; }, endColor, 0.4f)
        .SetEase(Ease::InOutBack);
    tweens.To<Quat>(
        {}, [&] { return rotation; }, [&](Quat q) { rotation = q; }, endRotation, 0.5f);

    // Forty frames come to about 0.67 seconds, past the longest tween at 0.5.
    Step(1.0f / 60, 40);

    // Exact comparison on purpose: blending start and end at progress 1 can be off by a rounding
    // error, so the last write has to be the end value itself.
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(position, endPosition);
    EXPECT_EQ(color, endColor);
    EXPECT_EQ(rotation, endRotation);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, TheStartIsReadWhenTheDelayEndsAndTheEaseShapesTheWay) {
    Tween t = FloatTo(10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_EQ(writes, 0);
    value = 2;  // moved by someone else during the delay
    // This step uses up the rest of the delay and leaves no time to play, so the tween reads 2 as
    // its start and sits there.
    Step(0.25f);
    EXPECT_EQ(value, 2);
    Step(0.5f);
    // Halfway from the late start: 2 + (10 - 2) * 0.5 = 6. A start read at creation would have
    // given 5.
    EXPECT_FLOAT_EQ(value, 6);
    EXPECT_TRUE(t.IsValid());
    Step(0.5f);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(t.IsValid());
}

TEST_F(TweenFixture, CompletionRunsExactlyOnceEvenWhenOneStepPassesTheEnd) {
    int updates = 0;
    FloatTo(1, 0.5f).SetLoops(3).OnUpdate([&] { ++updates; }).OnComplete(Note("loops"));
    FloatTo(1, 0).OnComplete(Note("instant"));
    tweens.DelayedCall(0.2f, Note("call"));

    Step(100);
    // A second long step would bring out any callback that fires twice.
    Step(100);

    // Within one step the order is that of creation, not of due time: the looped tween is due at
    // 1.5 seconds, yet it reports before the instant one.
    EXPECT_EQ(log, (std::vector<std::string>{"loops", "instant", "call"}));
    // Three loops passed in a single step still make one update call.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenFixture, AZeroDurationTweenCompletesOnItsFirstUpdateEvenAtTimeScaleZero) {
    FloatTo(4, 0).OnComplete(Note("done"));
    // Creating the tween doesn't finish it, even with no duration. That is left to the next
    // Update(), which gives the caller time to attach callbacks.
    EXPECT_EQ(tweens.ActiveCount(), 1);
    tweens.Update(0, 0);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, SequencesPlayTweensIntervalsAndCallbacksInOrder) {
    float other = 0;
    auto otherTo = [&](float end, float duration) {
        return tweens.To<float>(
            {}, [&] { return other; }, [&](float v) { other = v; }, end, duration);
    };
    Sequence seq = tweens.CreateSequence();
    // On the timeline, the first tween runs from 0 to 0.5 with the joined one beside it until
    // 0.25. The interval lasts until 0.75, where the callback sits, and the second tween runs from
    // there to 1.25. The inserted one is placed at 0.125 and waits out its own delay of 0.25, so
    // it plays from 0.375 to 0.5.
    seq.Append(FloatTo(1, 0.5f).OnComplete(Note("first")))
        .Join(otherTo(5, 0.25f).OnComplete(Note("joined")))
        .AppendInterval(0.25f)
        .AppendCallback(Note("callback"))
        .Append(FloatTo(3, 0.5f).OnComplete(Note("second")))
        .Insert(0.125f, otherTo(7, 0.125f).SetDelay(0.25f).OnComplete(Note("inserted")));
    seq.OnComplete(Note("sequence"));
    // Tweens handed to a sequence no longer count on their own.
    EXPECT_EQ(tweens.ActiveCount(), 1);

    std::vector<std::string> at;  // what happened by each quarter second
    for (int i = 0; i < 6; ++i) {
        Step(0.25f);
        at.push_back(std::to_string(log.size()));
    }

    EXPECT_EQ(log, (std::vector<std::string>{"joined", "first", "inserted", "callback", "second",
                                             "sequence"}));
    // Log sizes after each step: "joined" at 0.25, "first" and "inserted" at 0.5, "callback" at
    // 0.75, nothing at 1.0, then "second" and "sequence" at 1.25.
    EXPECT_EQ(at, (std::vector<std::string>{"1", "3", "4", "4", "6", "6"}));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(other, 7);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, ASequencePassedInOneStepRunsEverythingOnceInOrder) {
    Sequence seq = tweens.CreateSequence();
    for (int i = 0; i < 3; ++i) {
        seq.AppendInterval(0.125f).AppendCallback(Note("step" + std::to_string(i)));
    }
    seq.Append(FloatTo(2, 1).OnComplete(Note("tween"))).AppendCallback(Note("last"));
    seq.OnComplete(Note("sequence"));

    // The whole timeline is only 1.375 seconds long, so this one step crosses every entry and must
    // still run them in timeline order.
    Step(60);
    Step(60);

    EXPECT_EQ(log,
              (std::vector<std::string>{"step0", "step1", "step2", "tween", "last", "sequence"}));
    EXPECT_EQ(value, 2);
}

TEST_F(TweenFixture, ALoopedSequencePlaysEveryPassInFull) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(FloatTo(1, 0.5f).SetEase(Ease::Linear).OnComplete(Note("tween")))
        .AppendCallback(Note("callback"));
    seq.SetLoops(3).OnComplete(Note("sequence"));

    Step(0.75f);
    // A pass lasts 0.5 seconds, so 0.75 is halfway through the second. The tween goes back to its
    // first start of 0; had it read value again, it would start at 1 and not move.
    EXPECT_FLOAT_EQ(value, 0.5f);  // second pass, from the start again
    Step(10);

    EXPECT_EQ(log, (std::vector<std::string>{"tween", "callback", "tween", "callback", "tween",
                                             "callback", "sequence"}));
    EXPECT_EQ(value, 1);
}

TEST_F(TweenFixture, TimeScaleZeroHoldsGameTimeButNotRealTimeDelayedCalls) {
    Tween tween = FloatTo(1, 1).SetEase(Ease::Linear);
    Sequence seq = tweens.CreateSequence();
    seq.AppendInterval(0.25f).AppendCallback(Note("sequence"));
    // The last argument picks the clock: false counts game time, while the call below, without it,
    // counts real time.
    tweens.DelayedCall(0.5f, Note("game-time call"), false);
    tweens.DelayedCall(0.5f, Note("real-time call"));
    tweens
        .To<float>(
            {}, [] { return 0.0f; },
            [this](float v) { log.push_back("real " + std::to_string(v)); }, 1, 1)
        .SetUpdateRealTime(true)
        .SetEase(Ease::Linear);
    log.clear();

    // Game time stands still while one second of real time passes in four steps.
    for (int i = 0; i < 4; ++i)
        tweens.Update(0, 0.25f);

    EXPECT_EQ(value, 0);
    EXPECT_EQ(writes, 1);  // its start, and nothing more while held
    EXPECT_TRUE(tween.IsValid());
    // Same frame, order of creation: the delayed call was made before the real-time tween.
    EXPECT_EQ(log, (std::vector<std::string>{"real 0.250000", "real-time call", "real 0.500000",
                                             "real 0.750000", "real 1.000000"}));

    log.clear();
    // The half second of game time reaches both the callback at 0.25 and the delayed call at 0.5.
    // The real-time tween has already ended and adds nothing to the log.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"sequence", "game-time call"}));
}

TEST_F(TweenFixture, KillStopsEveryTweenOfATargetWithoutCompletingIt) {
    float spare = 0;
    Tween a = FloatTo(1, 1).SetEase(Ease::Linear).OnComplete(Note("a"));
    Tween b = FloatTo(5, 2).OnComplete(Note("b"));
    tweens
        .To<float>(
            {&spare}, [&] { return spare; }, [&](float v) { spare = v; }, 1, 1)
        .OnComplete(Note("spare"));
    Step(0.5f);
    const int writesBefore = writes;

    // Returns how many tweens it stopped. Their handles turn invalid at once, without waiting for
    // another Update().
    EXPECT_EQ(tweens.Kill(&value), 2);

    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Step(1);
    // The write count shows that the killed tweens are not even stepped once more.
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(log, std::vector<std::string>{"spare"});
    EXPECT_EQ(spare, 1);
}

TEST_F(TweenFixture, KillWithCompletionJumpsToTheEndAndCallsBackOnce) {
    FloatTo(3, 1).SetDelay(5).OnComplete(Note("done"));
    // The tween is still in its delay and has never read a start, yet completing it writes the end
    // value and runs its callback at once.
    EXPECT_EQ(tweens.Kill(&value, true), 1);
    EXPECT_EQ(value, 3);
    Step(10);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(TweenFixture, KillingOneChildLeavesTheRestOfItsSequencePlaying) {
    float other = 0;
    Sequence seq = tweens.CreateSequence();
    seq.Append(FloatTo(1, 1).OnComplete(Note("killed child")))
        .Append(tweens.To<float>(
            {}, [&] { return other; }, [&](float v) { other = v; }, 2, 1));
    seq.OnComplete(Note("sequence"));
    Step(0.5f);

    // A child inside a sequence is found by its target too. It goes without its callback, while
    // the sequence plays on and still completes.
    EXPECT_EQ(tweens.Kill(&value), 1);
    Step(2);

    EXPECT_EQ(other, 2);
    EXPECT_EQ(log, std::vector<std::string>{"sequence"});
}

TEST_F(TweenFixture, ATweenWhoseTargetDiedEndsQuietly) {
    Tween t = FloatTo(1, 1).OnComplete(Note("tween"));
    Sequence seq = tweens.CreateSequence();
    seq.Append(FloatTo(2, 1).OnComplete(Note("child"))).AppendCallback(Note("after child"));
    seq.OnComplete(Note("sequence"));
    // This sequence has a target itself, so the owner's death ends all of it, callback included.
    // The one above has none and only loses its child.
    Sequence owned = tweens.CreateSequence(Target());
    owned.AppendInterval(1).AppendCallback(Note("owned sequence"));
    Step(0.25f);
    const float held = value;
    const int writesBefore = writes;

    alive = false;
    Step(0.25f);
    Step(2);

    EXPECT_FALSE(t.IsValid());
    EXPECT_EQ(value, held);
    EXPECT_EQ(writes, writesBefore);
    // Neither the dead tween nor the dead child reports completion, but the sequence without a
    // target still reaches its later callback and its end.
    EXPECT_EQ(log, (std::vector<std::string>{"after child", "sequence"}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, APunchShakesAroundTheStartAndEndsExactlyThere) {
    for (float elasticity : {0.0f, 0.5f, 1.0f, 10.0f}) {
        SCOPED_TRACE(elasticity);
        const Vec3 start{1.5f, -2, 0.25f};
        const Vec3 punch{0, 5, 0};
        Vec3 scale = start;
        float most = 0, least = 0;
        tweens.Punch<Vec3>(
            {}, [&] { return scale; },
            [&](Vec3 v) {
                scale = v;
                most = std::max(most, v.y - start.y);
                least = std::min(least, v.y - start.y);
            },
            punch, 0.25f, 15, elasticity);

        // Small steps are needed to land close to the peaks; large ones could jump over them and
        // fail the checks on most. 61 steps of 1/240 second just pass the duration of 0.25.
        Step(1.0f / 240, 61);

        EXPECT_EQ(scale, start);
        EXPECT_GT(most, 0.8f * punch.y);
        EXPECT_LE(most, punch.y + 1e-4f);
        // Elasticity above 1 acts like 1. With 0.5 the swing back may reach -2.5 and has to go
        // below -2; with 10 the limit is -5.
        const float swingBack = std::min(elasticity, 1.0f) * punch.y;
        EXPECT_GE(least, -swingBack - 1e-4f);
        // At zero elasticity there is no swing to the far side, so least stays at 0 and a strict
        // comparison would fail.
        if (elasticity > 0) {
            EXPECT_LT(least, -0.8f * swingBack);
        }
    }
}

TEST(PunchCurve, RestsAtBothEndsAndReachesEveryTurningPoint) {
    EXPECT_EQ(PunchCurve(0, 10, 1), 0.0f);
    EXPECT_EQ(PunchCurve(1, 10, 1), 0.0f);
    // Four swings: turning points at 1/5, 2/5, 3/5 and 4/5 of the way.
    EXPECT_FLOAT_EQ(PunchCurve(0.2f, 4, 0.5f), 1.0f);
    // The peaks shrink evenly, 1, 0.75, 0.5 and 0.25, and those on the far side are also
    // multiplied by the elasticity: 0.75 * 0.5 = 0.375 and 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(PunchCurve(0.4f, 4, 0.5f), -0.375f);
    EXPECT_FLOAT_EQ(PunchCurve(0.6f, 4, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(PunchCurve(0.8f, 4, 0.5f), -0.125f);
}

TEST_F(TweenFixture, PunchesAlsoShakeInterfacePositions) {
    Vec2 anchored{10, 20};
    tweens
        .Punch<Vec2>(
            {}, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, {0, 25}, 1)
        .OnComplete(Note("hop"));
    Step(0.05f);
    EXPECT_GT(anchored.y, 20);
    Step(1);
    EXPECT_EQ(anchored, Vec2(10, 20));
    EXPECT_EQ(log, std::vector<std::string>{"hop"});
}

TEST_F(TweenFixture, RotateByTurnsWholeTurnsInLocalAxesAndFadeKeepsTheColour) {
    Quat rotation = Quat::AngleAxis(30, {1, 0, 0});
    const Quat start = rotation;
    tweens
        .RotateBy(
            {}, [&] { return rotation; }, [&](Quat q) { rotation = q; }, {0, 0, 1}, 360, 1)
        .SetEase(Ease::Linear);
    Color color{0.2f, 0.4f, 0.6f, 1};
    tweens.Fade(
        {}, [&] { return color; }, [&](Color c) { color = c; }, 0, 1);

    Step(0.5f);
    // A full turn ends where it starts, so blending between the two end rotations would not move
    // at all. The halfway check shows that the angle itself is animated. Multiplying on the right
    // applies the turn in the object's own axes.
    EXPECT_NEAR(Angle(rotation, start * Quat::AngleAxis(180, {0, 0, 1})), 0, 0.01f);
    Step(0.5f);
    EXPECT_NEAR(Angle(rotation, start), 0, 0.01f);
    // Only alpha runs to 0; red, green and blue keep their values.
    EXPECT_EQ(color, Color(0.2f, 0.4f, 0.6f, 0));
}

TEST_F(TweenFixture, CallbacksMayKillTweensThatHaveNotStepped) {
    // Declared before the killer, whose callback captures it by reference, and filled in only
    // afterwards. That makes the victim the later of the two, so it is killed in the same update
    // before its turn comes.
    Tween victim;
    FloatTo(1, 1)
        .OnUpdate([&] {
            victim.Kill();
            tweens.Kill(&value);  // itself included
        })
        .OnComplete(Note("killer"));
    float other = 0;
    victim = tweens
                 .To<float>(
                     {}, [&] { return other; }, [&](float v) { other = v; }, 1, 1)
                 .OnComplete(Note("victim"));

    Step(0.25f);
    Step(1);

    EXPECT_EQ(other, 0);
    // The killer's own completion is missing as well, because it killed itself during its first
    // update.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, TweensMadeInCallbacksStartWithTheNextUpdate) {
    Tween made;
    FloatTo(1, 0.5f).OnComplete(
        [&] { made = FloatTo(5, 1).SetEase(Ease::Linear).OnComplete(Note("made")); });

    Step(0.5f);
    // The new tween got no share of the step that created it, or value would have moved on from 1
    // already.
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(made.IsValid());
    Step(0.5f);
    // Halfway from 1 to 5 after its first half second.
    EXPECT_FLOAT_EQ(value, 3);
    Step(0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"made"});
}

TEST_F(TweenFixture, ASequenceMayRestartItselfFromItsLastCallback) {
    // The pulse pattern: the last callback drops the finished sequence and builds a new one.
    int cycles = 0;
    Sequence seq;
    // Needs a named std::function type, because the lambda refers to itself. It captures by
    // reference, so the copies stored in the sequences share one counter and one handle. Assigning
    // seq here replaces the handle of the sequence whose callback is still running.
    std::function<void()> cycle = [&] {
        ++cycles;
        seq = tweens.CreateSequence(Target());
        seq.Append(FloatTo(1.4f, 0.25f)).Append(FloatTo(1, 0.25f)).AppendCallback(cycle);
    };
    cycle();

    Step(0.125f, 16);  // two seconds: four cycles finished, the fifth built
    EXPECT_EQ(cycles, 5);
    EXPECT_EQ(tweens.ActiveCount(), 1);

    // Ends the fifth cycle before its last callback, which would otherwise build a sixth.
    seq.Kill();
    tweens.Kill(&value);
    Step(1);
    EXPECT_EQ(cycles, 5);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, ACallbackThatKillsItsOwnSequenceStopsTheRest) {
    Sequence seq = tweens.CreateSequence();
    seq.AppendCallback([&] {
           log.push_back("first");
           seq.Kill();
       })
        .AppendCallback(Note("second"))
        .Append(FloatTo(1, 1).OnComplete(Note("child")));
    seq.OnComplete(Note("sequence"));

    // Five seconds would cover the whole sequence, so what is absent from the log was stopped by
    // the kill and not by lack of time.
    Step(5);
    Step(5);

    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(value, 0);
}

TEST_F(TweenFixture, KillWithCompletionFromACallbackSparesTweensItMakes) {
    FloatTo(1, 1).OnComplete([&] {
        log.push_back("first");
        FloatTo(2, 1).OnComplete(Note("second"));
    });
    // Completing the first tween runs its callback, which makes another tween on the same target
    // while Kill() is still at work. Were that one caught too, value would jump to 2 and "second"
    // would be logged at once.
    tweens.DelayedCall(0.5f, [&] { tweens.Kill(&value, true); });

    Step(0.5f);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Step(1);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenFixture, MisuseIsReportedAndChangesNothing) {
    Tween running = FloatTo(1, 1).SetEase(Ease::Linear);
    Step(0.5f);
    Sequence seq = tweens.CreateSequence();
    seq.Append(running);  // already playing on its own: refused
    seq.Append(seq);
    Tween noSetter = tweens.To<float>(
        {}, [] { return 0.0f; }, nullptr, 1, 1);
    // A negative duration and delay act as zero, so this tween ends on the next update.
    FloatTo(1, -2).SetDelay(-1).OnComplete(Note("negative"));
    // Negative and NaN times move nothing forward, but the update still runs, so the tween without
    // duration completes.
    tweens.Update(-1, std::numeric_limits<float>::quiet_NaN());

    EXPECT_FALSE(noSetter.IsValid());
    EXPECT_EQ(log, std::vector<std::string>{"negative"});
    EXPECT_FLOAT_EQ(value, 1);  // the negative tween landed; the running one holds
    // The running tween kept its progress of one half through the bad update, so this half second
    // finishes it.
    Step(0.5f);
    EXPECT_FALSE(running.IsValid());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(tweens.Kill(nullptr), 0);
}

}  // namespace
}  // namespace engine
