// The ledge-grab link tracking: the refresh selectors 592 to 600 pick the handler calls that
// refresh the grab and secondary links; entry 243 resets her fall reference except at Exit; a
// cover link that no longer holds is cleared and replicated empty; at Update the game clock's
// parity picks the secondary or the cover link; entry 64 projects a point along the secondary
// link by its markup type; 88 copies the grab link and 355 replicates it.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "game/player/activities/markup/LedgeGrabTracking.h"
#include "game/player/services/world/MarkupLinkPrediction.h"
#include "game/player/services/network/PlayerLinkNetwork.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeLinkNetwork.h"

namespace ledge_grab_tracking_test {

using test_activities::ActivityRig;
using zyn::MarkupLink;
using zyn::Vector3;

// The order matters: Run uses the value as an index into its roles array, and the selector test
// uses 0 to 5 as columns of its table. Reordering one means reordering all three.
enum class Call { kPreEnter, kPreContinue, kEnter, kContinue, kUpdate, kExit };

// Keeps the address of the link from each UpdateLink call, in order, so tests can tell which of
// the player's links was refreshed. The link that fails points at does not hold, whatever holds
// says; other links answer with holds.
class FakePrediction final : public zyn::MarkupLinkPrediction {
 public:
  bool UpdateLink(zyn::Instance&, MarkupLink& link, const zyn::PredictionRequest*) override {
    refreshed.push_back(&link);
    return &link == fails ? false : holds;
  }
  int Count(const MarkupLink& link) const {
    int n = 0;
    for (const MarkupLink* l : refreshed) n += l == &link ? 1 : 0;
    return n;
  }
  std::vector<const MarkupLink*> refreshed;
  const MarkupLink* fails = nullptr;
  bool holds = true;
};

using test_activities::FakeNetwork;

// Hears one message sent to her and keeps the point it carried.
class PointHeard final : public zyn::EventListener {
 public:
  PointHeard(zyn::EventId id, const zyn::Instance& owner) {
    flags = kRegistered;
    zyn::GetEventManager()->RegisterListener(id, owner.uniqueId, this, true);
  }
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    struct Payload {
      uint32_t kind;
      uintptr_t data;
    };
    const auto* payload = static_cast<const Payload*>(msg->GetPayload());
    // data is an address carried as an integer. The point is copied at once; a message with 0
    // there still counts but leaves no point.
    if (payload->data != 0) points.push_back(*reinterpret_cast<const Vector3*>(payload->data));
    ++count;
  }
  std::vector<Vector3> points;
  int count = 0;
};

class LedgeGrabTracking : public ::testing::Test {
 protected:
  LedgeGrabTracking() {
    // The requests are only passed along: any distinct addresses serve.
    rig.player->locomotion.grabRequest = Request(0);
    rig.player->locomotion.secondaryRequest = Request(1);
  }
  // i must be 0 to 2. The addresses do not point at real requests, which works because
  // FakePrediction ignores that argument.
  static const zyn::PredictionRequest* Request(int i) {
    static const uint32_t words[3] = {};
    return reinterpret_cast<const zyn::PredictionRequest*>(&words[i]);
  }
  // Finds the handler through controller 0's state list, which ends at id 0, so these tests check
  // the binding as well as the behaviour. A missing entry or handler fails the test but returns
  // only from Run; the calling test goes on.
  void Run(int32_t entry, Call call) {
    const zyn::HandlerSetLists& lists = zyn::PlayerHandlerLists(0);
    for (const zyn::StateHandlerRecord* r = lists.states; r->id != 0; ++r) {
      if (r->id != entry) continue;
      const zyn::StateHandler roles[] = {r->preEnter, r->preContinue, r->enter, r->resume, r->update, r->exit};
      const zyn::StateHandler handler = roles[static_cast<int>(call)];
      ASSERT_NE(handler, nullptr) << entry << " " << static_cast<int>(call);
      handler(rig.sc);
      return;
    }
    FAIL() << "entry " << entry << " is not bound";
  }
  zyn::PlayerLocomotion& Links() { return rig.player->locomotion; }

  ActivityRig rig;
  FakePrediction prediction;
  FakeNetwork network;
  // The guards are declared after the fakes they install, so they are torn down before them.
  zyn::ScopedService<zyn::MarkupLinkPrediction> usePrediction{zyn::MarkupLinkPredictionSlot(), prediction};
  zyn::ScopedService<zyn::PlayerLinkNetwork> useNetwork{zyn::PlayerLinkNetworkSlot(), network};
};

