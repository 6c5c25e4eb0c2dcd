// Spawning from a spawn record at a source: the birth's place, unit and network record, the
// flags and messages of every spawn, and each kind's follow-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/families/spawning/SpawnFromRecord.h"
#include "game/physics/families/spawning/SpawnParts.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::SpawnPlacementKind;
using zyn::Vector3;

// The tests drive zyn::SpawnFromRecord against FakeSpawnParts, which hands out canned matrices,
// motions and object data and writes down what it was asked to do. SpawnScene puts that fake into
// the service slot, builds a source and the instance that births return, and passes records
// through. What the new object is told arrives by a second path: its message handler is a plain
// function with no scene argument, so it writes to these globals. SpawnScene clears them on entry
// and exit, which keeps one test's messages out of the next.
std::vector<uint32_t> g_spawnMessages;
zyn::Instance* g_spawnedSource = nullptr;

void RecordSpawnMessage(zyn::Instance*, uint32_t id, const void* data) {
  g_spawnMessages.push_back(id);
  // The payload is read as a SpawnedMessage under this id alone; under another id the pointer may
  // lead to a different type.
  if (id == zyn::kEventSpawned) g_spawnedSource = static_cast<const zyn::SpawnedMessage*>(data)->source;
}

struct SpawnAttachment {
  zyn::Instance* child;
  zyn::Instance* parent;
  uint8_t mode;
  int32_t key;
};

class FakeSpawnParts final : public zyn::SpawnParts {
 public:
  const zyn::ObjectData* FindObjectData(uint16_t id) override {
    // The id is noted before the loaded check, so a lookup that finds nothing still leaves its
    // trace.
    askedFor = id;
    return loaded ? &data : nullptr;
  }
  bool SegmentMatrix(zyn::Instance&, int32_t key, zyn::Matrix* out) override {
    // Any other key leaves the matrix unwritten and answers false, which sends the caller to
    // WorldMatrix: with the defaults, key 3 gives (5, 5, 5) and key 4 ends at (1, 2, 3).
    if (key != segmentKey) return false;
    out->BuildTranslation(segmentAt);
    return true;
  }
  void WorldMatrix(zyn::Instance&, zyn::Matrix* out) override { out->BuildTranslation(sourceAt); }
  uint16_t StreamUnit(zyn::Instance&) override { return 6; }
  bool CastUp(const Vector3&, const Vector3&, Vector3* hit) override {
    *hit = {sourceAt.x, sourceAt.y, 40.0f, 0.0f};
    // Any ray hits, at z 40 above the source, whose own z is 3, so the birth height shows whether
    // the roof was used.
    return true;
  }
  bool NetworkGameRunning() override { return network; }
  zyn::Instance* Birth(uint16_t unit, const Vector3& position, const zyn::Euler&, const zyn::ObjectData& born,
                       const zyn::NetBirthRecord* net) override {
    birthUnit = unit;
    birthAt = position;
    bornData = &born;
    // -1 stands for a birth without a network record. The field starts at 0, so reading -1 also
    // proves that Birth ran.
    netMode = net != nullptr ? net->mode : -1;
    // Repeated births return the same instance, so its flags and motion carry over between the
    // spawns of one test. A null here plays a failed birth.
    return spawned;
  }
  void CopyNetReference(zyn::Instance& from, zyn::Instance& to) override { netCopies.push_back({&from, &to}); }
  bool NearestPlayerPosition(const Vector3&, Vector3* out) override {
    *out = player;
    return hasPlayer;
  }
  zyn::SpawnMotion Velocity(zyn::Instance& instance) override {
    // The spawned object is told by its address; any other instance gets the source's motion.
    return &instance == spawned ? spawnedMotion : sourceMotion;
  }
  void SetVelocity(zyn::Instance& instance, const zyn::SpawnMotion& motion) override {
    // Only the spawned object's motion is stored, but every call is counted, so a velocity left
    // alone can be told from one set again to the same value.
    if (&instance == spawned) spawnedMotion = motion;
    ++velocitySets;
  }
  std::vector<zyn::Instance*> UberSections(zyn::Instance&) override { return sections; }
  void AttachTo(zyn::Instance& child, zyn::Instance& parent, uint8_t mode, int32_t key) override {
    attachments.push_back({&child, &parent, mode, key});
  }

  zyn::ObjectData data;
  bool loaded = true;
  bool network = false;
  bool hasPlayer = true;
  uint16_t askedFor = 0;
  int32_t segmentKey = 3;
  // Differs from sourceAt on x, y and z, so one coordinate of the birth place tells segment from
  // source.
  Vector3 segmentAt = {5, 5, 5, 0};
  Vector3 sourceAt = {1, 2, 3, 0};
  Vector3 player = {1, 2, 3, 0};
  zyn::Instance* spawned = nullptr;
  uint16_t birthUnit = 0;
  Vector3 birthAt = {};
  const zyn::ObjectData* bornData = nullptr;
  int netMode = 0;
  std::vector<std::pair<zyn::Instance*, zyn::Instance*>> netCopies;
  // The two motions use different axes, so a sum, a replacement and an untouched value all look
  // different.
  zyn::SpawnMotion spawnedMotion = {{1, 0, 0, 0}, {0, 0, 1, 0}};
  zyn::SpawnMotion sourceMotion = {{0, 2, 0, 0}, {3, 0, 0, 0}};
  int velocitySets = 0;
  std::vector<zyn::Instance*> sections;
  std::vector<SpawnAttachment> attachments;
};

