// Markups carried by instances and players, the players' holds and the volume query.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "game/components/CarriedMarkupRecord.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/markup/VNMarkupManager.h"
#include "tests/support/CollisionDoubles.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Half of pi, in radians.
constexpr float kQuarterTurn = 1.5707964f;

// Looks the box up in the volume index, which holds the world-aligned box that queries see. The
// markup's data record keeps a separate local box, so the tests check both.
MarkupBox VolumeOf(const Markup& markup) { return MarkupVolumeIndexSlot().Get().VolumeBox(markup.volumes); }

Vector3 V(float x, float y, float z) { return {x, y, z, 0.0f}; }

class CarriedMarkupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = VNMarkupManager::Create();
    GetPlayerList().Clear();
    ResetStreamUnits();
    // The base for the numbers expected below: with the record's offset (1, 2, 3) the markup's
    // centre is (11, 22, 33).
    cart_.position = V(10, 20, 30);
  }
  void TearDown() override {
    // The records go while the manager still exists, because removing a record also frees its
    // markup.
    ClearCarriedMarkupRecords();
    VNMarkupManager::Destroy();
    GetPlayerList().Clear();
    ResetStreamUnits();
  }
  // The two ids differ in the tests, which shows that a markup takes its unit from the current id
  // and not from the placement id.
  void PlaceCart(uint16_t placementUnit, uint16_t currentUnit) {
    StreamComponent* stream = CreateStreamComponent(cart_);
    stream->placementUnitId = placementUnit;
    stream->currentUnitId = currentUnit;
  }

  // The centre's offset is put together from two vectors: x and z from the first, y from the
  // second, here (1, 2, 3). The components that must be ignored are 100, so reading a wrong one
  // moves the box far away.
  CarriedMarkupRecord& CartRecord() {
    CarriedMarkupRecord* record = AddCarriedMarkupRecord(cart_);
    EXPECT_NE(record, nullptr);
    record->offsets[0] = V(1, 100, 3);  // x and z of the first offset ...
    record->offsets[1] = V(100, 2, 100);  // ... y of the second
    record->halfExtents = V(2, 1, 0.5f);
    return *record;
  }

  VNMarkupManager* manager_ = nullptr;
  ::test::InstanceWorld world_;
  // Refers to an instance inside `world_`, which must therefore be declared first.
  Instance& cart_ = world_.Add(0x12345);
};

TEST_F(CarriedMarkupsTest, InstanceMarkupIsBuiltFromItsRecord) {
  // The unit sits in slot 3 but has id 41, so finding it by index instead of by id would fail.
  StreamUnit& unit = GetStreamUnits()[3];
  unit.unitId = 41;
  unit.state = StreamUnit::kLoaded;
  PlaceCart(7, 41);
  CarriedMarkupRecord& record = CartRecord();

  manager_->CreateInstanceBoxMarkup(&cart_, &record.markup, 0x40000u);
  Markup* markup = record.markup;
  ASSERT_NE(markup, nullptr);
  // The markup remembers the address of the caller's link, which is how releasing it can set that
  // link to null.
  EXPECT_EQ(markup->holder, &record.markup);
  EXPECT_EQ(manager_->FindMarkupByOwner(&cart_), markup);
  EXPECT_EQ(markup->owner, &cart_);
  EXPECT_EQ(markup->flags, 0x40000u);
  EXPECT_EQ(markup->attached, 1);
  EXPECT_EQ(markup->unit, &unit);
  EXPECT_EQ(markup->data, &record.data);
  EXPECT_EQ(record.data.flags, 0x40000u);
  // The low 16 bits of the id 0x12345 that the cart was added with.
  EXPECT_EQ(record.data.introId, 0x2345);
  const float position[3] = {11, 22, 33};
  const float half[3] = {2, 1, 0.5f};
  const float negHalf[3] = {-2, -1, -0.5f};
  // Compared byte for byte, which works because these small sums are exact in a float.
  EXPECT_EQ(std::memcmp(record.data.centre, position, sizeof position), 0);
  EXPECT_EQ(std::memcmp(record.data.boxMaximum, half, sizeof half), 0);
  EXPECT_EQ(std::memcmp(record.data.boxMinimum, negHalf, sizeof negHalf), 0);
  EXPECT_FALSE(record.keepsBounds);  // only the player's markup has a bounds block
  // The centre less or plus the half extents: 11 - 2 = 9 in x and 33 + 0.5 = 33.5 in z.
  EXPECT_EQ(VolumeOf(*markup).minimum.x, 9.0f);
  EXPECT_EQ(VolumeOf(*markup).maximum.z, 33.5f);

  // The component goes: its markup goes first and the link is cleared.
  RemoveCarriedMarkupRecord(cart_);
  EXPECT_EQ(manager_->GetMarkupCount(), 0u);
  EXPECT_EQ(FindCarriedMarkupRecord(cart_), nullptr);
}

