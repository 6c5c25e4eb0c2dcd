// A world indicator's frame: the arrow on and off the screen, the stationary icon, the health
// bar's epsilon, the rays' 100 ms throttle, and an enemy shown by range or an effect override.
#include "game/ui/hud/HudIndicatorDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/hud/HudAimCounters.h"
#include "tests/game/ui/hud/HudKitMovie.h"

namespace indicator_draw_test {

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
constexpr uint16_t kIndicatorFrames = 501;

class FakeScene final : public zyn::IndicatorScene {
 public:
  bool LineClear(const zyn::Vector3&, const zyn::Vector3&, zyn::InstanceHandle) override {
    ++rays;
    return clear;
  }
  bool HasObjectTrait() override { return trait; }
  bool clear = true, trait = true;
  int rays = 0;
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
    for (const auto& [clip, path] : paths) movie_.Find(path, &indicator_.clips[clip]);
    frame_.view.view.SetIdentity();  // the camera at the origin looking down +z
    frame_.view.fov = 1.5707964f;    // 90 degrees: the screen spans depth x 2
    frame_.view.aspect = 1.0f;
    frame_.view.camera = {0.0f, 0.0f, 0.0f, 1.0f};
    frame_.stage = {64.0f, 64.0f, 1280, 720, 1280, 720};
    frame_.nowMs = 1000;
    rules_.objectRange = 3000.0f;
    rules_.enemyRange = 2500.0f;
    rules_.alternateEnemyRange = 4000.0f;
  }
  void At(float x, float y, float z) { frame_.target.point = {x, y, z, 1.0f}; }
  void Draw() { zyn::DrawIndicator(indicator_, frame_, rules_, scene_); }
  uint32_t Frame(const char* clip) { return movie_.View().ClipFrame(clip); }
  bool Shown(const char* clip) {
    flashkit::Value value;
    movie_.Find((std::string(clip) + "._visible").c_str(), &value);
    return value.GetBool();
  }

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
  Draw();
  EXPECT_EQ(Frame("_root.indicator_mc"), 1u);
}

TEST_F(IndicatorDraw, AStationaryIconSitsAtItsPlaceWithItsArrowHidden) {
  indicator_.kind = zyn::kIndicatorIconProgress;
  frame_.target.stationary = true;
  At(9000.0f, 0.0f, 10.0f);  // far off to the right
  Draw();
  EXPECT_EQ(movie_.Number("_root.indicator_mc._x"), 640.0);
  EXPECT_EQ(movie_.Number("_root.indicator_mc._y"), 180.0);
  EXPECT_FALSE(Shown("_root.indicator_mc.arrow_mc"));
}

TEST_F(IndicatorDraw, TheObjectiveShowsItsDistanceInMetresAndObjectsNeedRangeTraitAndSight) {
  indicator_.kind = zyn::kIndicatorObjective;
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
  frame_.nowMs += 50;
  Draw();
  EXPECT_TRUE(indicator_.visible) << "no new ray within 100 ms";
  EXPECT_EQ(scene_.rays, 1);
  frame_.nowMs += 60;
  Draw();
  EXPECT_FALSE(indicator_.visible);
  EXPECT_EQ(scene_.rays, 2);
  EXPECT_FALSE(Shown("_root.indicator_mc"));
  scene_.clear = true;
  frame_.target.playerDistance = 3500.0f;  // out of range: no ray
  frame_.nowMs += 200;
  Draw();
  EXPECT_FALSE(indicator_.visible);
  EXPECT_EQ(scene_.rays, 2);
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
  EXPECT_EQ(movie_.Number("_root.indicator_mc.healthbar_mc.healthbar_fill_mc._width"), 60.0);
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
  frame_.nowMs += 200;
  Draw();
  EXPECT_TRUE(indicator_.visible) << "the alternate range, a clear line";
  rules_.useAlternateRange = false;
  frame_.target.mineSet = frame_.target.theirsSet = true;
  frame_.target.hasMine = frame_.target.hasTheirs = true;
  frame_.target.theirsFlags = 0x20;  // in a flare
  scene_.clear = false;
  frame_.nowMs += 200;
  const int rays = scene_.rays;
  Draw();
  EXPECT_TRUE(indicator_.visible) << "the flare shows her without a line of sight";
  EXPECT_EQ(scene_.rays, rays);
  indicator_.markerState = zyn::kMarkerHidden;
  Draw();
  EXPECT_FALSE(indicator_.visible);
}

TEST_F(IndicatorDraw, AnEnemyBeyondRangeShowsWhileSheIsAimedAtInsideTheAimVolume) {
  indicator_.kind = zyn::kIndicatorEnemy;
  At(0.0f, 0.0f, 3000.0f);
  frame_.target.playerDistance = 3000.0f;  // beyond the 2500 of the range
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

TEST_F(IndicatorDraw, AHiddenIndicatorIsNotDrawn) {
  indicator_.kind = zyn::kIndicatorWaypoint;
  indicator_.hidden = true;
  const uint64_t drawn = zyn::GetHudAimCounters().indicatorsDrawn;
  At(0.0f, 0.0f, 100.0f);
  Draw();
  EXPECT_EQ(zyn::GetHudAimCounters().indicatorsDrawn, drawn);
  EXPECT_TRUE(movie_.TakeWrites().empty());
}

}  // namespace indicator_draw_test