TEST_F(LedgeGrabTracking, TheSelectorsPickTheCallsThatRefresh) {
  struct Case {
    int32_t selector;
    bool at[6];  // PreEnter, PreContinue, Enter, Continue, Update, Exit
  };
  // 591 and 601 lie just outside the selector range and must refresh nothing in any call.
  const Case cases[] = {
      {592, {true, true, false, false, true, false}},   {593, {true, true, false, false, false, true}},
      {594, {false, false, true, true, false, false}},  {595, {false, false, true, false, false, true}},
      {596, {true, true, false, false, false, false}},  {597, {false, false, true, false, false, false}},
      {598, {false, false, false, false, true, false}}, {599, {false, false, false, false, false, true}},
      {600, {false, false, false, true, false, false}}, {591, {false, false, false, false, false, false}},
      {601, {false, false, false, false, false, false}},
  };
  for (int32_t entry : {62, 347}) {
    for (const Case& c : cases) {
      for (int call = 0; call < 6; ++call) {
        // The grab link by 163, the secondary link by 164, each alone.
        for (int16_t selector : {163, 164}) {
          prediction.refreshed.clear();
          rig.SetInt(selector, c.selector);
          // Clearing the other selector keeps its link out of the run. With 163 at 592, for
          // example, the grab link is refreshed once at Update (call 4) and not at Enter (call 2).
          rig.ClearValue(selector == 163 ? 164 : 163);
          Run(entry, static_cast<Call>(call));
          const MarkupLink& link = selector == 163 ? Links().grabLink : Links().secondaryLink;
          EXPECT_EQ(prediction.Count(link), c.at[call] ? 1 : 0)
              << "entry " << entry << " selector " << selector << " value " << c.selector << " call " << call;
        }
      }
    }
  }
}

TEST_F(LedgeGrabTracking, EntryTwoFortyThreeResetsTheFallReferenceExceptAtExit) {
  rig.hero->position = {0.0f, 0.0f, 7.5f, 1.0f};
  rig.SetBool(243, true);
  // 596 refreshes at PreEnter, the first of the two refreshes counted below; 599 gives the second
  // at Exit.
  rig.SetInt(163, 596);
  rig.sc->work.slowMotionAccumulator = 40;
  Run(62, Call::kPreEnter);
  EXPECT_EQ(rig.player->heightMarks[0], 7.5f);
  EXPECT_EQ(rig.player->heightMarks[1], 7.5f);
  EXPECT_EQ(rig.player->heightMarkOffset, 0.0f);
  EXPECT_EQ(rig.sc->work.slowMotionAccumulator, 0u);

  // A new height makes a second reset visible: the marks would turn to 2.0 if Exit reset them.
  rig.hero->position.z = 2.0f;
  rig.SetInt(163, 599);
  Run(62, Call::kExit);
  EXPECT_EQ(prediction.Count(Links().grabLink), 2);
  EXPECT_EQ(rig.player->heightMarks[0], 7.5f);
}

TEST_F(LedgeGrabTracking, ACoverLinkThatNoLongerHoldsIsClearedAndReplicatedEmpty) {
  zyn::Markup cover;
  Links().coverRequest = Request(2);
  Links().coverLink.markup = &cover;
  Links().coverLink.position = 2.5f;
  // Selectors 163 and 164 are left unset, so the single message is the cover link's, and this
  // makes that link alone stop holding.
  prediction.fails = &Links().coverLink;
  network.role.netPlayers = true;
  Run(62, Call::kEnter);
  ASSERT_EQ(network.sent.size(), 1u);
  EXPECT_EQ(network.sent[0].link, 'c');
  EXPECT_TRUE(network.sent[0].empty);
  EXPECT_EQ(Links().coverLink.markup, nullptr);
  EXPECT_EQ(Links().coverLink.position, 0.0f);

  // Without a network object nothing is sent; a holding link stays.
  network.role.netPlayers = false;
  network.sent.clear();
  prediction.fails = nullptr;
  Links().coverLink.markup = &cover;
  Run(62, Call::kContinue);
  EXPECT_TRUE(network.sent.empty());
  EXPECT_EQ(Links().coverLink.markup, &cover);
}

TEST_F(LedgeGrabTracking, AtUpdateTheClockParityPicksTheSecondaryOrTheCoverLink) {
  Links().coverRequest = Request(2);
  rig.SetInt(164, 598);
  rig.clock.playMs = 1000;
  Run(62, Call::kUpdate);
  // Even 1000 picked the secondary link and odd 1001 picks the cover link, so with both wanted
  // each Update refreshes one of them.
  rig.clock.playMs = 1001;
  Run(62, Call::kUpdate);
  ASSERT_EQ(prediction.refreshed.size(), 2u);
  EXPECT_EQ(prediction.refreshed[0], &Links().secondaryLink);
  EXPECT_EQ(prediction.refreshed[1], &Links().coverLink);
  ASSERT_EQ(network.sent.size(), 2u);
  EXPECT_EQ(network.sent[0].link, 's');
  EXPECT_EQ(network.sent[1].link, 'c');

  // Without a cover request the secondary link is refreshed whatever the clock.
  Links().coverRequest = nullptr;
  prediction.holds = false;
  Run(62, Call::kUpdate);
  EXPECT_EQ(prediction.refreshed.back(), &Links().secondaryLink);
  EXPECT_TRUE(network.sent.back().empty);
}

