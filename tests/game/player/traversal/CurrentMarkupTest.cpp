// The player's nearby object, her current markup and parameter on a client, the move along
// her markup, her markup contacts and her path step.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventId.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupServices.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/placement/PlayerGroundProbe.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/traversal/markup/MarkupContacts.h"
#include "game/player/traversal/markup/PathFollowOptions.h"
#include "game/player/traversal/markup/PlayerMarkupReplication.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/player/SessionNetwork.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/MarkupFixtures.h"

namespace test_traversal {
namespace current_markup_test {

using zyn::Vector3;

/// Ranks owners by a table; can act as a client whose network player holds a markup.
class FakeReplication final : public zyn::PlayerMarkupReplication {
 public:
  // Without control, SetCurrentMarkup and SetMarkupParameter take the replicated values below
  // instead of their arguments.
  bool ControlsMarkup(zyn::Instance&) override { return !client; }
  zyn::Markup* ReplicatedMarkup(zyn::Instance&) override { return replicatedMarkup; }
  float ReplicatedParameter(zyn::Instance&) override { return replicatedParameter; }
  // Shares one counter with SendParameter, so a count of 0 proves that neither was sent.
  void SendMarkup(zyn::Instance&, zyn::Markup*) override { ++sent; }
  void SendParameter(zyn::Instance&, float) override { ++sent; }
  bool NotifyMarkup(zyn::Instance&) override { return true; }
  bool ReplicatedClearTarget(zyn::Instance&, zyn::TraversalTargetRecord&) override { return replicaClears; }
  void SendTargetClear(zyn::Instance&, const zyn::TraversalTargetRecord&) override { ++clearsSent; }
  // Returns false and leaves the output untouched for an owner missing from the table. The flag
  // test uses this for an owner without an interaction record.
  bool OwnerInteractionRank(zyn::Instance& owner, zyn::InteractionRank* out) override {
    for (const auto& entry : ranks)
      if (entry.first == &owner) {
        *out = entry.second;
        return true;
      }
    return false;
  }
  void PressOnOwner(int32_t kind, zyn::Instance&, zyn::Instance& owner, float force, const Vector3&) override {
    presses.push_back({kind, &owner, force});
  }

  bool client = false;  ///< a replica (she has a network player: set `role.netPlayers` too)
  bool replicaClears = false;
  int clearsSent = 0;
  zyn::Markup* replicatedMarkup = nullptr;
  float replicatedParameter = 0.0f;
  int sent = 0;
  std::vector<std::pair<zyn::Instance*, zyn::InteractionRank>> ranks;
  struct Press {
    int32_t kind;
    zyn::Instance* owner;
    float force;
  };
  std::vector<Press> presses;
};

/// Contact points scripted per markup.
class FakeContacts final : public zyn::MarkupContactServices {
 public:
  // Copies every scripted point of the markup, up to the capacity, so one markup can supply
  // several contacts. Position and radius are ignored: a point is returned however far away it is.
  uint32_t ContactPoints(const zyn::Markup& markup, const Vector3&, float, zyn::MarkupContactPoint* out,
                         uint32_t capacity) override {
    uint32_t n = 0;
    for (const auto& entry : points)
      if (entry.first == &markup && n < capacity) out[n++] = entry.second;
    return n;
  }
  int32_t ContactOverride(zyn::Instance&) override { return 0; }

  std::vector<std::pair<const zyn::Markup*, zyn::MarkupContactPoint>> points;
};

/// Her ground (index 0) and fall (index 1) query elements as scripted; keeps the frame they
/// were aimed with.
class FakeGroundProbes final : public zyn::PlayerGroundProbes {
 public:
  // An unknown index or an absent element gives false and leaves the output as it was.
  bool RefreshElement(zyn::Instance&, int32_t index, bool force, zyn::PlayerProbeResult* out) override {
    // Stays set once any call forces a refresh, so a single check after the last row covers them
    // all.
    forced = forced || force;
    if (index < 0 || index >= 2 || !present[index]) return false;
    *out = elements[index];
    return true;
  }
  void SetProbeOrigin(zyn::Instance&, const Vector3& at) override { origin = at; }
  void SetProbeDirection(zyn::Instance&, const Vector3& way) override { direction = way; }

