// A world indicator's frame: the arrow on and off the screen, the stationary icon, the health
// bar's epsilon, the rays' 100 ms throttle, and an enemy shown by range or an effect override.
#include "game/ui/hud/HudIndicatorDraw.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ui/hud/HudAimCounters.h"
#include "tests/game/ui/hud/HudKitMovie.h"

namespace indicator_draw_test {

// Draws one world indicator at a time through DrawIndicator and checks what reaches its movie,
// whether it ends up visible and how many sight rays it asks for. The fixture looks up the movie's
// clips, puts a camera at the origin and passes a fake scene whose answers the test sets; a test
// then changes the target, the rules or the clock and draws again. The indicator keeps its state
// between draws, the last sight answer included, so a test that wants a new ray must move nowMs on
// by more than 100 ms or reset the indicator.
constexpr const char* kIndicatorBody =
    "clip _root\n"
    "clip _root.indicator_mc\n"
    "clip _root.indicator_mc.arrow_mc\n"
    "clip _root.indicator_mc.player_name_mc\n"
    "clip _root.indicator_mc.player_voice_mc\n"
    "clip _root.indicator_mc.dist_label\n"
    "clip _root.indicator_mc.healthbar_mc\n"
    "clip _root.indicator_mc.healthbar_mc.healthbar_fill_mc\n"
    "clip _root.indicator_mc.healthbar_mc.healthbar_flash_mc\n";
// The arrow rests on frame 501, so the movie needs at least that many frames.
constexpr uint16_t kIndicatorFrames = 501;

// Answers the draw's questions from plain fields and records what was asked, so a test can tell a
// cached sight answer from a fresh ray.
class FakeScene final : public zyn::IndicatorScene {
 public:
  // The end points are ignored: the answer is whatever clear holds, and the count rises for
  // blocked rays too.
  bool LineClear(const zyn::Vector3&, const zyn::Vector3&, zyn::InstanceHandle) override {
    ++rays;
    return clear;
  }
  bool HasObjectTrait() override { return trait; }
  // As the menu manager's: the hold states freeze the tracked point.
  void SetFadeState(zyn::HudIndicator& indicator, int32_t state) override {
    if (state == 2 || state == 4) {
      indicator.fixedPoint[0] = tracked->x;
      indicator.fixedPoint[1] = tracked->y;
      indicator.fixedPoint[2] = tracked->z;
    }
    indicator.fadeState = state;
    fades.push_back(state);
  }
  // Not owned. It must be set before state 2 or 4 is requested, since SetFadeState reads through
  // it; the fixture points it at the frame's target point, so it follows At().
  const zyn::Vector3* tracked = nullptr;
  bool clear = true, trait = true;
  int rays = 0;
  // Holds the states requested through SetFadeState, in order; a test that writes fadeState itself
  // leaves no entry here.
  std::vector<int32_t> fades;
};

class IndicatorDraw : public ::testing::Test {
 protected:
  IndicatorDraw() {
    indicator_.Reset();
    const std::pair<zyn::IndicatorClip, const char*> paths[] = {
        {zyn::kIndicatorRoot, "_root"},
        {zyn::kIndicatorMain, "_root.indicator_mc"},
        {zyn::kIndicatorArrow, "_root.indicator_mc.arrow_mc"},
        {zyn::kIndicatorName, "_root.indicator_mc.player_name_mc"},
        {zyn::kIndicatorVoice, "_root.indicator_mc.player_voice_mc"},
        {zyn::kIndicatorDistance, "_root.indicator_mc.dist_label"},
        {zyn::kIndicatorHealthBar, "_root.indicator_mc.healthbar_mc"},
        {zyn::kIndicatorHealthFill, "_root.indicator_mc.healthbar_mc.healthbar_fill_mc"},
        {zyn::kIndicatorHealthFlash, "_root.indicator_mc.healthbar_mc.healthbar_flash_mc"},
    };
    // Each clip is stored under its own enum index, so the order of the pairs does not matter. A
    // path absent from kIndicatorBody would leave an undefined value here, because Find reports no
    // failure.
    for (const auto& [clip, path] : paths) movie_.Find(path, &indicator_.clips[clip]);
    frame_.view.view.SetIdentity();  // the camera at the origin looking down +z
    frame_.view.fov = 1.5707964f;    // 90 degrees: the screen spans depth x 2
    frame_.view.aspect = 1.0f;
    frame_.view.camera = {0.0f, 0.0f, 0.0f, 1.0f};
    // Stage and screen have the same size, so nothing is letterboxed or cut and a screen fraction
    // maps straight to stage pixels: 0.5 gives 0.5 x 1280 = 640.
    frame_.stage = {64.0f, 64.0f, 1280, 720, 1280, 720};
    frame_.nowMs = 1000;
    rules_.objectRange = 3000.0f;
    // The tests below put an enemy at 3000, past this range but within the alternate 4000, so that
    // the rule being tested decides whether she shows.
    rules_.enemyRange = 2500.0f;
    rules_.alternateEnemyRange = 4000.0f;
    scene_.tracked = &frame_.target.point;
  }
  void At(float x, float y, float z) { frame_.target.point = {x, y, z, 1.0f}; }
  void Draw() { zyn::DrawIndicator(indicator_, frame_, rules_, scene_); }
  uint32_t Frame(const char* clip) { return movie_.View().ClipFrame(clip); }
  // Reads the clip's _visible back from the movie; indicator_.visible is the draw's own decision
  // and is checked separately.
  bool Shown(const char* clip) {
    flashkit::Value value;
    movie_.Find((std::string(clip) + "._visible").c_str(), &value);
    return value.GetBool();
  }

