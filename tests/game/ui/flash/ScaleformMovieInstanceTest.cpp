/*
 * Follows single movie instances from creation to closing: the globals they set, what an update
 * does and in which order, and how mouse and stick input reaches the movie. Instances are made
 * through the manager, and Full() gives the concrete class, whose view offers the current frame
 * and a log of the calls made into the movie. A movie starts at frame 1 and an update that
 * advances it adds one, so frame numbers show whether an update ran to its advance. The update
 * callback is a plain function, so it reports through the global gSeen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/flash/FlashUiFixture.h"

namespace zyn::test {
namespace {

using InstanceTest = FlashUiTest;

// Keeps only the variable writes, in the order of the log, so that a test can compare the order as
// well as the names.
std::vector<std::string> SetPaths(flashkit::MovieView* view) {
  std::vector<std::string> paths;
  for (const flashkit::CallRecord& record : view->GetCallLog())
    if (record.kind == flashkit::CallRecord::kSetVariable) paths.push_back(record.path);
  return paths;
}

TEST(ScaleformPath, PrefixAndPathAreJoinedWithOneTildeDropped) {
  // One more than the longest joined path, for the terminating zero.
  char out[IScaleformMovieInstance::kMaxJoinedPath + 1];
  EXPECT_STREQ(JoinScaleformPath(out, "_root.panel.", "~_root.x"), "_root.panel._root.x");
  EXPECT_STREQ(JoinScaleformPath(out, "", ""), "");
  // A null prefix counts as empty, and of two leading tildes just the first is dropped.
  EXPECT_STREQ(JoinScaleformPath(out, nullptr, "~~a"), "~a");
  const std::string longPath(600, 'p');
  // The prefix has 6 characters and the path 600. The 606 together are cut to 511 and still
  // terminated.
  EXPECT_EQ(std::string(JoinScaleformPath(out, "_root.", longPath.c_str())).size(), 511u);
}

TEST_F(InstanceTest, CreationSetsTheGlobalsInOrderAndLaysTheMovieOut) {
  IScaleformMovieInstance* instance =
      manager().CreateMovieInstance(Movie("Hud", 1000, "function _root.ApplyAspectScaleOffset\n"), nullptr, nullptr, 0);
  ASSERT_NE(instance, nullptr);
  ScaleformMovieInstance* full = Full(instance);
  const std::vector<std::string> sets = SetPaths(full->View());
  // The whole list is compared, so order and repeats count: showPcHitBoxes is written twice, and a
  // write added or moved in the creation code must be mirrored here.
  const std::vector<std::string> expected = {"_global.showPcHitBoxes", "_global.isPC",          "_global.isPCMouseKeyboard",
                                             "_global.showPcHitBoxes", "_global.showPcTextPrompts", "_global.isPS3",
                                             "_global.Is3D"};
  EXPECT_EQ(sets, expected);
  EXPECT_TRUE(instance->IsVisible());
  EXPECT_TRUE(instance->IsInputEnabled());
  EXPECT_EQ(full->ShowCount(), 1);
  EXPECT_EQ(full->View()->GetMouseCursorCount(), 1u);
  EXPECT_FLOAT_EQ(full->View()->GetBackgroundAlpha(), 0.1f);
  EXPECT_TRUE(full->HasApplyAspectScaleOffset());
  // 1280 × 720 on a 16:9 screen of 720 lines: scale 1, no offset.
  bool sawAspect = false;
  // The layout reaches the movie as a call with five arguments. The first is the scale and the
  // fourth the width in pixels; the flag makes the test fail if the call is missing altogether.
  for (const flashkit::CallRecord& record : full->View()->GetCallLog())
    if (record.kind == flashkit::CallRecord::kInvoke && std::string(record.path) == "_root.ApplyAspectScaleOffset") {
      sawAspect = true;
      EXPECT_EQ(record.argCount, 5u);
      EXPECT_EQ(record.args[0].number, 1.0);
      EXPECT_EQ(record.args[3].number, 1280.0);
    }
  EXPECT_TRUE(sawAspect);
  EXPECT_FLOAT_EQ(full->ScaleX(), 1.0f);
  float scale[4];
  instance->GetFrameScale(scale);
  EXPECT_FLOAT_EQ(scale[0], 1.0f);
  EXPECT_FLOAT_EQ(scale[3], 0.0f);
}

TEST_F(InstanceTest, EveryUpdateClearsHitBoxesAndAdvancesOnlyWhileShown) {
  // Ten frames keep the timeline from reaching its end during the test, so a frame that stands
  // still has another cause.
  IScaleformMovieInstance* instance = manager().CreateMovieInstance(Movie("Hud", 1001, "", 10), nullptr, nullptr, 0);
  ScaleformMovieInstance* full = Full(instance);
  // Set to true by hand, so that finding false after the update proves the update wrote it.
  full->SetVariable("_global.showPcHitBoxes", flashkit::Value(true), "");
  manager().Update(false);
  flashkit::Value hit;
  full->GetVariable(&hit, "_global.showPcHitBoxes", "");
  EXPECT_FALSE(hit.GetBool());
  EXPECT_EQ(full->View()->GetCurrentFrame(), 2u);
  manager().Update(true);  // a 2D instance does nothing in the 3D pass
  EXPECT_EQ(full->View()->GetCurrentFrame(), 2u);
  // A show count of 0 stops the advance although the instance is still visible. SetVisible further
  // down is a separate switch, and it also turns input off.
  full->SetShowCount(0);
  manager().Update(false);
  EXPECT_EQ(full->View()->GetCurrentFrame(), 2u);
  full->SetShowCount(1);
  hooks_.gamePaused = true;
  manager().Update(false);
  EXPECT_EQ(full->View()->GetCurrentFrame(), 3u);  // only movies that stop while paused stop
  instance->SetVisible(false, false);
  EXPECT_FALSE(instance->IsInputEnabled());
  manager().Update(false);
  EXPECT_EQ(full->View()->GetCurrentFrame(), 3u);
}

struct UpdateCallbackSeen {
  int calls = 0;
  uint32_t value = 0;
  uint32_t frame = 0;            ///< the view's frame when the callback ran
  uint32_t displaysBefore = 0;   ///< displays made before the callback ran
  bool worldModeSet = false;     ///< the draw settings were made already
};
// A callback gets just the instance and one number, so it has no way to reach the test's locals.
// The test resets this before its first update.
UpdateCallbackSeen gSeen;

void RecordUpdateCallback(ScaleformMovieInstance* instance, uint32_t value) {
  ++gSeen.calls;
  gSeen.value = value;
  gSeen.frame = instance->View()->GetCurrentFrame();
  gSeen.displaysBefore = GetScaleformManager().Renderer().displays;
  // This tells something only for a movie whose record has mask mode 1, and only if the renderer's
  // mode was different before the update.
  gSeen.worldModeSet = GetScaleformManager().Renderer().maskMode == 1;
}

TEST_F(InstanceTest, TheUpdateCallbackRunsOnceAnUpdateBeforeTheAdvanceWhenHiddenElseBeforeTheDisplay) {
  packer::ScaleformMovieSource source;
  // The renderer takes this mode over with the draw settings, which lets the callback see whether
  // they were made before it ran.
  source.desc.maskMode = 1;
  ScaleformMovieInstance* full =
      Full(manager().CreateMovieInstance(Movie("Hud", 1010, "", 10, source), nullptr, nullptr, 0));
  gSeen = {};
  manager().Update(false);
  EXPECT_EQ(gSeen.calls, 0) << "no callback until one is set";
  full->SetUpdateCallback(&RecordUpdateCallback, 42);

  const uint32_t displays = manager().Renderer().displays;
  manager().Update(false);  // shown: after the advance and the draw settings, before the display
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.value, 42u);
  // The first update went from frame 1 to 2 and this one to 3. Seeing 3 inside the callback means
  // that the advance had already happened.
  EXPECT_EQ(gSeen.frame, 3u);
  EXPECT_TRUE(gSeen.worldModeSet);
  EXPECT_EQ(gSeen.displaysBefore, displays);
  EXPECT_EQ(manager().Renderer().displays, displays + 1);

  full->SetShowCount(0);  // hidden by its show count: before the advance, which does not come
  // The previous update left 1 here. Without the reset the callback would see that old value and
  // report the settings as made.
  manager().Renderer().maskMode = 0;
  manager().Update(false);
  EXPECT_EQ(gSeen.calls, 2);
  EXPECT_EQ(gSeen.frame, 3u);
  EXPECT_FALSE(gSeen.worldModeSet);
  EXPECT_EQ(full->View()->GetCurrentFrame(), 3u);

  full->SetVisible(false, false);  // not visible: nothing of the update runs
  manager().Update(false);
  EXPECT_EQ(gSeen.calls, 2);
  // Visible and shown again, so the missing callback is the one reason left for the count to stay
  // at 2.
  full->SetVisible(true, false);
  full->SetShowCount(1);
  full->SetUpdateCallback(nullptr, 0);
  manager().Update(false);
  EXPECT_EQ(gSeen.calls, 2);
}

TEST_F(InstanceTest, AMovieSuspendedWhilePausedWaitsForThePauseItselfNotForAHold) {
  packer::ScaleformMovieSource source;
  source.desc.suspendedWhilePaused = 1;
  ScaleformMovieInstance* full = Full(manager().CreateMovieInstance(Movie("Map", 1008, "", 10, source), nullptr, nullptr, 0));
  hooks_.pauseHolds = 1;  // another pausing movie holds the pause before it takes hold
  manager().Update(false);
  EXPECT_EQ(full->View()->GetCurrentFrame(), 2u);
  hooks_.paused = true;
  manager().Update(false);
  EXPECT_EQ(full->View()->GetCurrentFrame(), 2u) << "suspended while the game is paused";
  hooks_.pauseHolds = 0;
}

TEST_F(InstanceTest, AMovieThatClosesAtItsEndClosesAfterItsTimelineStops) {
  packer::ScaleformMovieSource source;
  source.desc.closesAtEnd = 1;
  // Three frames: the first update goes to 2, the second to 3, and the close follows in that same
  // update.
  IScaleformMovieInstance* instance = manager().CreateMovieInstance(Movie("Once", 1002, "", 3, source), nullptr, nullptr, 0);
  manager().Update(false);
  EXPECT_FALSE(instance->Movie()->IsFading(instance));
  manager().Update(false);  // frame 3 is the last
  EXPECT_TRUE(instance->Movie()->IsFading(instance));
}

TEST_F(InstanceTest, PickupPromptsShowOnlyWithoutMenusOrFullScreenUi) {
  // The name matters: this test expects a handling of the prompt variable that belongs to the
  // pickup prompts movie.
  IScaleformMovieInstance* prompts = manager().CreateMovieInstance(
      Movie("Player_Interacts\\UIplus_pickup_text_prompts", 1003, "", 10), nullptr, nullptr, 0);
  ScaleformMovieInstance* full = Full(prompts);
  flashkit::Value show;
  manager().Update(false);
  full->GetVariable(&show, "_global.showPcTextPrompts", "");
  EXPECT_TRUE(show.GetBool());
  // An open menu hides the prompts and also ends the update early, so the frame stays at 2.
  // Turning the prompts off through textPrompts, below, hides them too but lets the movie advance
  // to 3.
  hooks_.menuState = 4;
  manager().Update(false);
  full->GetVariable(&show, "_global.showPcTextPrompts", "");
  EXPECT_FALSE(show.GetBool());
  EXPECT_EQ(full->View()->GetCurrentFrame(), 2u);  // the update ended before advancing
  hooks_.menuState = -1;
  hooks_.textPrompts = false;
  manager().Update(false);
  full->GetVariable(&show, "_global.showPcTextPrompts", "");
  EXPECT_FALSE(show.GetBool());
  EXPECT_EQ(full->View()->GetCurrentFrame(), 3u);
}

TEST_F(InstanceTest, TheCursorFollowsTheMouseIntoMoviePixels) {
  IScaleformMovieInstance* instance =
      manager().CreateMovieInstance(Movie("Menu", 1004, "hit 600 300 700 400 9 btn\n"), nullptr, nullptr, 0);
  hooks_.inputSuspended = false;
  // Cursor positions are fractions of the window: 0.5 × 1280 = 640 and 0.5 × 720 = 360.
  hooks_.cursorU = 0.5f, hooks_.cursorV = 0.5f;
  manager().Update(false);
  EXPECT_FLOAT_EQ(Full(instance)->CursorX(), 640.0f);
  EXPECT_FLOAT_EQ(Full(instance)->CursorY(), 360.0f);
  hooks_.area = {true, 0, 90, 1280, 540, 1280, 720};
  manager().Update(false);
  EXPECT_FLOAT_EQ(Full(instance)->CursorY(), 360.0f);  // (0.5 × 720 − 90) / 540 × 720
  // 2.0 is cut to 1.0 before scaling, which gives the right edge, 1280.
  hooks_.cursorU = 2.0f;  // clamped into the window
  manager().Update(false);
  EXPECT_FLOAT_EQ(Full(instance)->CursorX(), 1280.0f);
}

// Zones count down by one every 45 degrees from east, with up as negative y: east is 5, then 4, 3,
// 2, west 1, and on to 8, 7 and 6. Zone 0 is the dead zone. The last two cases lie next to sector
// borders: 23 degrees is just past the 22.5 where zone 4 begins.
TEST(ScaleformStickZone, ZonesFollowTheCompassWithTheirEdgeCases) {
  const float c = 0.70710678f;
  const struct {
    float x, y;
    int32_t zone;
  } cases[] = {
      {0.5f, 0.5f, 6},  // 0.5 ≥ 0.5: outside the dead zone; 315 degrees
      {0.4f, 0.4f, 0},  {1.0f, 0.0f, 5},  {0.0f, -1.0f, 3}, {-1.0f, 0.0f, 1}, {0.0f, 1.0f, 7},
      {c, -c, 4},       {-c, -c, 2},      {-c, c, 8},
      {0.9205049f, -0.3907311f, 4},  // 23 degrees
      {0.8660254f, 0.5f, 5},         // 330 degrees: the east sector reaches back to 327.5
  };
  for (const auto& s : cases) EXPECT_EQ(ScaleformMovieInstance::LeftStickZone(s.x, s.y), s.zone) << s.x << "," << s.y;
}

TEST_F(InstanceTest, SticksReachTheDirectAccessObjectOnlyWhenTheyChange) {
  packer::ScaleformMovieSource source;
  source.desc.leftStickZone = 1;
  source.desc.rightStickPosition = 1;
  IScaleformMovieInstance* instance =
      manager().CreateMovieInstance(Movie("Wheel", 1005, "clip _root.wheel\n", 10, source), nullptr, nullptr, 0);
  ScaleformMovieInstance* full = Full(instance);
  instance->SetPlayerSlot(0);
  manager().Update(false);  // no direct-access object yet: nothing
  flashkit::Value wheel;
  full->GetVariable(&wheel, "_root.wheel", "");
  // The movie hands over its object through this call. Until then there is nothing to send stick
  // values to, and afterwards the calls go to _root.wheel.
  full->View()->InjectCall("initDirectAccess", &wheel, 1);
  hooks_.inputs[271] = 1.0f;
  hooks_.inputs[272] = 0.0f;
  // Drops the calls made so far, so the list below holds just those of the next two updates.
  full->View()->ClearCallLog();
  manager().Update(false);
  // The same input a second time must add no calls. Each function therefore appears once, with the
  // right stick's position sent before the left stick's zone.
  manager().Update(false);
  std::vector<std::string> invokes;
  for (const flashkit::CallRecord& record : full->View()->GetCallLog())
    if (record.kind == flashkit::CallRecord::kInvoke) invokes.push_back(record.path);
  EXPECT_EQ(invokes, (std::vector<std::string>{"_root.wheel.setRightStickPos", "_root.wheel.SetLeftStickZone"}));
}

TEST_F(InstanceTest, MovieSoundsOutsideTheRecordsCountDoNothing) {
  packer::ScaleformMovieSource source;
  // One sound, so index 0 is the sole valid one; 1 and -1 lie just outside on either side. The
  // test has no expectations and passes if the calls return.
  source.soundIds = {501};
  IScaleformMovieInstance* instance = manager().CreateMovieInstance(Movie("Sounds", 1006, "", 1, source), nullptr, nullptr, 0);
  Full(instance)->PlayMovieSound(1);
  Full(instance)->PlayMovieSound(-1);
  Full(instance)->StopMovieSound(1);
  Full(instance)->StopMovieSound(0);  // nothing stored: nothing
}

TEST_F(InstanceTest, SetImageCallsTheFunctionWithAnImageUrl) {
  IScaleformMovieInstance* instance = manager().CreateMovieInstance(Movie("Img", 1007, "function _root.Show\n"), nullptr, nullptr, 0);
  EXPECT_TRUE(instance->SetImage("Show", "portrait", "_root."));
  const std::vector<flashkit::CallRecord> log = Full(instance)->View()->GetCallLog();
  EXPECT_STREQ(log.back().path, "_root.Show");
  EXPECT_STREQ(log.back().args[0].text, "img://portrait");
  // The movie defines Show alone, so Hide is reported as not available.
  EXPECT_FALSE(instance->IsAvailable("Hide", "_root."));
}

}  // namespace
}  // namespace zyn::test