  zyn::PlayerProbeResult elements[2];
  bool present[2] = {true, true};
  Vector3 origin = {};
  Vector3 direction = {};
  bool forced = false;
};

// Puts one player in a small world with the markup services replaced by doubles. Each double is
// declared before the scoped service that installs it; members are destroyed in reverse order, so
// the service goes before the double it points to.
class CurrentMarkupTest : public testing::Test {
 protected:
  CurrentMarkupTest() : hero(world.Add(7)), player(&hero) {
    zyn::SetMarkupManager(&manager);
    record.Set<int16_t>(zyn::PlayerRecordField::kInteractionVolume, 50);
    record.Set<int16_t>(zyn::PlayerRecordField::kInteractionVolume + 2, 50);
    record.Set<float>(zyn::PlayerRecordField::kContactRadius, 100.0f);
    record.Attach(hero);
    hero.position = {0.0f, 0.0f, 0.0f, 1.0f};
  }
  ~CurrentMarkupTest() override {
    // The volumes are released while the manager is still installed. The global pointer is cleared
    // afterwards, before the manager member itself is destroyed.
    zyn::ReleasePlayerMarkupVolumes(player.markupVolumes);
    zyn::SetMarkupManager(nullptr);
  }
  zyn::Markup* AddMarkup(test::MarkupDataBlock& block, uint32_t flags) {
    block.Data().flags = flags;
    manager.AddMarkups(&block.Data(), 1, ~0u, nullptr);
    // Returns the head of the world list, so this relies on the manager putting a new markup
    // first. The flags are written into the block beforehand because the markup is made from it.
    return manager.WorldList().First();
  }
  /// The sensor volume lists the markups as touching it.
  void Touching(const zyn::Markup* sensor, std::initializer_list<const zyn::Markup*> markups) {
    // Each entry packs the markup's pool index into the low 16 bits with a 1 above it: index 5
    // becomes 0x10005. Entries are appended in argument order, which the tie test depends on, and
    // earlier ones stay.
    for (const zyn::Markup* m : markups)
      test::ListedMarkupVolumes::Of(sensor->volumes)->pairs.push_back((1u << 16) | manager.GetPoolIndex(m));
  }
  zyn::Instance& Owner(uint32_t id) {
    zyn::Instance& owner = world.Add(id);
    // This record is what makes an instance count as an interactive object. One that comes
    // straight from world.Add lacks it and is passed over, however high its rank.
    owner.objectRecord = &interactiveTag;
    return owner;
  }