  // Declared before indicator_, so it is destroyed after the clip values that were looked up in
  // it.
  zyntest::HudKitMovie movie_{kIndicatorBody, kIndicatorFrames};
  zyn::HudIndicator indicator_;
  zyn::IndicatorFrame frame_{};
  zyn::IndicatorRules rules_;
  FakeScene scene_;
};

TEST_F(IndicatorDraw, OnScreenTheArrowRestsOnFrame501AndOffScreenItTurnsToTheTarget) {
  indicator_.kind = zyn::kIndicatorWaypoint;
  At(0.0f, 0.0f, 100.0f);
  Draw();
  EXPECT_EQ(Frame("_root.indicator_mc.arrow_mc"), 501u);
  EXPECT_FALSE(Shown("_root.indicator_mc.arrow_mc"));
  EXPECT_EQ(movie_.Number("_root.indicator_mc._x"), 640.0);
  struct Case {
    const char* what;
    float x, y, z;
    uint32_t heading;
  };
  // At depth 100 the screen spans 200, so an offset of 300 is 1.5 screens from the centre and 1.0
  // beyond the edge. The heading frame is 1 plus the degrees clockwise from up: right is 1 + 90 =
  // 91, down 1 + 180 = 181. World -y is up on the screen.
  for (const Case& c : {Case{"up", 0.0f, -300.0f, 100.0f, 1}, Case{"right", 300.0f, 0.0f, 100.0f, 91},
                        Case{"down", 0.0f, 300.0f, 100.0f, 181}}) {
    At(c.x, c.y, c.z);
    Draw();
    EXPECT_EQ(Frame("_root.indicator_mc"), c.heading) << c.what;
    EXPECT_TRUE(Shown("_root.indicator_mc.arrow_mc")) << c.what;
    EXPECT_EQ(Frame("_root.indicator_mc.arrow_mc"), 1u) << c.what << ": a screen beyond the border";
  }
  // Behind the camera the depth is held at 16 and the arrow still points at it.
  At(0.0f, -100.0f, -500.0f);
  // With the depth at 16 the point lands at 0.5 - 100 / 32 = -2.625 of the screen height, above
  // the top edge, hence heading frame 1.
  Draw();
  EXPECT_EQ(Frame("_root.indicator_mc"), 1u);
}

TEST_F(IndicatorDraw, AStationaryIconSitsAtItsPlaceWithItsArrowHidden) {
  indicator_.kind = zyn::kIndicatorIconProgress;
  frame_.target.stationary = true;
  At(9000.0f, 0.0f, 10.0f);  // far off to the right
  Draw();
  // The place is fixed at half of 1280 and a quarter of 720, although the tracked point projects
  // far outside the screen.
  EXPECT_EQ(movie_.Number("_root.indicator_mc._x"), 640.0);
  EXPECT_EQ(movie_.Number("_root.indicator_mc._y"), 180.0);
  EXPECT_FALSE(Shown("_root.indicator_mc.arrow_mc"));
}

TEST_F(IndicatorDraw, TheObjectiveShowsItsDistanceInMetresAndObjectsNeedRangeTraitAndSight) {
  indicator_.kind = zyn::kIndicatorObjective;
  // A metre is 100 units: 12345 / 100 = 123.45, and the label drops the fraction.
  frame_.target.playerDistance = 12345.0f;
  At(0.0f, 0.0f, 100.0f);
  Draw();
  flashkit::Value text;
  movie_.Find("_root.indicator_mc.dist_label.text", &text);
  EXPECT_STREQ(text.GetString(), "123m");

  indicator_.kind = zyn::kIndicatorObject;
  indicator_.sightCheck = true;
  frame_.target.playerDistance = 500.0f;
  Draw();
  EXPECT_TRUE(indicator_.visible);
  EXPECT_EQ(scene_.rays, 1);
  scene_.clear = false;
  // The clock reads 1050, only 50 ms after the ray at 1000, so the old clear answer still holds
  // although the scene now says blocked.
  frame_.nowMs += 50;
  Draw();
  EXPECT_TRUE(indicator_.visible) << "no new ray within 100 ms";
  EXPECT_EQ(scene_.rays, 1);
  // At 1110 the answer is 110 ms old, so a second ray is cast and finds the line blocked.
  frame_.nowMs += 60;
  Draw();
  EXPECT_FALSE(indicator_.visible);
  EXPECT_EQ(scene_.rays, 2);
  EXPECT_FALSE(Shown("_root.indicator_mc"));
  scene_.clear = true;
  // The line is clear and the throttle has passed, so an unchanged ray count shows that range is
  // tested before sight.
  frame_.target.playerDistance = 3500.0f;  // out of range: no ray
  frame_.nowMs += 200;
  Draw();
  EXPECT_FALSE(indicator_.visible);
  EXPECT_EQ(scene_.rays, 2);
  // The clock stands still across the next two draws, yet the result flips with the trait: that
  // answer is not throttled like the ray.
  indicator_.traitGated = true;  // in range, without the trait
  scene_.trait = false;
  frame_.target.playerDistance = 100.0f;
  Draw();
  EXPECT_FALSE(indicator_.visible);
  scene_.trait = true;
  Draw();
  EXPECT_TRUE(indicator_.visible);
  EXPECT_TRUE(Shown("_root.indicator_mc"));
}

TEST_F(IndicatorDraw, AHealthChangeBelowOneEpsilonDoesNotRewriteTheBar) {
  indicator_.kind = zyn::kIndicatorFriend;
  At(0.0f, 200.0f, 1000.0f);
  frame_.target.health = 0.5f;
  Draw();
  // The full bar is 120 wide: health 0.5 gives 60, and 0.25 below gives 30.
  EXPECT_EQ(movie_.Number("_root.indicator_mc.healthbar_mc.healthbar_fill_mc._width"), 60.0);
  // Empties the log so that the loop below sees the writes of the second draw alone. Other clips
  // may still be written; only health bar paths are refused.
  movie_.TakeWrites();
  frame_.target.health = 0.5f + 1.0e-8f;
  Draw();
  for (const std::string& write : movie_.TakeWrites()) EXPECT_EQ(write.find("healthbar"), std::string::npos) << write;
  frame_.target.health = 0.25f;
  Draw();
  EXPECT_EQ(movie_.Number("_root.indicator_mc.healthbar_mc.healthbar_flash_mc._width"), 30.0);
  EXPECT_TRUE(indicator_.visible) << "a friend shows unless an effect hides her";
  frame_.target.mineSet = frame_.target.hasMine = true;
  frame_.target.mineFlags = 0x40;  // flashed
  Draw();
  EXPECT_FALSE(indicator_.visible);
}

TEST_F(IndicatorDraw, AnEnemyBeyondRangeHidesUnlessAFlareLightsHer) {
  indicator_.kind = zyn::kIndicatorEnemy;
  At(0.0f, 200.0f, 1000.0f);
  frame_.target.playerDistance = 3000.0f;
  Draw();
  EXPECT_FALSE(indicator_.visible);
  rules_.useAlternateRange = true;  // 4000
  // Moves past the 100 ms throttle so that an earlier sight answer cannot decide this draw.
  frame_.nowMs += 200;
  Draw();
  EXPECT_TRUE(indicator_.visible) << "the alternate range, a clear line";
  rules_.useAlternateRange = false;
  frame_.target.mineSet = frame_.target.theirsSet = true;
  frame_.target.hasMine = frame_.target.hasTheirs = true;
  frame_.target.theirsFlags = 0x20;  // in a flare
  // With the range back at 2500 and the line blocked, only the flare can make her visible.
  scene_.clear = false;
  frame_.nowMs += 200;
  const int rays = scene_.rays;
  Draw();
  EXPECT_TRUE(indicator_.visible) << "the flare shows her without a line of sight";
  EXPECT_EQ(scene_.rays, rays);
  // The hidden marker state wins over the flare, which is still set.
  indicator_.markerState = zyn::kMarkerHidden;
  Draw();
  EXPECT_FALSE(indicator_.visible);
}

TEST_F(IndicatorDraw, AnEnemyBeyondRangeShowsWhileSheIsAimedAtInsideTheAimVolume) {
  indicator_.kind = zyn::kIndicatorEnemy;
  At(0.0f, 0.0f, 3000.0f);
  frame_.target.playerDistance = 3000.0f;  // beyond the 2500 of the range
  // The volume is 5 degrees to either side and 4000 long, so its half width at depth 3000 is 3000
  // x tan 5 = about 262. The target straight ahead is inside; the later one at x = 1000 is
  // outside, though still on the screen.
  frame_.target.aim = zyn::MakeAimVolume({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f},
                                         {0.0f, -1.0f, 0.0f, 0.0f}, 5.0f, 4000.0f, 100.0f);
  Draw();
  EXPECT_FALSE(indicator_.visible) << "not aiming";
  frame_.target.aiming = true;
  frame_.nowMs += 200;
  Draw();
  EXPECT_TRUE(indicator_.visible) << "aimed at, a clear line";
  scene_.clear = false;
  frame_.nowMs += 200;
  Draw();
  EXPECT_FALSE(indicator_.visible) << "the aim still needs a line of sight";
  scene_.clear = true;
  At(1000.0f, 0.0f, 3000.0f);  // 18 degrees off her aim
  frame_.nowMs += 200;
  Draw();
  EXPECT_FALSE(indicator_.visible);
}

TEST_F(IndicatorDraw, AnEnemyBeyondRangeShowsByHerDesignationAndTheGameModesRules) {
  indicator_.kind = zyn::kIndicatorEnemy;
  At(0.0f, 200.0f, 1000.0f);  // on the screen
  frame_.target.playerDistance = 3000.0f;  // beyond the 2500 of the range
  rules_.extendedRange = 3500.0f;
  struct Case {
    const char* what;
    // Changes the shared baseline for one row; the loop undoes it afterwards.
    std::function<void(zyn::IndicatorTarget&, zyn::IndicatorRules&, zyn::HudIndicator&)> set;
    bool visible;
    bool ray;  // a line of sight is asked for
  };
  // Each row starts with an enemy at 3000 against a range of 2500, so she is hidden unless the
  // row's own settings bring her in. The ray column separates the rules that still need a clear
  // line from those that show her outright.
  const Case cases[] = {
      {"nothing brings her in", [](auto&, auto&, auto&) {}, false, false},
      {"designated, with the trait and the flag",
       [](auto& t, auto& r, auto&) { t.designated = t.extendedTrait = r.useExtendedRange = true; }, true, true},
      {"designated without the trait", [](auto& t, auto& r, auto&) { t.designated = r.useExtendedRange = true; }, false,
       false},
      {"designated beyond the extended range",
       [](auto& t, auto& r, auto&) {
         t.designated = t.extendedTrait = r.useExtendedRange = true;
         t.playerDistance = 3600.0f;
       },
       false, false},
      {"the extended range no longer than the range",
       [](auto& t, auto& r, auto&) {
         t.designated = t.extendedTrait = r.useExtendedRange = true;
         r.extendedRange = 2000.0f;
       },
       false, false},
      {"rescue: a carrier is shown without a ray",
       [](auto& t, auto&, auto&) {
         t.gameMode = zyn::kGameModeRescue;
         t.carrier = true;
       },
       true, false},
      {"rescue without a carrier", [](auto& t, auto&, auto&) { t.gameMode = zyn::kGameModeRescue; }, false, false},
      {"free-for-all: a reviving player within its range",
       [](auto& t, auto& r, auto& i) {
         // The range of 3200 is what covers her 3000 here; the marker state alone is not the whole
         // condition.
         t.gameMode = zyn::kGameModeFreeForAll;
         r.freeForAllRange = 3200.0f;
         i.markerState = zyn::kMarkerRevive;
       },
       true, true},
      {"free-for-all: the referenced player tracked, seen through a ray",
       [](auto& t, auto&, auto&) {
         t.gameMode = zyn::kGameModeFreeForAll;
         t.theirsReferenced = true;
       },
       true, true},
      {"free-for-all: she is the referenced one, no ray",
       [](auto& t, auto&, auto&) {
         t.gameMode = zyn::kGameModeFreeForAll;
         t.mineReferenced = true;
       },
       true, false},
      {"the queen shown to her side", [](auto& t, auto&, auto&) {
         t.gameMode = zyn::kGameModeQueen;
         t.queenShown = true;
       },
       true, true},
      {"the queen's rule outside its mode", [](auto& t, auto&, auto&) { t.queenShown = true; }, false, false},
  };
  for (const Case& c : cases) {
    // Clears the marker state and the cached sight of the previous row. The clock never moves in
    // this loop, so without the reset the throttle could hold back a ray that a row expects.
    indicator_.Reset();
    indicator_.kind = zyn::kIndicatorEnemy;
    const zyn::IndicatorTarget target = frame_.target;
    const zyn::IndicatorRules rules = rules_;
    c.set(frame_.target, rules_, indicator_);
    scene_.clear = true;
    const int rays = scene_.rays;
    Draw();
    EXPECT_EQ(indicator_.visible, c.visible) << c.what;
    EXPECT_EQ(scene_.rays > rays, c.ray) << c.what;
    // Restored by assignment into the same object, so scene_.tracked keeps pointing at the live
    // target point.
    frame_.target = target;
    rules_ = rules;
  }
}

TEST_F(IndicatorDraw, ACarriedPlayerFadesOutOfSightAndBackWithOneRayIn100Ms) {
  indicator_.kind = zyn::kIndicatorEnemy;
  indicator_.markerState = zyn::kMarkerCarry;
  At(0.0f, 200.0f, 1000.0f);
  frame_.target.playerDistance = 3000.0f;  // beyond the range: only her sight line sees her
  scene_.clear = false;
  Draw();
  EXPECT_EQ(scene_.fades, (std::vector<int32_t>{2})) << "out of sight: held, then faded";
  EXPECT_EQ(indicator_.carrySight, 0);
  Draw();  // within 100 ms: the cached sight, no new fade
  EXPECT_EQ(scene_.rays, 1);
  scene_.clear = true;
  frame_.nowMs += 200;
  Draw();
  EXPECT_EQ(scene_.fades, (std::vector<int32_t>{2, 5})) << "a clear line brings her back";
  // The fake scene only stores a requested state and never steps it, so the test moves it on by
  // hand.
  indicator_.fadeState = 1;  // the multiplayer HUD steps 5 -> 6 -> 1
  // The 200 ms below would allow a new ray, so the count staying at 2 shows that a point behind
  // the camera is ruled out before sight is asked for.
  At(0.0f, 0.0f, -1000.0f);  // behind the camera: no ray, out of sight
  frame_.nowMs += 200;
  Draw();
  EXPECT_EQ(scene_.rays, 2);
  EXPECT_EQ(scene_.fades, (std::vector<int32_t>{2, 5, 2}));
  // The sight result is made unknown again while a fade is under way: the draw must record 0, out
  // of sight, without requesting another fade.
  indicator_.carryState = zyn::HudIndicator::kNotWritten;
  indicator_.fadeState = 3;  // stepping out of the hold: left alone while out of sight
  frame_.nowMs += 200;
  Draw();
  EXPECT_EQ(scene_.fades.size(), 3u);
  EXPECT_EQ(indicator_.carryState, 0);
}

TEST_F(IndicatorDraw, TheHudFrameIsAboutTheScreensCentreAndKnowsWhatIsBehindTheCamera) {
  const zyn::HudFramePoint centre = zyn::ProjectToHudFrame(frame_.view, {0.0f, 0.0f, 100.0f, 1.0f});
  EXPECT_FLOAT_EQ(centre.x, 0.0f);
  EXPECT_FLOAT_EQ(centre.y, 0.0f);
  EXPECT_TRUE(centre.inFront && centre.inside);
  // The point is a quarter of the screen from the centre on both axes. The frame is 512 x 448
  // units, so that is 0.25 x 512 = 128 to the right and 0.25 x 448 = 112 up, with up negative.
  const zyn::HudFramePoint edge = zyn::ProjectToHudFrame(frame_.view, {50.0f, -50.0f, 100.0f, 1.0f});
  EXPECT_FLOAT_EQ(edge.x, 128.0f);  // a quarter of the screen right of the centre
  EXPECT_FLOAT_EQ(edge.y, -112.0f);
  const zyn::HudFramePoint behind = zyn::ProjectToHudFrame(frame_.view, {0.0f, 0.0f, -100.0f, 1.0f});
  EXPECT_FALSE(behind.inFront);
}

TEST_F(IndicatorDraw, AHiddenIndicatorIsNotDrawn) {
  indicator_.kind = zyn::kIndicatorWaypoint;
  indicator_.hidden = true;
  // The counter is shared beyond this fixture, so the test compares it with its earlier value and
  // not with zero.
  const uint64_t drawn = zyn::GetHudAimCounters().indicatorsDrawn;
  At(0.0f, 0.0f, 100.0f);
  Draw();
  EXPECT_EQ(zyn::GetHudAimCounters().indicatorsDrawn, drawn);
  // The log was cleared when the movie was built and the fixture's lookups are not counted as
  // writes, so any entry would come from this draw.
  EXPECT_TRUE(movie_.TakeWrites().empty());
}

}  // namespace indicator_draw_test