TEST_F(CarriedMarkupsTest, NoRecordOrUnitLeavesThoseOut) {
  Markup* link = nullptr;
  manager_->CreateInstanceBoxMarkup(&cart_, &link, 0x10);  // no carried-markup record
  manager_->CreateInstanceBoxMarkup(nullptr, &link, 0x10);
  EXPECT_EQ(link, nullptr);
  EXPECT_EQ(manager_->GetMarkupCount(), 0u);

  // The markup is still built when its unit cannot be found; it just has no unit.
  PlaceCart(7, 41);  // unit 41 is not loaded
  CarriedMarkupRecord& record = CartRecord();
  manager_->CreateInstanceBoxMarkup(&cart_, &record.markup, 0x10);
  ASSERT_NE(record.markup, nullptr);
  EXPECT_EQ(record.markup->unit, nullptr);

  // Built again over the same link: the first markup makes way, as both read one block.
  manager_->CreateInstanceBoxMarkup(&cart_, &record.markup, 0x20);
  EXPECT_EQ(manager_->GetMarkupCount(), 1u);
  ASSERT_NE(record.markup, nullptr);
  EXPECT_EQ(record.markup->flags, 0x20u);
  EXPECT_EQ(manager_->FindMarkupByOwner(&cart_), record.markup);
}

TEST_F(CarriedMarkupsTest, AFullPoolLeavesTheCarrierWithoutAMarkup) {
  // Empties the pool through the manager itself, so the next request has nothing left to take.
  std::vector<Markup*> taken;
  while (Markup* markup = manager_->AllocMarkup(0)) taken.push_back(markup);
  ASSERT_EQ(taken.size(), MarkupManager::kCapacity);

  CarriedMarkupRecord& record = CartRecord();
  manager_->CreateInstanceBoxMarkup(&cart_, &record.markup, 0x10);
  // A failed request leaves the link null and registers no owner, so a carrier must be ready to go
  // without a markup.
  EXPECT_EQ(record.markup, nullptr);
  EXPECT_EQ(manager_->GetMarkupCount(), MarkupManager::kCapacity);
  EXPECT_EQ(manager_->FindMarkupByOwner(&cart_), nullptr);

  // One record back in the pool serves the next request.
  manager_->FreeMarkup(taken.back());
  // The freed pointer leaves the list, or the loop at the end would free that record a second
  // time.
  taken.pop_back();
  manager_->CreateInstanceBoxMarkup(&cart_, &record.markup, 0x10);
  ASSERT_NE(record.markup, nullptr);
  EXPECT_EQ(manager_->FindMarkupByOwner(&cart_), record.markup);
  for (Markup* markup : taken) manager_->FreeMarkup(markup);
}

TEST_F(CarriedMarkupsTest, UpdateFollowsTheInstancesPlaceAndTurn) {
  CarriedMarkupRecord& record = CartRecord();
  manager_->CreateInstanceBoxMarkup(&cart_, &record.markup, 0x10);
  ASSERT_NE(record.markup, nullptr);
  // At an eighth turn the x and y extents both become (2 + 1) / sqrt(2), about 2.12, because each
  // half extent adds its projection onto the axis.
  const float diagonal = 3.0f / std::sqrt(2.0f);
  struct Case {
    const char* name;
    Euler rotation;
    Vector3 extents;  // world-aligned half extents of the half extents (2, 1, 0.5)
  } cases[] = {
      {"unturned", {0, 0, 0, kEulerOrderDefault}, V(2, 1, 0.5f)},
      {"quarter turn about Z", {0, 0, kQuarterTurn, kEulerOrderDefault}, V(1, 2, 0.5f)},
      {"eighth turn about Z", {0, 0, kQuarterTurn / 2, kEulerOrderDefault}, V(diagonal, diagonal, 0.5f)},
      {"quarter turn about X", {kQuarterTurn, 0, 0, kEulerOrderDefault}, V(2, 0.5f, 1)},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    // Each case moves the cart as well, so a box left over from the case before cannot pass.
    x += 5.0f;
    cart_.position = V(x, 0, 0);
    cart_.rotation = c.rotation;
    manager_->UpdateInstanceBox(&cart_);
    const Markup& markup = *record.markup;
    const MarkupBox box = VolumeOf(markup);
    // The offset is added along the world axes and does not turn with the cart: at x = 5 the
    // centre is 6 in the turned cases too.
    EXPECT_EQ(record.data.centre[0], x + 1) << c.name;
    EXPECT_EQ(record.data.boxMaximum[0], 2.0f) << c.name;  // the data record keeps the local box
    EXPECT_NEAR(box.maximum.x - (x + 1), c.extents.x, 1e-5f) << c.name;
    // The cart stands at y = 0 and z = 0 here, so the centre's 2 and 3 come from the offset alone.
    EXPECT_NEAR(box.maximum.y - 2, c.extents.y, 1e-5f) << c.name;
    EXPECT_NEAR(box.maximum.z - 3, c.extents.z, 1e-5f) << c.name;
    EXPECT_NEAR((x + 1) - box.minimum.x, c.extents.x, 1e-5f) << c.name;
  }
  Instance bare;
  // Neither an instance without a record nor a null one has a box to update, and both calls must
  // simply return.
  manager_->UpdateInstanceBox(&bare);  // carries nothing
  manager_->UpdateInstanceBox(nullptr);
}