  test::InstanceWorld world;
  test::ListedMarkupVolumes volumes;
  zyn::ScopedService<zyn::MarkupVolumeIndex> useVolumes{zyn::MarkupVolumeIndexSlot(), volumes};
  zyn::FakeMarkupServices services;
  zyn::ScopedService<zyn::MarkupServices> useServices{zyn::MarkupServicesSlot(), services};
  zyn::MarkupTestManager manager;
  FakeReplication replication;
  zyn::ScopedService<zyn::PlayerMarkupReplication> useReplication{zyn::PlayerMarkupReplicationSlot(), replication};
  test::NetworkRole role;  ///< whether she has a network player
  zyn::ScopedService<zyn::PlayerNetwork> useRole{zyn::PlayerNetworkSlot(), role};
  FakeContacts contacts;
  zyn::ScopedService<zyn::MarkupContactServices> useContacts{zyn::MarkupContactServicesSlot(), contacts};
  test_player::PlayerRecordBytes record;
  const zyn::ObjectFamilyTag interactiveTag{0, 33, zyn::ObjectFamilyTag::kTag};
  zyn::Instance& hero;
  zyn::Player player;
};

TEST_F(CurrentMarkupTest, NoMarkupInTheVolumeClearsTheNearbyObject) {
  test::MarkupDataBlock seat;
  // Seeds a stale object with rank 3, so the checks below can tell a cleared record from one that
  // was never filled.
  player.nearbyObject = {AddMarkup(seat, 0x2), nullptr, 3.0f};
  player.UpdateMarkupVolumes(true);
  ASSERT_NE(player.markupVolumes.interaction, nullptr);
  EXPECT_EQ(volumes.updates, 1) << "refresh brings the index up to date";
  EXPECT_EQ(player.nearbyObject.markup, nullptr);
  EXPECT_EQ(player.nearbyObject.owner, nullptr);
  EXPECT_EQ(player.nearbyObject.rank, -16384000.0f);
}

TEST_F(CurrentMarkupTest, TheBestRankedInteractiveMarkupIsNearbyAndTiesKeepTheFirst) {
  // Interactive markups are boxes: no points.
  test::MarkupDataBlock a, b, c, d;
  zyn::Instance& first = Owner(31);
  zyn::Instance& second = Owner(32);
  zyn::Instance& barred = Owner(33);
  zyn::Instance& stranger = world.Add(34);  // carries no interactive object
  zyn::Markup* tieA = AddMarkup(a, 0x2);
  tieA->owner = &first;
  // Uses a different flag from the first markup, so the tie also shows that either flag makes a
  // markup interactive.
  zyn::Markup* tieB = AddMarkup(b, 0x100000);
  tieB->owner = &second;
  zyn::Markup* excluded = AddMarkup(c, 0x2);
  excluded->owner = &barred;
  zyn::Markup* plain = AddMarkup(d, 0x2);
  plain->owner = &stranger;
  // The barred owner and the stranger have the highest numbers, so picking either would show that
  // its exclusion failed. The first two owners are equal in every value.
  replication.ranks = {{&first, {4, 1.5f, 0.0f, 0}}, {&second, {4, 1.5f, 0.0f, 0}},
                       {&barred, {9, 9.0f, 0.0f, zyn::kInteractionNotNearby}}, {&stranger, {9, 9.0f, 0.0f, 0}}};
  // Creates the interaction volume, which has to exist before Touching can list anything in it.
  player.UpdateMarkupVolumes(false);
  // The two that must lose are listed first, so being first is not enough to win; only between the
  // equal pair does the order decide.
  Touching(player.markupVolumes.interaction, {excluded, plain, tieA, tieB});
  player.PickNearbyObject();
  EXPECT_EQ(player.nearbyObject.markup, tieA) << "equal ranks: the first listed stays";
  EXPECT_EQ(player.nearbyObject.owner, &first);
  // The stored rank is the entry's second value, 1.5, not the leading 4.
  EXPECT_FLOAT_EQ(player.nearbyObject.rank, 1.5f);
  // Lowers the second owner's value from 1.5 to 0.5 while the leading values stay equal at 4. The
  // smaller second value wins. The volume's list is still in place, so the pick can simply run
  // again.
  replication.ranks[1].second.second = 0.5f;
  player.PickNearbyObject();
  EXPECT_EQ(player.nearbyObject.markup, tieB) << "the second value breaks the tie";
}

TEST_F(CurrentMarkupTest, TheNearbyObjectFlagComesFromItsDataUnlessOverridden) {
  zyn::Instance& owner = Owner(31);
  zyn::Instance& unranked = Owner(32);
  // Only one of the two owners gets an entry, so looking up the other fails and its flag must read
  // false.
  replication.ranks = {{&owner, {0, 0.0f, 0.0f, 0}}};
  struct Case {
    const char* what;
    zyn::Instance* nearby;
    uint8_t dataFlags;
    zyn::PlayerNearbyFlagOverride override;
    bool expected;
  };
  const Case cases[] = {
      {"no nearby object", nullptr, zyn::kInteractionNearbyFlag, {}, false},
      {"an owner without an interaction record", &unranked, zyn::kInteractionNearbyFlag, {}, false},
      {"the flag set in its data", &owner, zyn::kInteractionNearbyFlag, {}, true},
      {"other bits only", &owner, static_cast<uint8_t>(~zyn::kInteractionNearbyFlag), {}, false},
      {"an override to false", &owner, zyn::kInteractionNearbyFlag, {true, false}, false},
      {"an override to true without a nearby object", nullptr, 0, {true, true}, true},
  };
  for (const Case& c : cases) {
    replication.ranks[0].second.dataFlags = c.dataFlags;
    // Written directly, without a pick, so that the flag lookup is tested apart from the ranking.
    player.nearbyObject.owner = c.nearby;
    // The first member switches the override on and the second is the answer it forces. The last
    // row shows that it applies even with no nearby object.
    player.nearbyFlagOverride = c.override;
    EXPECT_EQ(player.GetNearbyObjectFlag(), c.expected) << c.what;
  }
}

TEST_F(CurrentMarkupTest, AClientFollowsTheReplicatedMarkupNotLocalWrites) {
  test::MarkupDataBlock here{{{0, 0, 0}, {10, 0, 0}}}, there{{{0, 5, 0}, {10, 5, 0}}};
  zyn::Markup* local = AddMarkup(here, 0x2000);
  zyn::Markup* replicated = AddMarkup(there, 0x2000);
  player.SetCurrentMarkup(local);
  player.SetMarkupParameter(0.25f);
  EXPECT_EQ(player.markupAttachment.current, local);
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 0.25f);
  EXPECT_EQ(replication.sent, 0) << "offline nothing is sent";
  // Both settings are needed: the double stops granting control, and the role gives her a network
  // player whose values can be followed.
  replication.client = true;
  role.netPlayers = true;
  replication.replicatedMarkup = replicated;
  replication.replicatedParameter = 0.75f;
  // The arguments differ from the replicated values on purpose; local and 0.1 must both lose to
  // what the network player holds.
  player.SetCurrentMarkup(local);
  player.SetMarkupParameter(0.1f);
  EXPECT_EQ(player.markupAttachment.current, replicated);
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 0.75f);
  EXPECT_TRUE(player.NotifyMarkupChange());
}

