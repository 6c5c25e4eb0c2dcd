// The multiplayer death fade: once per death, the local player's fade on channel 10 and sound
// mix, a remote copy's untouched screen, and when the respawn request is raised.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/activities/fades/DeathFade.h"
#include "game/player/aim/LedgeGrabPrompt.h"
#include "game/player/progression/PlayerActionListener.h"
#include "game/player/services/network/PlayerSessionService.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeMatchServices.h"
#include "tests/game/player/activities/FakePhysicsWorld.h"

namespace death_fade_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::FakeMatchServices;
using test_activities::FakePhysicsWorld;
using test_activities::Role;

TEST(DeathFade, BoundToEntry237OfControllerZero) {
  EXPECT_EQ(BoundHandler(0, 237, Role::kEnter), &zyn::DeathFade_Enter);
  EXPECT_EQ(BoundHandler(0, 237, Role::kUpdate), &zyn::DeathFade_Update);
  EXPECT_EQ(BoundHandler(0, 237, Role::kExit), &zyn::DeathFade_Exit);
}

// Follows one local death through Enter, a repeated Enter and Exit. No fade time is set here, and
// the fade to 100 percent then takes 90 frames.
TEST(DeathFade, LocalDeathFadesToBlackOverNinetyFramesOnce) {
  ActivityRig rig;
  FakeMatchServices match;
  FakePhysicsWorld physics;
  zyn::LedgeGrabPrompt open;
  open.prompt = {3, 17};  // no longer live: ending it only clears it
  open.Register();
  // Locals are destroyed in reverse order, so this guard runs before open goes away, and it also
  // runs when an ASSERT leaves the test early.
  struct Unlisted {
    ~Unlisted() { zyn::LedgeGrabPrompt::EndAll(); }  // the record never outlives the list
  } unlisted;
  rig.clock.playMs = 4000;
  zyn::DeathFade_Enter(rig.sc);
  EXPECT_EQ(zyn::LedgeGrabPrompt::RegisteredCount(), 0u) << "her open ledge-grab prompts end";
  EXPECT_FALSE(open.prompt.IsSet());
  EXPECT_EQ(rig.player->deathFlag, 1);
  EXPECT_EQ(rig.player->moveKind & zyn::kDeathMotionBits, zyn::kDeathMotionBits);
  EXPECT_EQ(rig.sc->work.deathFade.active, 1);
  EXPECT_EQ(rig.sc->work.deathFade.startMs, 4000u);
  EXPECT_EQ(physics.marks, (std::vector<bool>{true}));
  ASSERT_EQ(match.fades.size(), 1u);
  EXPECT_EQ(match.fades[0].channel, 10);
  EXPECT_EQ(match.fades[0].percent, 100.0f);
  EXPECT_EQ(match.fades[0].frames, 90);
  EXPECT_EQ(match.calls, (std::vector<std::string>{"death", "items"}));

  // A second Enter while she is dead changes nothing.
  rig.clock.playMs = 5000;
  zyn::DeathFade_Enter(rig.sc);
  EXPECT_EQ(match.fades.size(), 1u);
  EXPECT_EQ(rig.sc->work.deathFade.startMs, 4000u);

  // Set by hand, so the 0 checked after Exit must come from Exit clearing it.
  rig.player->deathPending = 1;
  zyn::DeathFade_Exit(rig.sc);
  EXPECT_EQ(physics.marks, (std::vector<bool>{true, false}));
  ASSERT_EQ(match.fades.size(), 2u);
  EXPECT_EQ(match.fades[1].percent, 0.0f);
  EXPECT_EQ(match.fades[1].frames, 30);
  EXPECT_EQ(rig.player->deathPending, 0);
  EXPECT_EQ(rig.sc->work.deathFade.active, 0);
}

TEST(DeathFade, OnTheHostEveryPlayerActionListenerHearsTheDeathOnce) {
  struct Session final : zyn::PlayerSessionService {
    // host drives both answers, so the round with host false is an offline session.
    bool IsOffline() override { return !host; }
    bool IsHost() override { return host; }
    bool host = false;
  } session;
  zyn::ScopedService<zyn::PlayerSessionService> useSession(zyn::PlayerSessionServiceSlot(), session);
  struct Deaths final : zyn::PlayerActionListener {
    void OnPlayerDied(zyn::Player& player) override { heard.push_back(&player); }
    std::vector<zyn::Player*> heard;
  } deaths;
  // deaths lives outside the loop and its list is not cleared between rounds. The false round has
  // to come first: after the host round the list already holds one entry.
  for (bool host : {false, true}) {
    ActivityRig rig;
    FakeMatchServices match;
    FakePhysicsWorld physics;
    session.host = host;
    zyn::DeathFade_Enter(rig.sc);
    zyn::DeathFade_Enter(rig.sc);  // already dead: nothing more
    EXPECT_EQ(deaths.heard.size(), host ? 1u : 0u) << (host ? "the host" : "a client");
  }
}