TEST_F(CarriedMarkupsTest, PlayerMarkupOnlyWhenTheIntroAsks) {
  IntroPlacement asks;
  // The extra bit 0x8 is set in both placements, so the test shows that the markup hangs on the
  // one flag and not on the word being non-zero.
  asks.flags = IntroPlacement::kCarriesPlayerMarkup | 0x8;
  IntroPlacement silent;
  silent.flags = 0x8;
  struct Case {
    const char* name;
    const IntroPlacement* intro;
    bool isPlayer;
    bool built;
  } cases[] = {
      {"placed by no unit", nullptr, true, false},
      {"intro flag clear", &silent, true, false},
      {"not a player", &asks, false, false},
      {"a player whose intro asks", &asks, true, true},
  };
  IntroComponent* intro = CreateIntroComponent(cart_);
  for (const Case& c : cases) {
    // Removes the player of the case before, which would otherwise make the cart a player in the
    // "not a player" case.
    GetPlayerList().Clear();
    Player* player = c.isPlayer ? GetPlayerList().Append(new Player(&cart_)) : nullptr;
    if (player != nullptr) {
      player->markupRecord.offsets[0] = V(0, 0, 1);
      player->markupRecord.halfExtents = V(0.5f, 0.5f, 1);
    }
    intro->introRecord = c.intro;
    Markup* link = nullptr;
    manager_->CreateOwnerSegmentMarkup(&cart_, &link, 0x2000);
    EXPECT_EQ(link != nullptr, c.built) << c.name;
    if (link == nullptr) continue;
    const CarriedMarkupRecord& record = player->markupRecord;
    EXPECT_EQ(link->data, &record.data);
    EXPECT_TRUE(record.keepsBounds);
    EXPECT_EQ(record.bounds.kind, 2u);
    // From the centre (10, 20, 31) and half extents (0.5, 0.5, 1): x starts at 9.5, z runs from 30
    // to 32 and y ends at 20.5.
    EXPECT_EQ(record.bounds.min.x, 9.5f);
    EXPECT_EQ(record.bounds.min.z, 30.0f);
    EXPECT_EQ(record.bounds.max.y, 20.5f);
    EXPECT_EQ(record.bounds.max.z, 32.0f);

    // Updating re-reads the player's record, bounds block included.
    cart_.position = V(0, 0, 0);
    // With the cart at the origin the centre's z is 0 + 1 = 1 and the bounds end at 1 + 1 = 2. The
    // cart stays there, so a case that builds a markup must not follow this one: the numbers above
    // expect the starting position.
    manager_->UpdateInstanceBox(&cart_);
    EXPECT_EQ(record.data.centre[2], 1.0f);
    EXPECT_EQ(record.bounds.max.z, 2.0f);
    manager_->ReleaseHeldMarkup(link);
    EXPECT_EQ(link, nullptr);
  }
  EXPECT_EQ(manager_->GetMarkupCount(), 0u);
}

// The lookup goes from the instance to its player and from there to the held markup. An owner
// reference that was never set does not block it; a reference to an instance that is gone does.
TEST_F(CarriedMarkupsTest, PlayerMarkupWhileItsOwnerLives) {
  Instance hero, bystander;
  Instance& ledgeOwner = world_.Add(0x222);
  Player* player = GetPlayerList().Append(new Player(&hero));
  Markup ledge;
  player->markup = &ledge;

  EXPECT_EQ(manager_->GetHeldMarkupOwner(nullptr), nullptr);
  EXPECT_EQ(manager_->GetHeldMarkupOwner(&bystander), nullptr);  // no player of its own
  EXPECT_EQ(manager_->GetHeldMarkupOwner(&hero), &ledge);      // no owner reference
  player->markupOwner = ledgeOwner.handle;
  EXPECT_EQ(manager_->GetHeldMarkupOwner(&hero), &ledge);
  // The player's handle still names the slot, but the instance it was taken from has left it, so
  // the markup no longer counts as held.
  FreeInstanceSlot(ledgeOwner.handle.slotIndex);
  EXPECT_EQ(manager_->GetHeldMarkupOwner(&hero), nullptr);  // stale reference
  GetPlayerList().Clear();  // the players go before the instances they stand on
}