TEST_F(CurrentMarkupTest, ClearingATraversalTargetEmptiesItsMarkupPartsOrLeavesItToTheReplica) {
  test::MarkupDataBlock block{{{0, 0, 0}, {10, 0, 0}}};
  zyn::Markup* ledge = AddMarkup(block, 0x2000);
  const zyn::MarkupKindTuning tuning{};
  struct Case {
    const char* name;
    bool client, master, replicaClears;
    bool answer, cleared;
    int sent;
  };
  const Case cases[] = {
      {"offline", false, false, false, true, true, 0},
      {"the master copy sends the clear", false, true, false, true, true, 1},
      {"a replica's network player takes it over", true, false, true, true, false, 0},
      {"a replica's network player declines", true, false, false, false, true, 0},
  };
  for (const Case& c : cases) {
    replication.client = c.client;
    // Having a network player is what makes the master send its clear; offline she clears the
    // record but sends nothing.
    role.netPlayers = c.client || c.master;  // a master copy has one too
    replication.replicaClears = c.replicaClears;
    replication.clearsSent = 0;
    // Neither expected outcome can be confused with the other: a handled replica leaves 5, a local
    // clear writes -1.
    player.jumpRingTimer = 5.0f;
    zyn::TraversalTargetRecord record;
    record.markup = ledge;
    record.jumpRecord = &tuning;
    record.segment = 1;
    record.flagWords[0] = 0x21;
    record.flagWords[1] = 0x4;
    record.parameter = 1.5f;
    record.blend = 0.5f;
    record.heading = 2.0f;
    // The answer and the clearing are separate results. When the network player declines, the call
    // returns false and yet the local record is emptied.
    EXPECT_EQ(player.ClearTraversalTarget(record), c.answer) << c.name;
    EXPECT_EQ(replication.clearsSent, c.sent) << c.name;
    EXPECT_EQ(record.markup == nullptr, c.cleared) << c.name;
    // When the network player has taken the clear over, the record and the timer must be left
    // alone, so the checks for emptied fields don't apply.
    if (!c.cleared) {
      EXPECT_EQ(player.jumpRingTimer, 5.0f) << c.name;
      continue;
    }
    EXPECT_EQ(record.jumpRecord, nullptr) << c.name;
    EXPECT_EQ(record.segment, 0) << c.name;
    EXPECT_EQ(record.flagWords[0], 0) << c.name;
    EXPECT_EQ(record.flagWords[1], 0x4) << c.name << ": only the first 16-bit value clears";
    EXPECT_EQ(record.parameter, 0.0f) << c.name;
    EXPECT_EQ(record.blend, 0.0f) << c.name;
    EXPECT_EQ(record.heading, 2.0f) << c.name << ": the rest of the record stays";
    EXPECT_EQ(player.jumpRingTimer, -1.0f) << c.name << ": the jump ring stops";
  }
}

class MoveAlongMarkupTest : public CurrentMarkupTest {
 protected:
  // Fills the attachment directly instead of going through SetCurrentMarkup. The point is computed
  // from the parameter because the two must agree; the direction is up to the caller and should
  // match the segment it starts on.
  void Hold(zyn::Markup* markup, float parameter, const Vector3& direction) {
    player.markupAttachment.current = markup;
    player.markupAttachment.parameter = parameter;
    player.markupAttachment.direction = direction;
    player.markupAttachment.point = markup->GetPointAt(parameter);
  }
};