struct SpawnScene {
  SpawnScene() {
    g_spawnMessages.clear();
    g_spawnedSource = nullptr;
    source = &world.Add(1);
    // The source has no recorder, so g_spawnMessages holds just what the new object was sent.
    parts.spawned = &world.Add(2, &RecordSpawnMessage);
  }
  ~SpawnScene() {
    g_spawnMessages.clear();
    g_spawnedSource = nullptr;
  }
  zyn::SpawnRecord Record(SpawnPlacementKind kind) const {
    // Value-initialised, so keepPlain is 0 until a test asks for a plain spawn.
    zyn::SpawnRecord record{};
    record.objectId = 77;
    // -1 in both key fields switches the segment off; a test that wants one sets keyFlag to 0 and
    // gives a key.
    record.keyFlag = -1;
    record.segmentKey = -1;
    record.placementKind = static_cast<uint32_t>(kind);
    record.throwSpeedHorizontal = 10.0f;
    record.throwSpeedVertical = 2.0f;
    return record;
  }
  zyn::Instance* Spawn(const zyn::SpawnRecord& record) { return zyn::SpawnFromRecord(record, *source); }
  uint32_t SpawnedFlags() const { return zyn::GetObjectComponent(parts.spawned)->stateFlags; }

  ::test::InstanceWorld world;
  FakeSpawnParts parts;
  // Declared after parts, so it is destroyed first and the service scope ends while the fake still
  // exists.
  zyn::ScopedService<zyn::SpawnParts> useParts{zyn::SpawnPartsSlot(), parts};
  zyn::Instance* source = nullptr;
};

TEST(SpawnFromRecord, ABirthAtTheSourceIsMarkedToldItWasSpawnedAndTakesTheNetReference) {
  SpawnScene scene;
  zyn::Instance* spawned = scene.Spawn(scene.Record(SpawnPlacementKind::kSquib));
  ASSERT_EQ(spawned, scene.parts.spawned);
  EXPECT_EQ(scene.parts.askedFor, 77);
  // Compares addresses: the birth gets the very object data the lookup returned, not a copy.
  EXPECT_EQ(scene.parts.bornData, &scene.parts.data);
  EXPECT_EQ(scene.parts.birthUnit, 6);
  EXPECT_EQ(scene.parts.birthAt.z, 3.0f);
  EXPECT_EQ(scene.parts.netMode, -1);
  EXPECT_NE(scene.SpawnedFlags() & zyn::ObjectComponent::kKeepsState, 0u);
  // The order counts: the object hears of its spawning before the squib kind sets it off.
  EXPECT_EQ(g_spawnMessages, (std::vector<uint32_t>{zyn::kEventSpawned, zyn::kEventSquibExplode}));
  EXPECT_EQ(g_spawnedSource, scene.source);
  ASSERT_EQ(scene.parts.netCopies.size(), 1u);
  EXPECT_EQ(scene.parts.netCopies[0].first, scene.source);
}

TEST(SpawnFromRecord, NothingIsBornForObjectZeroOrObjectDataThatNeverLoads) {
  SpawnScene scene;
  zyn::SpawnRecord none = scene.Record(SpawnPlacementKind::kSquib);
  none.objectId = 0;
  EXPECT_EQ(scene.Spawn(none), nullptr);
  EXPECT_EQ(scene.parts.askedFor, 0);
  scene.parts.loaded = false;
  EXPECT_EQ(scene.Spawn(scene.Record(SpawnPlacementKind::kSquib)), nullptr);
  // Still null, so neither of the two cases got as far as Birth.
  EXPECT_EQ(scene.parts.bornData, nullptr);
  EXPECT_TRUE(g_spawnMessages.empty());

  scene.parts.loaded = true;
  scene.parts.spawned = nullptr;  // the birth fails
  EXPECT_EQ(scene.Spawn(scene.Record(SpawnPlacementKind::kSquib)), nullptr);
  // The object data was found and Birth ran this time, so its null result has to end the spawn
  // before the follow-up steps use the new object.
  EXPECT_TRUE(scene.parts.netCopies.empty());
}