// Sets up entry 64: the target markup is also the secondary link's, she is attached at (1, 2, 3),
// and the launch velocity (3, 0, 4) has length 5, so its direction is (0.6, 0, 0.8).
class Projection : public LedgeGrabTracking {
 protected:
  Projection() {
    data.type = 7;
    target.data = &data;
    rig.player->candidateTarget.markup = &target;
    Links().secondaryLink.markup = &target;
    Links().secondaryLink.jumpVelocity = {3.0f, 0.0f, 4.0f, 0.0f};
    rig.player->attachPoint = {1.0f, 2.0f, 3.0f, 1.0f};
    rig.player->attachDirection = {0.0f, 1.0f, 0.0f, 0.0f};
  }
  zyn::Markup target;
  zyn::MarkupData data{};
  PointHeard heard{0xC4492450u, *rig.hero};
};

TEST_F(Projection, TheMarkupTypeShapesTheProjectedPoint) {
  struct Case {
    uint8_t type;
    bool sends;
    Vector3 point;
  };
  // Types 7, 8 and 33 go 500 units along the direction but drop its height: x = 1 + 0.6 * 500 =
  // 301, z stays 3. Type 10 keeps the height alone: z = 3 + 0.8 * 500 = 403. Type 9 goes 500 along
  // attachDirection: y = 2 + 500 = 502. Type 1 goes one unit, to x = 1.6 and z = 3.8. Types 49 and
  // 62 send nothing.
  const Case cases[] = {
      {7, true, {301.0f, 2.0f, 3.0f, 0.0f}},   {8, true, {301.0f, 2.0f, 3.0f, 0.0f}},
      {33, true, {301.0f, 2.0f, 3.0f, 0.0f}},  {9, true, {1.0f, 502.0f, 3.0f, 0.0f}},
      {10, true, {1.0f, 2.0f, 403.0f, 0.0f}},  {1, true, {1.6f, 2.0f, 3.8f, 0.0f}},
      {49, false, {}},                         {62, false, {}},
  };
  for (const Case& c : cases) {
    data.type = c.type;
    heard.points.clear();
    Run(64, Call::kUpdate);
    ASSERT_EQ(heard.points.size(), c.sends ? 1u : 0u) << int{c.type};
    if (c.sends) {
      EXPECT_TRUE(test_activities::Near(heard.points[0], c.point, 1e-3f)) << int{c.type};
      // w carries a fixed bit pattern, not a coordinate, so it is compared as raw bits.
      EXPECT_EQ(std::bit_cast<uint32_t>(heard.points[0].w), 0x4C7A01F4u);
    }
  }
}

TEST_F(Projection, ARayHitShortensThePointAndNothingIsSentWithoutCause) {
  rig.world.rayHit = true;
  rig.world.hitZ = 0.5f;
  Run(64, Call::kUpdate);
  ASSERT_EQ(heard.points.size(), 1u);
  // Without the hit a type 7 point would keep z = 3, so 0.5 shows that the hit was used.
  EXPECT_EQ(heard.points[0].z, 0.5f);
  ASSERT_EQ(rig.world.masks.size(), 1u);
  EXPECT_EQ(rig.world.masks[0], 0x2418C7u);

  // A zero launch direction, a secondary markup other than the target, no target: nothing.
  Links().secondaryLink.jumpVelocity = {0.00005f, 0.0f, 0.0f, 0.0f};
  Run(64, Call::kUpdate);
  Links().secondaryLink.jumpVelocity = {1.0f, 0.0f, 0.0f, 0.0f};
  zyn::Markup other;
  Links().secondaryLink.markup = &other;
  Run(64, Call::kUpdate);
  Links().secondaryLink.markup = &target;
  rig.player->candidateTarget.markup = nullptr;
  Run(64, Call::kUpdate);
  EXPECT_EQ(heard.points.size(), 1u);

  PointHeard ended(0xBC78DE55u, *rig.hero);
  // Exit sends its own message even though the target was cleared above.
  Run(64, Call::kExit);
  EXPECT_EQ(ended.count, 1);
}

TEST_F(LedgeGrabTracking, TheGrabLinkIsCopiedAndReplicated) {
  zyn::Markup ledge;
  Links().grabLink.markup = &ledge;
  Links().grabLink.position = 1.25f;
  Run(88, Call::kPreEnter);
  EXPECT_EQ(Links().secondaryLink.markup, &ledge);
  EXPECT_EQ(Links().secondaryLink.position, 1.25f);
  // The sync is given the secondary link, which is the copy, not the grab link it came from.
  EXPECT_EQ(network.synced, &Links().secondaryLink);

  Run(355, Call::kPreEnter);
  EXPECT_TRUE(network.sent.empty());
  network.role.netPlayers = true;
  Run(355, Call::kPreContinue);
  ASSERT_EQ(network.sent.size(), 1u);
  EXPECT_EQ(network.sent[0].link, 'g');
  EXPECT_EQ(network.applied, 1);
}

}  // namespace ledge_grab_tracking_test