TEST_F(MoveAlongMarkupTest, AMoveOffTheLastSegmentStopsAtTheBound) {
  test::MarkupDataBlock corner{{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}};
  zyn::Markup* m = AddMarkup(corner, 0x2000);
  // The whole part of a parameter is the segment and the fraction is the position along it, so 1.5
  // is (10, 5, 0). A move of 20 along +y overshoots the 5 units left.
  Hold(m, 1.5f, {0, 1, 0, 0});
  EXPECT_TRUE(player.MoveAlongMarkup(m, false, false, nullptr, {0, 20, 0, 0}));
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 1.9999f) << "held just inside the last point";
  // Placed again because the previous move changed the parameter.
  Hold(m, 1.5f, {0, 1, 0, 0});
  // Of the 8 units back, 5 reach the corner at parameter 1 and the other 3 run into segment 0,
  // which is 10 long: 1 - 0.3 = 0.7.
  player.MoveAlongMarkup(m, false, false, nullptr, {0, -8, 0, 0});
  EXPECT_NEAR(player.markupAttachment.parameter, 0.7f, 1e-4f) << "back over the corner onto segment 0";
}

TEST_F(MoveAlongMarkupTest, AShortCornerMarkupHoldsItsMiddle) {
  test::MarkupDataBlock shortLedge{{{0, 0, 0}, {30, 0, 0}}};
  zyn::Markup* m = AddMarkup(shortLedge, 0x40000000);
  Hold(m, 0.1f, {1, 0, 0, 0});
  // An ordinary move of 6 along 30 would take 0.1 to 0.3. This markup goes to its midpoint
  // instead, whatever the size of the move.
  player.MoveAlongMarkup(m, false, false, nullptr, {6, 0, 0, 0});
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 0.5f);
}

TEST_F(MoveAlongMarkupTest, SmallMovesAndZeroLengthSegmentsKeepTheParameter) {
  test::MarkupDataBlock straight{{{0, 0, 0}, {100, 0, 0}}}, dot{{{5, 5, 5}, {5, 5, 5}}};
  zyn::Markup* m = AddMarkup(straight, 0x2000);
  Hold(m, 0.5f, {1, 0, 0, 0});
  // The move is 0.05 long and changes the parameter by 0.05 / 100 = 0.0005, so it stays under the
  // distance limit and the parameter limit alike.
  player.MoveAlongMarkup(m, false, false, nullptr, {0.05f, 0, 0, 0});
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 0.5f) << "under 0.1 and 0.01: nothing stored";
  zyn::Markup* point = AddMarkup(dot, 0x2000);
  // Both points coincide, so the segment has length 0 and dividing a move by it would give an
  // infinite or NaN parameter. The old value has to survive instead.
  Hold(point, 0.25f, {1, 0, 0, 0});
  EXPECT_TRUE(player.MoveAlongMarkup(point, false, false, nullptr, {3, 0, 0, 0}));
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 0.25f) << "a finite parameter, kept";
  EXPECT_TRUE(player.StepAlongPath(0, nullptr));
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 0.25f) << "the path step keeps it too";
}

TEST_F(MoveAlongMarkupTest, ThePathStepStopsAtTheEndWithoutANextSegment) {
  test::MarkupDataBlock straight{{{0, 0, 0}, {10, 0, 0}}};
  zyn::Markup* m = AddMarkup(straight, 0x2000);
  Hold(m, 0.5f, {1, 0, 0, 0});
  // The path step takes its move from her position less her previous one: 0 - (-20) = 20, twice
  // the length of the markup.
  hero.previousPosition = {-20, 0, 0, 0};  // she moved 20 along +x
  EXPECT_TRUE(player.StepAlongPath(0, nullptr));
  // Held just short of 1, because 1 would name a next segment that this markup doesn't have.
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 0.999999f);
  Hold(m, 0.5f, {1, 0, 0, 0});
  hero.previousPosition = {20, 0, 0, 0};
  player.StepAlongPath(0, nullptr);
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 0.0f) << "backwards: the start";
  Hold(m, 0.5f, {1, 0, 0, 0});
  // A move of 0.05 on a segment of length 10 changes the parameter by 0.005, so again both limits
  // hold it back.
  hero.previousPosition = {-0.05f, 0, 0, 0};
  player.StepAlongPath(0, nullptr);
  EXPECT_FLOAT_EQ(player.markupAttachment.parameter, 0.5f) << "under 0.1 and 0.01: nothing changes";
  player.markupAttachment.current = nullptr;
  EXPECT_FALSE(player.StepAlongPath(0, nullptr));
}