TEST(DeathFade, EnterFadeFollowsTheSettingsAndLeavesARisingChannel) {
  struct Case {
    uint8_t instant;
    // Seconds after the death. The length is end minus start at 30 frames a second, so 0 to 2
    // gives 60 frames.
    float start, end;
    bool rising;
    int32_t frames;  ///< -1: no fade
  };
  // The rows without a fade each have another reason: the channel is already rising, the death is
  // instant, or the start lies 1 s ahead and is left for Update to begin.
  const Case cases[] = {{0, 0.0f, 2.0f, false, 60}, {0, 0.0f, 0.0f, true, -1}, {1, 0.0f, 0.0f, false, -1},
                        {0, 1.0f, 3.0f, false, -1}};
  for (const Case& c : cases) {
    ActivityRig rig;
    FakeMatchServices match;
    FakePhysicsWorld physics;
    match.rising = c.rising;
    rig.sc->work.deathFade.instant = c.instant;
    rig.sc->work.deathFade.fadeStartS = c.start;
    rig.sc->work.deathFade.fadeEndS = c.end;
    zyn::DeathFade_Enter(rig.sc);
    if (c.frames < 0) {
      EXPECT_TRUE(match.fades.empty()) << c.end;
    } else {
      ASSERT_EQ(match.fades.size(), 1u);
      EXPECT_EQ(match.fades[0].frames, c.frames);
    }
  }
}

// The start lies 1 s after the death, so for a local player the fade would begin in Update; all
// three handlers run here to cover both places. The death and items calls still happen once for a
// copy.
TEST(DeathFade, ARemoteCopyNeverTouchesTheFadeOrTheSoundMix) {
  ActivityRig rig;
  FakeMatchServices match;
  FakePhysicsWorld physics;
  rig.player->controlKind = zyn::Player::kControlRemote;
  rig.sc->work.deathFade.fadeStartS = 1.0f;
  rig.sc->work.deathFade.fadeEndS = 3.0f;
  zyn::DeathFade_Enter(rig.sc);
  rig.clock.playMs = 2000;
  zyn::DeathFade_Update(rig.sc);
  zyn::DeathFade_Exit(rig.sc);
  EXPECT_TRUE(match.fades.empty());
  EXPECT_TRUE(physics.marks.empty());
  EXPECT_EQ(match.calls, (std::vector<std::string>{"death", "items"}));
}

TEST(DeathFade, ARemoteCopyNeverAsksForTheRespawn) {
  ActivityRig rig;
  FakeMatchServices match;
  FakePhysicsWorld physics;
  rig.player->controlKind = zyn::Player::kControlRemote;
  rig.clock.playMs = 50000;
  zyn::DeathFade_Enter(rig.sc);
  // For a local player a gradual fade at its target raises the request at once. atTarget stays
  // true for the second Update, 20 s after the death.
  match.atTarget = true;
  rig.clock.playMs = 50001;
  zyn::DeathFade_Update(rig.sc);
  rig.clock.playMs = 70000;
  zyn::DeathFade_Update(rig.sc);
  EXPECT_EQ(match.respawnRequests, 0) << "the request reloads this machine's game; only its own player may ask";
}

// The start is compared strictly: 11000 - 10000 is exactly the 1000 ms and starts nothing, one
// millisecond more does.
TEST(DeathFade, DelayedFadeStartsOnceItsStartHasPassed) {
  ActivityRig rig;
  FakeMatchServices match;
  FakePhysicsWorld physics;
  rig.sc->work.deathFade.fadeStartS = 1.0f;
  rig.sc->work.deathFade.fadeEndS = 3.0f;
  rig.clock.playMs = 10000;
  zyn::DeathFade_Enter(rig.sc);
  rig.clock.playMs = 11000;  // not yet past 1 s
  zyn::DeathFade_Update(rig.sc);
  EXPECT_TRUE(match.fades.empty());
  rig.clock.playMs = 11001;
  zyn::DeathFade_Update(rig.sc);
  ASSERT_EQ(match.fades.size(), 1u);
  EXPECT_EQ(match.fades[0].frames, 60);
}

TEST(DeathFade, RespawnRequestTimings) {
  struct Case {
    const char* what;
    uint8_t instant;
    float end;
    bool atTarget;
    uint32_t elapsed;
    bool request;
  };
  // With a fade end of 0 the kind of death decides: instant asks after more than 3 s, gradual as
  // soon as the channel is at its target, whatever the time. A fade end above 0 overrides both and
  // is capped at 10 s, so 30 s asks at 10001 ms. The limits are strict, and atTarget is set
  // against the expected answer in several rows to show it is ignored there.
  const Case cases[] = {
      {"instant, before 3 s", 1, 0.0f, true, 3000, false},
      {"instant, after 3 s", 1, 0.0f, false, 3001, true},
      {"gradual, channel short of its target", 0, 0.0f, false, 5000, false},
      {"gradual, channel at its target", 0, 0.0f, true, 100, true},
      {"fade end decides alone, before", 1, 2.0f, true, 2000, false},
      {"fade end decides alone, after", 0, 2.0f, false, 2001, true},
      {"long fade end, at 10 s", 0, 30.0f, false, 10000, false},
      {"long fade end, past 10 s", 0, 30.0f, false, 10001, true},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    FakeMatchServices match;
    FakePhysicsWorld physics;
    rig.sc->work.deathFade.instant = c.instant;
    rig.sc->work.deathFade.fadeEndS = c.end;
    // Starting at 1000 rather than 0 shows that the time is measured from the death, not from the
    // clock's zero.
    rig.clock.playMs = 1000;
    zyn::DeathFade_Enter(rig.sc);
    match.atTarget = c.atTarget;
    rig.clock.playMs = 1000 + c.elapsed;
    zyn::DeathFade_Update(rig.sc);
    EXPECT_EQ(match.respawnRequests, c.request ? 1 : 0) << c.what;
  }
}

}  // namespace death_fade_test