// Null stands for all players here. The second player holds nothing, which shows that the walk
// does not stop at the first player without a markup.
TEST_F(CarriedMarkupsTest, ReleasingHoldsLetsEveryPlayerGo) {
  Instance heroes[3];
  Markup ledge, pole;
  Player* first = GetPlayerList().Append(new Player(&heroes[0]));
  Player* second = GetPlayerList().Append(new Player(&heroes[1]));
  Player* third = GetPlayerList().Append(new Player(&heroes[2]));
  first->markup = &ledge;
  // Any non-zero pair will do; it makes the cleared reference below visible.
  first->markupOwner = {5, 9};
  third->markup = &pole;
  manager_->ResetPlayerMarkupState(nullptr);
  for (const Player* player : {first, second, third}) {
    EXPECT_EQ(player->markup, nullptr);
    EXPECT_EQ(player->markupOwner.slotIndex, 0u);
    EXPECT_EQ(player->markupOwner.uniqueId, 0u);
  }
  GetPlayerList().Clear();  // the players go before the instances they stand on
}

TEST_F(CarriedMarkupsTest, VolumeQueryPlacesAndTurnsTheBoxAsAsked) {
  // The volume's box: centre (2, 0, 0), half extents (1, 0.5, 0.5) in the placement's
  // frame; the placement stands at (10, 0, 0) turned a quarter about Z, taking +X to +Y.
  const Vector3 tiny = V(0.05f, 0.05f, 0.05f);
  const Quaternion none = {0, 0, 0, 1};
  Instance atOrigin, placedOnly, turnedOnly, placedAndTurned, alongTurnedLength;
  test::InstanceDoubles bodies;
  // Each tiny box sits where the volume's centre (2, 0, 0) lands under one combination: unchanged,
  // moved to 2 + 10 = 12 in x, turned to (0, 2, 0), or turned and then moved to (10, 2, 0). A hit
  // on the wrong instance tells which step was left out or done in the wrong order.
  bodies.AddBox(V(2, 0, 0), tiny, none, &atOrigin);
  bodies.AddBox(V(12, 0, 0), tiny, none, &placedOnly);
  bodies.AddBox(V(0, 2, 0), tiny, none, &turnedOnly);
  bodies.AddBox(V(10, 2, 0), tiny, none, &placedAndTurned);
  // The turned box reaches from 1 to 3 in y and so holds 2.9. Turning the centre but not the
  // extents would give 1.5 to 2.5 and miss this body.
  bodies.AddBox(V(10, 2.9f, 0), tiny, none, &alongTurnedLength);  // only in the turned box
  IntroPlacement placement;
  placement.position = V(10, 0, 0);
  placement.rotation = {0, 0, kQuarterTurn, kEulerOrderDefault};
  MarkupBounds volume;
  volume.min = {1, -0.5f, -0.5f, 0};
  volume.max = {3, 0.5f, 0.5f, 0};
  // The same volume with its corners exchanged, which must give the same hits; half extents taken
  // straight from max - min would be negative.
  MarkupBounds swapped;
  swapped.min = volume.max;
  swapped.max = volume.min;
  struct Case {
    bool withOffset, withRotation;
    Instance* hits[2];
    uint32_t count;
  } cases[] = {
      {false, false, {&atOrigin}, 1},
      {true, false, {&placedOnly}, 1},
      {false, true, {&turnedOnly}, 1},
      {true, true, {&placedAndTurned, &alongTurnedLength}, 2},
  };
  for (const MarkupBounds* box : {&volume, &swapped}) {
    for (const Case& c : cases) {
      CollisionBoxHits hits;
      ASSERT_EQ(manager_->TestBox(*box, placement, &hits, c.withOffset, c.withRotation), c.count)
          << c.withOffset << c.withRotation;
      // Compared as sets, because the order of the hits is not part of what is promised.
      EXPECT_EQ(std::set<Instance*>(hits.instances, hits.instances + hits.count),
                std::set<Instance*>(c.hits, c.hits + c.count));
    }
  }
}

}  // namespace
}  // namespace zyn
