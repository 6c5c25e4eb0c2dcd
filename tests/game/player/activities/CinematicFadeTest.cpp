// The cinematic fade: the local player's sound mix and ledge-grab prompts, the delay before the
// screen fades, the wait for fade channel 10 to settle, the way back, and a remote copy's
// untouched screen.

#include <gtest/gtest.h>

#include <vector>

#include "game/player/activities/fades/CinematicFade.h"
#include "game/player/aim/LedgeGrabPrompt.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeMatchServices.h"
#include "tests/game/player/activities/FakePhysicsWorld.h"

namespace cinematic_fade_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::FakeMatchServices;
using test_activities::FakePhysicsWorld;
using test_activities::Role;

TEST(CinematicFade, BoundToEntry328OfControllerZero) {
  EXPECT_EQ(BoundHandler(0, 328, Role::kEnter), &zyn::CinematicFade_Enter);
  EXPECT_EQ(BoundHandler(0, 328, Role::kUpdate), &zyn::CinematicFade_Update);
  EXPECT_EQ(BoundHandler(0, 328, Role::kExit), &zyn::CinematicFade_Exit);
  // The binding belongs to one controller; the same entry number in controller 1 has no enter
  // handler.
  EXPECT_EQ(BoundHandler(1, 328, Role::kEnter), nullptr);
}

TEST(CinematicFade, FadesToBlackAfterTheDelayOnceTheChannelHasSettled) {
  ActivityRig rig;
  FakeMatchServices match;
  FakePhysicsWorld physics;
  zyn::LedgeGrabPrompt open;
  open.prompt = {3, 17};  // no longer live: ending it only clears it
  open.Register();
  // The prompt is a local that has been registered. This guard is declared after it and so is
  // destroyed before it, which empties the register while the prompt still exists, even when an
  // ASSERT returns early.
  struct Unlisted {
    ~Unlisted() { zyn::LedgeGrabPrompt::EndAll(); }
  } unlisted;
  // One second a frame keeps the countdown in whole numbers: Enter sets 1 + 2 = 3 and already
  // takes off one frame, leaving 2.
  rig.clock.step = 1.0f;
  rig.SetFloat(595, 2.0f);
  rig.SetInt(596, 45);
  rig.SetInt(597, 20);
  // The channel starts out settled, so at first only the delay can hold the fade back.
  match.atTarget = true;
  zyn::CinematicFade_Enter(rig.sc);
  EXPECT_EQ(zyn::LedgeGrabPrompt::RegisteredCount(), 0u);
  EXPECT_EQ(physics.marks, (std::vector<bool>{true}));
  EXPECT_FLOAT_EQ(rig.sc->work.activity.cinematicFadeDelay, 2.0f) << "the frame time and entry 595, less one frame";
  EXPECT_TRUE(match.fades.empty());
  // The delay goes from 2 to 1, so there is still no fade.
  zyn::CinematicFade_Update(rig.sc);
  EXPECT_TRUE(match.fades.empty());
  // The delay is up, but the channel is still on its way to an earlier target.
  match.atTarget = false;
  // The first of these updates brings the delay to 0 and the second leaves it there. The fade
  // stays pending rather than being dropped, and starts on the first update that finds the channel
  // settled.
  zyn::CinematicFade_Update(rig.sc);
  zyn::CinematicFade_Update(rig.sc);
  EXPECT_EQ(rig.sc->work.activity.cinematicFadeDelay, 0.0f);
  EXPECT_TRUE(match.fades.empty());
  match.atTarget = true;
  zyn::CinematicFade_Update(rig.sc);
  ASSERT_EQ(match.fades.size(), 1u);
  EXPECT_EQ(match.fades[0].channel, 10);
  EXPECT_EQ(match.fades[0].percent, 100.0f);
  EXPECT_EQ(match.fades[0].frames, 45);

  // Leaving takes back the mark set on entering and fades to 0 percent over entry 597's frames,
  // not entry 596's.
  zyn::CinematicFade_Exit(rig.sc);
  EXPECT_EQ(physics.marks, (std::vector<bool>{true, false}));
  ASSERT_EQ(match.fades.size(), 2u);
  EXPECT_EQ(match.fades[1].percent, 0.0f);
  EXPECT_EQ(match.fades[1].frames, 20);
}

TEST(CinematicFade, WithoutEntriesTheFadeStartsAtOnceOverOneFrame) {
  ActivityRig rig;
  FakeMatchServices match;
  FakePhysicsWorld physics;
  match.atTarget = true;
  // With no entry 595 the delay is one frame time less that same frame, which is 0, so Enter
  // itself starts the fade without waiting for an update.
  zyn::CinematicFade_Enter(rig.sc);
  ASSERT_EQ(match.fades.size(), 1u);
  EXPECT_EQ(match.fades[0].frames, 1);
  zyn::CinematicFade_Exit(rig.sc);
  ASSERT_EQ(match.fades.size(), 2u);
  EXPECT_EQ(match.fades[1].frames, 1);
}

TEST(CinematicFade, ARemoteCopyNeverTouchesTheFadeOrTheSoundMix) {
  ActivityRig rig;
  FakeMatchServices match;
  FakePhysicsWorld physics;
  match.atTarget = true;
  // The kind has to be set before Enter. The channel is settled and no delay is given, so a local
  // player would fade at once here; only the remote kind prevents it, on leaving as well.
  rig.player->controlKind = zyn::Player::kControlRemote;
  zyn::CinematicFade_Enter(rig.sc);
  zyn::CinematicFade_Update(rig.sc);
  zyn::CinematicFade_Exit(rig.sc);
  EXPECT_TRUE(match.fades.empty());
  EXPECT_TRUE(physics.marks.empty());
  EXPECT_EQ(rig.sc->work.activity.cinematicFadeDelay, 0.0f);
}

}  // namespace cinematic_fade_test
