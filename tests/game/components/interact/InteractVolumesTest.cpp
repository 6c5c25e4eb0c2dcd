// Interaction volumes on points of interest: the inner zone needs no facing, the outer zone
// does; sectors refuse a point with no horizontal direction; a missing point of interest is the
// owner's own frame; each shape's reach; the profile range test's keys and busy players; and
// the proxy's interaction bit as profiles switch; a swept sphere of sight meets the owner's own
// bodies freely.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractVolumes.h"
#include "game/components/weapons/MountedWeaponSeats.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "tests/game/components/interact/InteractFixtures.h"
#include "tests/support/RayWorld.h"

namespace interact_test {
namespace volumes_test {

// Rotations on instances are in radians, whereas the facing angle handed to Volume is in degrees,
// so the two must not be mixed.
constexpr float kTurnAround = 3.14159265f;  // radians: facing +y

/// A volume of the shape with the dims, on the owner's own frame.
zyn::InteractVolume Volume(zyn::VolumeShape shape, std::initializer_list<float> dims, uint8_t flags = 0,
                           float facing = 0.0f) {
  // Value-initialised so that fields the helper does not set, such as sightRadius, start from a
  // defined value before a test changes them.
  zyn::InteractVolume volume{};
  volume.shape = static_cast<uint32_t>(shape);
  uint32_t i = 0;
  // The loop does not compare the list with the capacity of dims, so a caller must not pass more
  // values than the shape uses. The longest list in these tests has six, for kSectorInner.
  for (float d : dims) volume.dims[i++] = d;
  volume.poi = nullptr;
  volume.flags = flags;
  volume.facingAngle = facing;
  return volume;
}

}  // namespace volumes_test

class InteractVolumes : public InteractWorld {};

// One candidate is moved outwards along y through 0.5, 2.0 and 3.5, which lie inside radius 1,
// between 1 and 3, and beyond 3. Facing is flipped separately, so each expectation depends on one
// change only.
TEST_F(InteractVolumes, InnerZoneNeedsNoFacingAndOuterZoneDoes) {
  using namespace volumes_test;
  // Inner radius 1, outer 3; facing within 90 degrees of the point of interest.
  const zyn::InteractVolume volume =
      Volume(zyn::VolumeShape::kSphereInner, {1.0f, 3.0f}, zyn::InteractVolume::kFacing, 90.0f);
  Instance& owner = Thing(1, 0.0f, 0.0f);
  Instance& candidate = Thing(2, 0.0f, 0.5f);  // facing -y: towards the owner
  candidate.rotation.z = kTurnAround;          // now facing away
  EXPECT_TRUE(zyn::IsInInnerZone(volume, owner, candidate));
  EXPECT_TRUE(zyn::PassesVolumeTests(volume, owner, candidate)) << "inside the inner zone facing away";

  // The rotation still points away from the owner here, so the refusal that follows comes from
  // facing and not from distance.
  candidate.position.y = 2.0f;
  EXPECT_FALSE(zyn::IsInInnerZone(volume, owner, candidate));
  EXPECT_TRUE(zyn::IsInOuterZone(volume, owner, candidate));
  EXPECT_FALSE(zyn::PassesVolumeTests(volume, owner, candidate)) << "the outer zone facing away";
  candidate.rotation.z = 0.0f;
  EXPECT_TRUE(zyn::PassesVolumeTests(volume, owner, candidate)) << "the outer zone facing the point";
  // The candidate keeps facing the point, which leaves distance as the only reason for refusal:
  // 3.5 is more than 3.
  candidate.position.y = 3.5f;
  EXPECT_FALSE(zyn::PassesVolumeTests(volume, owner, candidate)) << "beyond the outer zone";
}

TEST_F(InteractVolumes, ZonesOfEachShape) {
  using namespace volumes_test;
  using zyn::VolumeShape;
  Instance& owner = Thing(1, 0.0f, 0.0f);
  // The numbers sit close to each limit. For the sphere of radius 5, (0, 4, 2) is about 4.47 away
  // and (0, 4, 4) about 5.66. The cylinder of height 4 reaches 2 up, so 1.9 passes and 2.1 fails.
  // The 90 degree sector allows 45 degrees either side of -y: (1, -3) is about 18 degrees off and
  // (3, -1) about 72. For the inner shapes the outer dimensions follow the inner ones, after two
  // values for the cylinder and three for the sector.
  struct Case {
    zyn::InteractVolume volume;
    float x, y, z;
    bool outer;
    const char* what;
  } cases[] = {
      {Volume(VolumeShape::kSphere, {5}), 0, 4, 2, true, "sphere: |p| < radius"},
      {Volume(VolumeShape::kSphere, {5}), 0, 4, 4, false, "sphere: too far"},
      {Volume(VolumeShape::kCylinder, {5, 4}), 0, 4.9f, 1.9f, true, "cylinder: inside both halves"},
      {Volume(VolumeShape::kCylinder, {5, 4}), 0, 1, 2.1f, false, "cylinder: above half the height"},
      {Volume(VolumeShape::kSector, {5, 4, 90}), 1, -3, 0, true, "sector: within half the angle of -y"},
      {Volume(VolumeShape::kSector, {5, 4, 90}), 3, -1, 0, false, "sector: outside the angle"},
      {Volume(VolumeShape::kSector, {5, 4, 90}), 0, 0, 1, false, "sector: no horizontal direction"},
      {Volume(VolumeShape::kCylinderInner, {1, 1, 5, 4}), 0, 4, 1, true, "outer cylinder of an inner one"},
      {Volume(VolumeShape::kSectorInner, {1, 1, 10, 5, 4, 90}), 0, -4, 0, true, "outer sector of an inner one"},
  };
  // Candidate ids start well above the owner's id 1 and rise by one, so each case gets an instance
  // of its own.
  uint32_t id = 100;
  for (const Case& c : cases) {
    const Instance& candidate = Thing(id++, c.x, c.y, c.z);
    EXPECT_EQ(zyn::IsInOuterZone(c.volume, owner, candidate), c.outer) << c.what;
  }
}

// Reach is the distance from the centre to the farthest corner of the outer zone. A cylinder with
// radius 3 and height 8 gives sqrt(3*3 + 4*4) = 5, and the outer one with radius 6 and height 16
// gives sqrt(6*6 + 8*8) = 10. A sector's angle does not reduce it.
TEST_F(InteractVolumes, ReachOfEachShape) {
  using namespace volumes_test;
  using zyn::VolumeShape;
  EXPECT_FLOAT_EQ(zyn::GetVolumeReach(Volume(VolumeShape::kSphere, {5})), 5.0f);
  EXPECT_FLOAT_EQ(zyn::GetVolumeReach(Volume(VolumeShape::kCylinder, {3, 8})), 5.0f);
  EXPECT_FLOAT_EQ(zyn::GetVolumeReach(Volume(VolumeShape::kSector, {3, 8, 45})), 5.0f);
  EXPECT_FLOAT_EQ(zyn::GetVolumeReach(Volume(VolumeShape::kSphereInner, {1, 7})), 7.0f);
  EXPECT_FLOAT_EQ(zyn::GetVolumeReach(Volume(VolumeShape::kCylinderInner, {1, 1, 6, 16})), 10.0f);
  EXPECT_FLOAT_EQ(zyn::GetVolumeReach(Volume(VolumeShape::kSectorInner, {1, 1, 1, 6, 16, 90})), 10.0f);
  zyn::InteractVolume unknown = Volume(VolumeShape::kSphere, {5});
  // A shape number that matches none of the handled shapes gives a reach of 0, although dims still
  // holds a radius of 5.
  unknown.shape = 6;
  EXPECT_FLOAT_EQ(zyn::GetVolumeReach(unknown), 0.0f);
}

TEST_F(InteractVolumes, MissingPointOfInterestIsTheOwnersFrameWithoutOffset) {
  Instance& owner = Thing(1, 10.0f, 20.0f, 30.0f);
  zyn::Matrix frame;
  zyn::GetPoiFrame(frame, nullptr, owner);
  EXPECT_FLOAT_EQ(frame.GetTranslation().x, 10.0f);
  EXPECT_FLOAT_EQ(frame.GetTranslation().y, 20.0f);
  EXPECT_FLOAT_EQ(frame.GetTranslation().z, 30.0f);

  zyn::PointOfInterest poi{};
  poi.kind = 1;
  poi.position[0] = 5.0f;
  // The 90 degree turn belongs to the point itself and does not turn its own offset: the x result
  // is still 10 + 5 = 15.
  poi.rotation[2] = 90.0f;
  zyn::GetPoiFrame(frame, &poi, owner);
  EXPECT_NEAR(frame.GetTranslation().x, 15.0f, 1e-4f) << "the local offset on the owner's frame";
  // With the identity in place of the owner's matrix, the owner's x of 10 drops out and only the
  // local offset of 5 remains.
  poi.index = 3;  // the owner has one model matrix
  zyn::GetPoiFrame(frame, &poi, owner);
  EXPECT_NEAR(frame.GetTranslation().x, 5.0f, 1e-4f) << "a missing model matrix is the identity";
}

TEST_F(InteractVolumes, ProfileRangeTestKeysBusyPlayersAndReach) {
  Instance& door = Thing(1, 0.0f, 0.0f);
  // The hero starts 150 from the door and is later moved to 250; the reach that Profile sets up
  // lies between these two distances.
  Instance& hero = Player(2, 0.0f, 150.0f);
  packer::InteractBlockContents contents;
  contents.profiles.push_back(Profile("open"));  // keyed: key 0 only
  contents.profiles.push_back(Profile("gated"));
  contents.profiles.back().flags = zyn::InteractProfile::kBusyGated;
  // With the key list emptied, key 7 cannot be accepted because it is listed, so the acceptance
  // below does not rest on a matching entry.
  contents.profiles.back().keys.clear();
  const zyn::InteractBlock* block = Block(contents);
  const zyn::InteractProfile& keyed = block->profiles[0];
  const zyn::InteractProfile& gated = block->profiles[1];
  EXPECT_TRUE(zyn::IsInInteractRange(hero, door, &keyed, 0));
  EXPECT_FALSE(zyn::IsInInteractRange(hero, door, &keyed, 7)) << "a key the profile does not list";
  EXPECT_TRUE(zyn::IsInInteractRange(hero, door, &gated, 7)) << "a busy-gated profile takes any key";
  // Busy is set on the player's state, not on the profile. The gated profile now refuses, while
  // the keyed one, which lacks the flag, still accepts the same player.
  players.states[&hero].busy = 1;
  EXPECT_FALSE(zyn::IsInInteractRange(hero, door, &gated, 7)) << "refused while the player is busy";
  EXPECT_TRUE(zyn::IsInInteractRange(hero, door, &keyed, 0));
  hero.position.y = 250.0f;
  EXPECT_FALSE(zyn::IsInInteractRange(hero, door, &keyed, 0)) << "beyond the reach";
  EXPECT_FALSE(zyn::IsInInteractRange(hero, door, nullptr, 0));
}

TEST_F(InteractVolumes, ASweptSphereOfSightPassesOnlyTheOwnersOwnBodies) {
  using namespace volumes_test;
  ::test::RayWorld rays;
  // All three stand at height 1 on the x axis: the owner at 0, the wall at 10 and the candidate at
  // 20, so the wall is directly in the path of sight.
  Instance& owner = Thing(1, 0.0f, 0.0f, 1.0f);
  Instance& candidate = Thing(2, 20.0f, 0.0f, 1.0f);
  Instance& wall = Thing(3, 10.0f, 0.0f, 1.0f);
  zyn::InteractVolume volume = Volume(zyn::VolumeShape::kSphere, {50.0f}, zyn::InteractVolume::kLineOfSight);
  volume.sightRadius = 0.5f;
  // The owner's box is added and tested alone first. This shows that meeting it does not block
  // sight, before a foreign body is put in the way.
  rays.AddBox({0.0f, 0.0f, 1.0f, 1.0f}, {0.4f, 0.4f, 0.4f, 0.0f}, &owner);
  rays.Settle();
  EXPECT_TRUE(zyn::PassesLineOfSight(volume, owner, candidate)) << "the first body met is the owner's";
  rays.AddBox({10.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 3.0f, 3.0f, 0.0f}, &wall);
  rays.Settle();
  EXPECT_FALSE(zyn::PassesLineOfSight(volume, owner, candidate)) << "another body between them";
  // The wall stays in place. Dropping kLineOfSight from the flags is what makes the test pass
  // again.
  volume.flags = 0;
  EXPECT_TRUE(zyn::PassesLineOfSight(volume, owner, candidate)) << "sight not required";
}

TEST_F(InteractVolumes, ProfilesSwitchTheProxysInteractionBitByTheirMode) {
  constexpr uint32_t kBit = 1u << 9;
  // The proxy array is global: it has to be constructed before Add, and the Reset at the end keeps
  // the proxies from reaching later tests.
  zyn::ConstructProxyComponentArray();
  Instance& hero = Thing(1, 0.0f, 0.0f);
  zyn::ProxyComponent* proxy = zyn::ProxyComponentArray().Add(hero.handle.slotIndex, hero.handle.uniqueId);
  ASSERT_NE(proxy, nullptr);
  zyn::InteractProfile profile{};
  // Applying a profile clears the bit in mode 1 and sets it in mode 2. In modes 3 and 0 the mask
  // ends as it began, with the bit set in one case and clear in the other.
  const struct {
    uint32_t mode;
    uint32_t before;
    uint32_t after;
  } applied[] = {{1, kBit, 0}, {2, 0, kBit}, {3, kBit, kBit}, {0, 0, 0}};
  for (const auto& c : applied) {
    proxy->mask = c.before;
    profile.alignmentMode = c.mode;
    zyn::ApplyProfileProxyBit(hero, profile);
    EXPECT_EQ(proxy->mask, c.after) << "mode " << c.mode;
  }
  // Clearing depends on the mode unless forced: mode 0 leaves the bit alone without force and
  // drops it with force, while mode 3 drops it even without force.
  const struct {
    uint32_t mode;
    bool force;
    uint32_t after;
  } cleared[] = {{0, false, kBit}, {0, true, 0}, {3, false, 0}};
  for (const auto& c : cleared) {
    proxy->mask = kBit;
    profile.alignmentMode = c.mode;
    zyn::ClearProfileProxyBit(hero, profile, c.force);
    EXPECT_EQ(proxy->mask, c.after) << "mode " << c.mode << (c.force ? " forced" : "");
  }
  profile.alignmentMode = 2;
  zyn::ApplyProfileProxyBit(Thing(2, 0.0f, 0.0f), profile);  // no proxy: nothing to switch
  zyn::ProxyComponentArray().Reset();
}

// Leaving a seat clears the bit only for a seat whose proxy word is set, whatever the word's
// value; indices outside the list and a user without a proxy change nothing.
TEST_F(InteractVolumes, LeavingASeatWithAProxyWordClearsTheInteractionBit) {
  constexpr uint32_t kBit = 1u << 9;
  // A second, unrelated bit is kept in the mask to show that clearing removes the interaction bit
  // alone and does not zero the whole word.
  constexpr uint32_t kOtherBit = 1u << 2;
  zyn::ConstructProxyComponentArray();
  Instance& gunner = Thing(1, 0.0f, 0.0f);
  zyn::ProxyComponent* proxy = zyn::ProxyComponentArray().Add(gunner.handle.slotIndex, gunner.handle.uniqueId);
  ASSERT_NE(proxy, nullptr);
  zyn::MountedWeaponSeat records[3];
  records[0].proxyWord = 0;
  records[1].proxyWord = 2;
  records[2].proxyWord = 1;
  // Three seats are declared, so -1 and 3 in the cases below are the nearest indices outside the
  // list on either side.
  zyn::MountedWeaponSeats seats{nullptr, records, 3};
  const struct {
    int32_t index;
    uint32_t after;
  } cases[] = {{0, kBit | kOtherBit}, {1, kOtherBit}, {2, kOtherBit}, {-1, kBit | kOtherBit}, {3, kBit | kOtherBit}};
  for (const auto& c : cases) {
    // The mask is filled again before each case, otherwise a bit cleared by seat 1 would still be
    // missing when seat 2 is tested.
    proxy->mask = kBit | kOtherBit;
    zyn::ClearEntryProxyBit(seats, c.index, gunner);
    EXPECT_EQ(proxy->mask, c.after) << "seat " << c.index;
  }
  zyn::ClearEntryProxyBit(seats, 1, Thing(2, 0.0f, 0.0f));  // no proxy: nothing to clear
  // An empty seat list refuses index 0 too, so the call returns without reading a record.
  const zyn::MountedWeaponSeats none{};
  zyn::ClearEntryProxyBit(none, 0, gunner);
  zyn::ProxyComponentArray().Reset();
}

}  // namespace interact_test
