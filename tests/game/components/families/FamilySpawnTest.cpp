// Spawning a family object for an owner: only resident objects of the thrown families, born
// still, and alone of its kind per owner when its record asks.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/families/FamilyObjectRecord.h"
#include "game/components/families/FamilySpawn.h"
#include "game/components/neighbours/HudNeighbour.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace family_spawn_test {

// The single object id the tests share. Describe creates or reuses its record, and TearDown erases
// it.
constexpr uint32_t kKnifeId = 4100;

// Thrown objects with owners the test sets; motion writes are logged.
class OwnedThrownParts final : public ThrownObjectParts {
 public:
  const ThrownObjectFamilyData* FamilyData(Instance&) override { return nullptr; }
  Vector3 Velocity(Instance&) override { return {}; }
  // Counts a write only when all three components are zero; any other vector adds 0. A total of 2
  // therefore means that velocity and acceleration were each cleared once.
  void SetVelocity(Instance& object, const Vector3& v) override { stilled[&object] += v.x == 0 && v.y == 0 && v.z == 0; }
  Vector3 Acceleration(Instance&) override { return {}; }
  void SetAcceleration(Instance& object, const Vector3& a) override {
    stilled[&object] += a.x == 0 && a.y == 0 && a.z == 0;
  }
  // Looks before indexing, because operator[] on the map would add an empty entry for every object
  // merely asked about.
  Instance* Owner(Instance& object) override { return owners.count(&object) != 0 ? owners[&object] : nullptr; }
  bool FindOwnerGrapple(Instance&, OwnerGrapple*) override { return false; }
  uintptr_t CommonHandler(Instance&, const StateMessage&) override { return 0; }
  void Remove(Instance&) override {}
  void Countdown(Instance&) override {}
  void PlayLooped(Instance&, uint8_t) override {}
  void PlayToEnd(Instance&) override {}
  std::span<const Matrix> TransformMatrices(Instance&) override { return {}; }
  uint32_t MeshBoneCount(Instance&) override { return 0; }
  bool AimPoint(Instance&, Vector3*) override { return false; }
  bool IsBlastTarget(Instance&) override { return false; }
  void BlastHit(const ShockWaveHit&) override {}

  std::map<Instance*, Instance*> owners;
  std::map<Instance*, int> stilled;  // zero vectors written (velocity and acceleration: 2)
};

// Births hand out the next prepared instance, owned by the asker.
class PreparedBirths final : public HudNeighbour {
 public:
  // The request is logged before it can fail, so asked also counts births that gave nothing. The
  // owner is recorded before the instance is returned, so it can already be looked up when the
  // spawn code searches for the owner's other copies.
  Instance* BirthThrownObject(Instance* owner, uint32_t, uint32_t objectId, const Matrix&) override {
    asked.push_back(objectId);
    if (next.empty()) return nullptr;
    Instance* born = next.front();
    next.erase(next.begin());
    parts->owners[born] = owner;
    return born;
  }
  void ShowNotice(uint32_t, uint32_t) override {}

  // Must be set before the first successful birth, which writes through it without a check. SetUp
  // does this.
  OwnedThrownParts* parts = nullptr;
  std::vector<Instance*> next;
  std::vector<uint32_t> asked;
};