TEST_F(MoveAlongMarkupTest, FollowingThePathPlacesHerOffTheMarkupPointAndCarriesHer) {
  test::MarkupDataBlock straight{{{0, 0, 0}, {10, 0, 0}}};
  zyn::Markup* m = AddMarkup(straight, 0x2000);
  zyn::Instance& raft = world.Add(40);
  m->owner = &raft;
  zyn::Matrix before, now;
  before.SetIdentity();
  now.SetIdentity();
  now.SetTranslation({0, 3, 0, 1});  // the raft drifted 3 along y
  // Gives the raft its current and previous placement; the difference between them, 3 along y, is
  // the motion that carries her.
  services.Place(raft, now, before);
  Hold(m, 0.5f, {1, 0, 0, 0});
  player.markupAttachment.owner = raft.handle;
  // The markup point is (5, 0, 0). Less the offset that is (5, -2, 0), and adding the raft's 3
  // along y gives (5, 1, 0).
  player.pathOffset = {0, 2, 0, 0};  // she hangs 2 in front of the point, facing -y
  player.FollowMarkupPath(true, false, false, nullptr);
  EXPECT_NEAR(hero.position.x, 5.0f, 1e-4f);
  EXPECT_NEAR(hero.position.y, 1.0f, 1e-4f) << "the point less her offset, plus the carrier motion";
  EXPECT_NEAR(player.storedCarrierMotion.y, 3.0f, 1e-4f);
  player.FollowMarkupPath(false, false, true, nullptr);
  EXPECT_NEAR(player.pathSide.y, -1.0f, 1e-4f) << "across the path";
  player.markupAttachment.current = nullptr;
  // The stored motion has to be reset when she has no markup, or the raft's last 3 units would
  // remain in it.
  player.FollowMarkupPath(true, false, false, nullptr);
  EXPECT_NEAR(player.storedCarrierMotion.y, 0.0f, 1e-6f) << "nothing carries her";
}