TEST(SpawnFromRecord, ASetByteEightKeepsTheSpawnPlainAndReplicatedObjectsCarryTheNetRecordInANetGame) {
  SpawnScene scene;
  zyn::SpawnRecord plain = scene.Record(SpawnPlacementKind::kUpright);
  plain.keepPlain = 1;
  // The network record needs both this flag and a running network game; the three spawns try the
  // flag alone, then both, then the game alone.
  scene.parts.data.flagWord = zyn::kObjectReplicatedSpawn;
  scene.Spawn(plain);
  EXPECT_EQ(scene.SpawnedFlags() & zyn::ObjectComponent::kKeepsState, 0u);
  EXPECT_EQ(scene.parts.netMode, -1);  // no network game
  scene.parts.network = true;
  scene.Spawn(plain);
  EXPECT_EQ(scene.parts.netMode, zyn::NetBirthRecord::kCreateReplica);
  scene.parts.data.flagWord = 0;
  scene.Spawn(plain);
  EXPECT_EQ(scene.parts.netMode, -1);
}

TEST(SpawnFromRecord, ASegmentKeyThatTheSourceHasPlacesAtThatSegment) {
  SpawnScene scene;
  zyn::SpawnRecord record = scene.Record(SpawnPlacementKind::kUpright);
  record.keyFlag = 0;
  record.segmentKey = 3;
  scene.Spawn(record);
  EXPECT_EQ(scene.parts.birthAt.x, 5.0f);
  record.segmentKey = 4;  // not a segment of the source: its own matrix
  scene.Spawn(record);
  EXPECT_EQ(scene.parts.birthAt.x, 1.0f);
  scene.Spawn(scene.Record(SpawnPlacementKind::kUnderRoof));
  EXPECT_EQ(scene.parts.birthAt.z, 40.0f);
}

TEST(SpawnFromRecord, InheritedMotionAddsTheSourcesLinearAndTakesItsAngularVelocity) {
  SpawnScene scene;
  // Linear (1, 0, 0) plus the source's (0, 2, 0) gives (1, 2, 0), while angular (0, 0, 1) is
  // replaced by (3, 0, 0).
  scene.Spawn(scene.Record(SpawnPlacementKind::kInheritVelocity));
  EXPECT_EQ(scene.parts.spawnedMotion.linear.x, 1.0f);
  EXPECT_EQ(scene.parts.spawnedMotion.linear.y, 2.0f);
  EXPECT_EQ(scene.parts.spawnedMotion.angular.x, 3.0f);
  EXPECT_EQ(scene.parts.spawnedMotion.angular.z, 0.0f);
}

TEST(SpawnFromRecord, AThrowAtThePlayerNeedsAPlayer) {
  SpawnScene scene;
  // The throw is aimed from the spawned object's own position, not from the source at (1, 2, 3).
  // From (0, 0, 0) to (0, 5, 0) the direction is (0, 1, 0), which the horizontal speed of 10 turns
  // into y 10.
  scene.parts.spawned->position = {0, 0, 0, 0};
  scene.parts.player = {0, 5, 0, 0};
  scene.Spawn(scene.Record(SpawnPlacementKind::kThrowAtPlayer));
  EXPECT_NEAR(scene.parts.spawnedMotion.linear.y, 10.0f, 0.01f);
  // The object started with x 1, so 0 shows that the throw replaces its velocity instead of adding
  // to it.
  EXPECT_EQ(scene.parts.spawnedMotion.linear.x, 0.0f);
  EXPECT_EQ(scene.parts.velocitySets, 1);
  scene.parts.hasPlayer = false;
  scene.Spawn(scene.Record(SpawnPlacementKind::kThrowAtPlayer));
  EXPECT_EQ(scene.parts.velocitySets, 1);
}

TEST(SpawnFromRecord, AnAttachedSpawnHangsOnTheSourceOrItsSegmentAndAnUberObjectBySections) {
  SpawnScene scene;
  scene.Spawn(scene.Record(SpawnPlacementKind::kAttach));
  ASSERT_EQ(scene.parts.attachments.size(), 1u);
  EXPECT_EQ(scene.parts.attachments[0].child, scene.parts.spawned);
  EXPECT_EQ(scene.parts.attachments[0].parent, scene.source);
  EXPECT_EQ(scene.parts.attachments[0].mode, 0);
  // The record's key is -1 but 0 arrives: a key that is switched off is not passed on.
  EXPECT_EQ(scene.parts.attachments[0].key, 0);

  zyn::Instance& sectionA = scene.world.Add(10);
  zyn::Instance& sectionB = scene.world.Add(11);
  scene.parts.sections = {&sectionA, &sectionB};
  scene.parts.attachments.clear();
  zyn::SpawnRecord onSegment = scene.Record(SpawnPlacementKind::kAttach);
  onSegment.keyFlag = 0;
  onSegment.segmentKey = 3;
  scene.Spawn(onSegment);
  // Two entries for two sections, so the spawned object itself is not attached as well.
  ASSERT_EQ(scene.parts.attachments.size(), 2u);
  EXPECT_EQ(scene.parts.attachments[0].child, &sectionA);
  EXPECT_EQ(scene.parts.attachments[1].child, &sectionB);
  EXPECT_EQ(scene.parts.attachments[1].mode, 2);
  EXPECT_EQ(scene.parts.attachments[1].key, 3);
}

}  // namespace