class FamilySpawnTest : public testing::Test {
 protected:
  void SetUp() override {
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    births_.parts = &parts_;
    Describe(21, 0);
  }
  void TearDown() override {
    for (Instance* instance : made_) ForgetInstanceRemoval(*instance);
    // The record's facts point at record_, a member of this fixture. Left in the table, they would
    // point at freed memory once the test ends.
    EraseObjectRecord(kKnifeId);
    HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  // The knife object, resident, of the family with the flags.
  void Describe(uint16_t family, uint16_t flags) {
    std::memset(&record_, 0, sizeof(record_));
    record_.head = {flags, family, ObjectFamilyTag::kTag};
    record_.lifetimeWord = -1;
    ObjectRecord* object = FindObjectRecord(kKnifeId);
    if (object == nullptr) object = CreateObjectRecord(kKnifeId);
    object->state = kObjectResident;
    object->facts.familyRecord = &record_;
    object->facts.familyRecordSize = sizeof(record_);
  }
  // Queues an instance for a later birth; births take them in the order prepared. It needs the
  // object's record to exist, which the Describe call in SetUp ensures. The instance points at the
  // record's own facts, so a later Describe changes it too.
  Instance& Prepare(uint32_t uniqueId) {
    Instance& knife = scene_.AddFamilyInstance(uniqueId);
    knife.objectData = &FindObjectRecord(kKnifeId)->facts;
    births_.next.push_back(&knife);
    made_.push_back(&knife);
    return knife;
  }
  Instance* Spawn(Instance* owner) { return SpawnFamilyObject(owner, 0, kKnifeId, Matrix()); }
  static bool Gone(const Instance& instance) { return (instance.flags & Instance::kQueuedForRemoval) != 0; }

  ::test::FamilyScene scene_;
  OwnedThrownParts parts_;
  ScopedService<ThrownObjectParts> useParts_{ThrownObjectPartsSlot(), parts_};
  PreparedBirths births_;
  ScopedService<HudNeighbour> useBirths_{HudNeighbourSlot(), births_};
  ThrownObjectFamilyData record_ = {};
  std::vector<Instance*> made_;
};

TEST_F(FamilySpawnTest, OnlyAResidentObjectOfTheThrownFamiliesIsBorn) {
  Prepare(30);
  // The object is resident, so its family, 5, is the only reason for the refusal. Families 21 and
  // 48 are accepted in these tests.
  Describe(5, 0);
  EXPECT_EQ(Spawn(nullptr), nullptr);
  FindObjectRecord(kKnifeId)->state = kObjectNone;
  Describe(48, 0);
  // Describe has just made the object resident again, so the state is taken back. The family is
  // now an accepted one, which leaves residency as the only obstacle.
  FindObjectRecord(kKnifeId)->state = kObjectNone;
  EXPECT_EQ(Spawn(nullptr), nullptr) << "not resident";
  // Both refusals must come before a birth is requested, not after one that is then undone.
  EXPECT_TRUE(births_.asked.empty());
  Describe(48, 0);
  EXPECT_NE(Spawn(nullptr), nullptr);
  EXPECT_EQ(births_.asked, (std::vector<uint32_t>{kKnifeId}));
  // The only prepared instance went to the previous spawn, so this birth returns null, and the
  // spawn has to pass that on without trying to still it.
  EXPECT_EQ(Spawn(nullptr), nullptr) << "a failed birth gives none";
}

TEST_F(FamilySpawnTest, TheNewObjectIsBornStill) {
  Instance& knife = Prepare(31);
  ASSERT_EQ(Spawn(nullptr), &knife);
  EXPECT_EQ(parts_.stilled[&knife], 2) << "velocity and acceleration cleared";
}

TEST_F(FamilySpawnTest, AOncePerOwnerObjectDespawnsTheOwnersOlderCopiesOnly) {
  Instance& owner = scene_.world.Add(1);
  Instance& rival = scene_.world.Add(2);
  Describe(21, FamilyObjectRecord::kOncePerOwner);
  // The order of preparation decides who gets what: first goes to the owner, theirs to the rival,
  // and second to the owner again.
  Instance& first = Prepare(40);
  Instance& theirs = Prepare(41);
  Instance& second = Prepare(42);
  Spawn(&owner);
  Spawn(&rival);
  // The rival's spawn has already run, so this shows that a new copy removes nothing belonging to
  // a different owner.
  EXPECT_FALSE(Gone(first));
  Spawn(&owner);
  EXPECT_TRUE(Gone(first)) << "the owner's older copy";
  EXPECT_FALSE(Gone(theirs)) << "another owner's copy stays";
  EXPECT_FALSE(Gone(second)) << "the new one stays";
}

// SetUp describes the object with flags 0, so the once-per-owner bit is clear. The spawns
// otherwise match the test above: two copies for the same owner.
TEST_F(FamilySpawnTest, OrdinaryObjectsLeaveOlderCopiesAlone) {
  Instance& owner = scene_.world.Add(1);
  Instance& first = Prepare(50);
  Prepare(51);
  Spawn(&owner);
  Spawn(&owner);
  EXPECT_FALSE(Gone(first));
}

}  // namespace family_spawn_test
}  // namespace zyn