TEST_F(CurrentMarkupTest, EachEndOfPhysicsMessagePressesOnTheObjectOfHerAttachedMarkupOnce) {
  record.Set<float>(zyn::PlayerRecordField::kMass, 80.0f);
  test::MarkupDataBlock ledge;
  zyn::Markup* m = AddMarkup(ledge, 0x40000000);  // a ledge: press kind 3
  zyn::Instance& crate = Owner(41);
  m->owner = &crate;
  player.markupAttachment.current = m;
  const uint32_t endOfPhysics = zyn::MakeEventId("evControlEOTProcess");
  struct Case {
    const char* name;
    uint8_t attached;
    uint32_t id;
    size_t presses;
  };
  const Case cases[] = {{"end of physics, with no state control", 1, endOfPhysics, 1},
                        {"another message", 1, zyn::MakeEventId("evPhysicsCollideSlide"), 0},
                        {"a markup in world space", 0, endOfPhysics, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing this byte puts the markup in world space. Its owner is still set, so the last row
    // shows that an owner alone is not enough for a press.
    m->attached = c.attached;
    replication.presses.clear();
    // Goes through the player's message entry point, so the choice of message is tested together
    // with the press.
    player.Dispatch(c.id, 0);
    ASSERT_EQ(replication.presses.size(), c.presses);
    // Without a press the list is empty, and reading its first element below would be out of
    // bounds.
    if (c.presses == 0) continue;
    EXPECT_EQ(replication.presses[0].kind, 3);
    EXPECT_EQ(replication.presses[0].owner, &crate);
    // With a mass of 80 this comes to 75.936.
    EXPECT_FLOAT_EQ(replication.presses[0].force, 80.0f * 0.9492f) << "her mass at strength 1";
  }
  m->attached = 0;
  // The data block is local and goes away before the fixture's destructor runs, so the player lets
  // go of the markup made from it.
  player.markupAttachment.current = nullptr;
}

TEST_F(CurrentMarkupTest, TheProbeRayTestKeepsAContactUnlessItsFallElementMeetsABlockingSurface) {
  record.Set<int16_t>(zyn::PlayerRecordField::kGroundProbe, 0);
  record.Set<int16_t>(zyn::PlayerRecordField::kFallProbe, 1);
  // The fixture's player was built before these two fields were set, so a second player on the
  // same hero is needed to pick them up.
  const zyn::Player reading(&hero);  // reads the element numbers set above
  FakeGroundProbes probes;
  zyn::ScopedService<zyn::PlayerGroundProbes> useProbes{zyn::PlayerGroundProbesSlot(), probes};
  // Her height of 100 is the start of the drop: with the fall element's point at 40 it is 60. The
  // contact's own height of 3 plays no part in it.
  hero.position = {0, 0, 100, 1};
  constexpr uint32_t kBlocking = 1u << 9, kPassable = 1u << 8;
  struct Case {
    const char* name;
    bool groundHit, fallPresent, fallHit;
    uint32_t fallFlags;
    bool accepted;
  };
  // A contact is refused for just one combination: the ground element missed, the fall element
  // hit, and the surface is blocking without being passable. Each row changes some part of that
  // and so is accepted, except the fifth, which meets it in full.
  const Case cases[] = {
      {"the ground element hit", true, true, true, kBlocking, true},
      {"no fall element", false, false, false, 0, true},
      {"the fall element hit nothing", false, true, false, kBlocking, true},
      {"a plain surface below", false, true, true, 0, true},
      {"a blocking surface below", false, true, true, kBlocking, false},
      {"a blocking surface she may pass", false, true, true, kBlocking | kPassable, true},
  };
  for (const Case& c : cases) {
    probes.elements[0].hit = c.groundHit ? 1 : 0;
    probes.present[1] = c.fallPresent;
    probes.elements[1].hit = c.fallHit ? 1 : 0;
    probes.elements[1].flags = c.fallFlags;
    probes.elements[1].point = {1, 2, 40, 0};
    zyn::PlayerMarkupContact contact;
    contact.point = {1, 2, 3, 0};
    contact.facing = {0, 1, 0, 0};
    // The test also writes its findings into the contact, so the checks below read both the answer
    // and the filled record.
    EXPECT_EQ(zyn::PlayerGroundProbe{&reading}.TestContact(contact), c.accepted) << c.name;
    EXPECT_EQ(probes.origin.z, 3.0f) << c.name << ": the elements start at the contact";
    EXPECT_EQ(probes.direction.y, 1.0f) << c.name << ": and look along its facing";
    EXPECT_EQ(contact.groundHit, c.groundHit ? 1 : 0) << c.name;
    // Without a fall element there is no result to take a drop or surface flags from, so those
    // fields are not checked.
    if (c.fallPresent) {
      EXPECT_EQ(contact.drop, 60.0f) << c.name << ": her height above the fall element's point";
      EXPECT_EQ(contact.flags[0], (c.fallFlags & kBlocking) != 0 ? 1 : 0) << c.name;
      EXPECT_EQ(contact.flags[1], (c.fallFlags & kPassable) != 0 ? 1 : 0) << c.name;
    }
  }
  EXPECT_FALSE(probes.forced) << "each element runs again only when it is due";
}

TEST_F(MoveAlongMarkupTest, TheFollowTurnsHerTowardTheMarkupOnlyPastATenthOfADegree) {
  zyn::PathFollowOptions face;
  face.on[zyn::PathFollowOptions::kFaceMarkup] = 1;
  struct Case {
    float lean;     // x of the markup's first point, 100 above its second
    bool turns;
  } cases[] = {{0.0f, false}, {0.15f, false}, {0.2f, true}, {10.0f, true}};  // 0.086 and 0.115 degrees
  // The lean is the arctangent of x over 100. An x of 0.15 gives 0.086 degrees and must not turn
  // her; 0.2 gives 0.115 and must.
  for (const Case& c : cases) {
    test::MarkupDataBlock pole{{{c.lean, 0, 100}, {0, 0, 0}}};
    zyn::Markup* m = AddMarkup(pole, 0x2000);
    Hold(m, 0.5f, {0, 0, 1, 0});
    // Each row starts from zero rotation, so a sum of squares above zero can only come from this
    // row's turn.
    player.ResetRotation({0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault});
    player.ApplyPathFollowOptions(face);
    const zyn::Euler& r = hero.rotation;
    EXPECT_EQ(r.x * r.x + r.y * r.y + r.z * r.z > 0.0f, c.turns) << c.lean;
  }
}

TEST_F(MoveAlongMarkupTest, TheFollowHeadsHerAlongThePathPlusHerHeadingOffset) {
  test::MarkupDataBlock straight{{{0, 0, 0}, {10, 0, 0}}};
  zyn::Markup* m = AddMarkup(straight, 0x2000);
  Hold(m, 0.5f, {1, 0, 0, 0});
  // Starts her tilted about x and y, so that the levelling has something to remove.
  hero.rotation = {0.3f, -0.2f, 0.0f, zyn::kEulerOrderDefault};
  player.headingOffset = 0.25f;
  zyn::PathFollowOptions head;
  head.on[zyn::PathFollowOptions::kHeadAlongPath] = 1;
  player.ApplyPathFollowOptions(head);
  EXPECT_NEAR(hero.rotation.x, 0.0f, 1e-5f) << "levelled";
  EXPECT_NEAR(hero.rotation.y, 0.0f, 1e-5f);
  // The path's heading of about 1.5708 plus the offset of 0.25 gives 1.8208.
  EXPECT_NEAR(hero.rotation.z, 1.5707963f + 0.25f, 1e-4f) << "+x is heading a quarter turn";
  player.markupAttachment.current = nullptr;
  hero.rotation = {};
  player.ApplyPathFollowOptions(head);
  EXPECT_FLOAT_EQ(hero.rotation.z, 0.0f) << "no markup: no turn";
}

// Adds what collecting contacts needs. Creating the volumes in the constructor gives each test a
// surround volume to list its markups in.
class MarkupContactsTest : public CurrentMarkupTest {
 protected:
  MarkupContactsTest() {
    zyn::CreateBallisticComponent(hero);
    player.markupContacts.mode = 1;
    player.UpdateMarkupVolumes(false);
  }
  zyn::Markup* Walkable(test::MarkupDataBlock& block, uint32_t extraBits) {
    // Surface flag 23: walkable in mode 1; 0x40004000 makes it a contact markup.
    block.Data().frameBits = (1u << 23) | extraBits;
    return AddMarkup(block, 0x40004000);
  }
  void Point(const zyn::Markup* m, const Vector3& at) { contacts.points.push_back({m, {at, 0, 1000.0f, 0.0f}}); }
};

TEST_F(MarkupContactsTest, AnExcludedMarkupIsNeverAContact) {
  test::MarkupDataBlock a{{{0, 0, 0}, {10, 0, 0}}};
  zyn::Markup* barred = Walkable(a, 1u << 22);
  // The markup is walkable, has a scripted point and is listed in the volume, so surface flag 22
  // is the one thing that can keep it out.
  Point(barred, {5, 0, 0, 0});
  Touching(player.markupVolumes.surround, {barred});
  for (int32_t mode : {1, 5}) {
    player.markupContacts.mode = mode;
    zyn::CollectMarkupContacts(player);
    EXPECT_EQ(player.contactCount, 0) << "mode " << mode;
  }
}

TEST_F(MarkupContactsTest, ASeventhContactIsRatedButNotStored) {
  test::MarkupDataBlock a{{{0, 0, 0}, {10, 0, 0}}}, b{{{0, 0, 0}, {10, 0, 0}}};
  zyn::Markup* many = Walkable(a, 0);
  zyn::Markup* last = Walkable(b, 0);
  // Six points at distances 1 to 6, enough to fill the stored contacts. The nearest sets the
  // distance of 1 checked below.
  for (int k = 0; k < 6; ++k) Point(many, {-1.0f - k, 0, 0, 0});  // behind her
  Point(last, {0, 9, 0, 0});                                          // ahead, the way she moves
  // The order matters: the six points of the first markup take the stored places before the last
  // one is reached.
  Touching(player.markupVolumes.surround, {many, last});
  player.forceTable.SetBodyVelocity({0, 5, 0, 0}, zyn::PlayerForceTable::kFrameWorld, "test");
  zyn::CollectMarkupContacts(player);
  EXPECT_EQ(player.contactCount, 6);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(player.markupContacts.contacts[k].markup, many);
  // The best contact is kept apart from the stored list, so a full list does not stop a later,
  // better aligned one from being chosen.
  EXPECT_EQ(player.markupContacts.best.markup, last) << "the seventh is the best aligned";
  EXPECT_FLOAT_EQ(player.markupContacts.nearestDistance, 1.0f);
  EXPECT_EQ(player.markupContacts.storedOverLevel, 6u);
}

TEST_F(MarkupContactsTest, ACandidateMovingAwayIsNeverTheBest) {
  test::MarkupDataBlock a{{{0, 0, 0}, {10, 0, 0}}};
  zyn::Markup* behind = Walkable(a, 0);
  // Directly opposite to her velocity along +y, so its alignment is negative. It still counts as a
  // contact and is only barred from being the best.
  Point(behind, {0, -9, 0, 0});
  Touching(player.markupVolumes.surround, {behind});
  player.forceTable.SetBodyVelocity({0, 5, 0, 0}, zyn::PlayerForceTable::kFrameWorld, "test");
  zyn::CollectMarkupContacts(player);
  EXPECT_EQ(player.contactCount, 1);
  EXPECT_EQ(player.markupContacts.best.markup, nullptr) << "negative alignment";
  // The second collection moves the first one's count of 1 into the previous count before it
  // counts again.
  zyn::CollectMarkupContacts(player);
  EXPECT_EQ(player.previousContactCount, 1) << "the last frame with contacts";
}

}  // namespace current_markup_test
}  // namespace test_traversal
