// The saved pose of rigid-body objects: query 23's blob and its restore by evControlSaveData.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "tests/game/physics/families/rigidbodies/RigidBodyObjectFixtures.h"

namespace {

using test::RigidBodyFamilyBuilder;
using test::RigidBodyScene;
using zyn::RigidBodyAtomSave;
using zyn::RigidBodyJointSave;
using zyn::RigidBodySaveHeader;
using zyn::Vector3;

constexpr int kAtoms = 3;
// More joints than atoms, so the record counts differ and a mix-up of the two would change the
// offsets and the blob size.
constexpr int kJoints = 5;

// An object at x = 5 with its joints created and ready to be saved. Tests take a blob, edit its
// records through the typed helpers and send it back. The helpers assume a 64-byte header, then 32
// bytes for each atom and 80 for each joint.
struct SaveScene {
  SaveScene() {
    // The remainder spreads the joints over the atoms: joints 0 to 4 get atoms 0, 1, 2, 0 and 1.
    for (uint32_t i = 0; i < kJoints; ++i) data.Joint({.type = 0, .atomA = -1, .atomB = i % kAtoms});
    zyn::RigidBodyJointOverride& limited = data.Override(1);
    // Limits are stored in degrees and saved in radians, so 20 comes back as about 0.349.
    limited.limits[0] = -10.0f, limited.limits[1] = 20.0f;
    limited.flags = zyn::RigidBodyJointOverride::kLimitEnabled0 | zyn::RigidBodyJointOverride::kMotorEnabled0;
    limited.motors[0] = 60.0f, limited.motors[1] = 8.0f;
    data.Engagement(10).Engagement(20);
    scene = std::make_unique<RigidBodyScene>(data, kAtoms, Vector3{5, 0, 0, 0});
    zyn::RigidBodyObject::CreateAllJoints(scene->Object());
  }
  // Query 23's blob, copied out of the shared buffer.
  std::vector<uint32_t> Save() {
    const auto* blob = reinterpret_cast<const zyn::StateBlob*>(zyn::Instance::Query(&scene->Object(), 23));
    EXPECT_NE(blob, nullptr);
    // Rounds up to whole words, so the copy fits even if the byte count is no multiple of four;
    // 560 bytes need 140 words.
    std::vector<uint32_t> words((blob->byteCount + 3) / 4);
    std::memcpy(words.data(), blob->bytes, blob->byteCount);
    byteCount = blob->byteCount;
    return words;
  }
  // As a checkpoint restore sends it: the saved bytes as the message's payload.
  void Restore(const std::vector<uint32_t>& words, uint32_t count) {
    zyn::InitEventSystem();
    zyn::ApplySavedData(scene->Object(), words.data(), count, nullptr, 0);
  }
  // The three helpers return pointers into the vector, which are valid only until it grows.
  static RigidBodySaveHeader* Header(std::vector<uint32_t>& w) { return reinterpret_cast<RigidBodySaveHeader*>(w.data()); }
  static RigidBodyAtomSave* Atoms(std::vector<uint32_t>& w) {
    return reinterpret_cast<RigidBodyAtomSave*>(reinterpret_cast<std::byte*>(w.data()) + 64);
  }
  static RigidBodyJointSave* Joints(std::vector<uint32_t>& w) {
    // The joint records start at 64 + 32 * 3 = 160. The place is worked out from the counts, not
    // read from the header, so the helpers still work after a test spoils the offsets there.
    return reinterpret_cast<RigidBodyJointSave*>(reinterpret_cast<std::byte*>(w.data()) + 64 + 32 * kAtoms);
  }

  RigidBodyFamilyBuilder data;
  std::unique_ptr<RigidBodyScene> scene;
  uint32_t byteCount = 0;
};

TEST(RigidBodySave, TheBlobHoldsOffsetsThePoseAndTheJointsSettings) {
  SaveScene s;
  s.scene->State().engagement = s.scene->State().data.EngagementAt(1);
  // One sleeping body among awake ones shows that the awake flag is saved for each atom
  // separately.
  s.scene->Body(1).Sleep();
  std::vector<uint32_t> blob = s.Save();
  // 64 + 96 + 400 = 560 bytes.
  EXPECT_EQ(s.byteCount, 64u + 32u * kAtoms + 80u * kJoints);
  const RigidBodySaveHeader& header = *SaveScene::Header(blob);
  EXPECT_EQ(header.stateFlags, zyn::RigidBodyObjectState::kCreatedFlags);
  EXPECT_EQ(header.atomRecords, 64u);  // offsets, never addresses
  EXPECT_EQ(header.jointRecords, 64u + 32u * kAtoms);
  EXPECT_EQ(header.engagementIndex, 1);
  const RigidBodyAtomSave* atoms = SaveScene::Atoms(blob);
  EXPECT_FLOAT_EQ(atoms[2].position[0], 40.0f - 5.0f);  // relative to the origin
  EXPECT_FLOAT_EQ(atoms[2].position[2], 50.0f);
  EXPECT_EQ(atoms[0].flags, RigidBodyAtomSave::kAwake);
  EXPECT_EQ(atoms[1].flags, 0);
  const RigidBodyJointSave* joints = SaveScene::Joints(blob);
  EXPECT_EQ(joints[1].flags, RigidBodyJointSave::kMotorEnabled0 | RigidBodyJointSave::kLimitEnabled0);
  EXPECT_FLOAT_EQ(joints[1].limitHigh[0], 20.0f * 0.017453292f);
  // Motor speeds are scaled too: the 60 of the override is saved as about 0.0349, while the
  // maximum force of 8 is kept unscaled.
  EXPECT_FLOAT_EQ(joints[1].motorSpeed[0], 60.0f * 0.00058177643f);
  EXPECT_FLOAT_EQ(joints[1].motorMaxForce[0], 8.0f);
  EXPECT_EQ(joints[0].flags, 0);
}

TEST(RigidBodySave, ARestorePutsBodiesBackAndLeavesAbsentJointsOut) {
  SaveScene s;
  std::vector<uint32_t> blob = s.Save();
  SaveScene::Joints(blob)[3].flags = RigidBodyJointSave::kAbsent;
  // Already in the saved unit, so the restored joint must report exactly this value, with no
  // second conversion from degrees.
  SaveScene::Joints(blob)[1].limitLow[0] = -0.5f;
  SaveScene::Atoms(blob)[0].flags = RigidBodyAtomSave::kHidden;  // asleep and hidden
  SaveScene::Header(blob)->atomRecords = 0xDEADBEEF;  // whatever the words say, the counts place the records
  SaveScene::Header(blob)->jointRecords = 0x12345678;
  SaveScene::Header(blob)->engagementIndex = 0;
  // Moves the body far off so that the restore has something to undo. The saved x is 0 - 5 = -5
  // relative to the object, and adding the object's 5 brings it back to 0.
  s.scene->Body(0).SetPosition(Vector3{-300, 0, 0, 0});
  s.Restore(blob, s.byteCount);
  zyn::RigidBodyObjectState& state = s.scene->State();
  EXPECT_EQ(state.joints[3], nullptr);
  for (int i : {0, 1, 2, 4}) EXPECT_NE(state.joints[i], nullptr) << i;
  float low, high;
  state.joints[1]->GetLimits(0, &low, &high);
  EXPECT_EQ(low, -0.5f);
  EXPECT_TRUE(state.joints[1]->IsAxisFlagSet(0));
  EXPECT_FLOAT_EQ(s.scene->Body(0).position.x, 0.0f);
  EXPECT_FLOAT_EQ(s.scene->Body(0).position.z, 50.0f);
  EXPECT_TRUE(s.scene->Body(0).IsAsleep());
  EXPECT_FALSE(s.scene->Body(1).IsAsleep());
  EXPECT_TRUE(s.scene->parts.hidden.at(0));
  // The lookup throws if there is no entry, so this also checks that the restore told atom 1 to be
  // shown rather than saying nothing about it.
  EXPECT_FALSE(s.scene->parts.hidden.at(1));
  EXPECT_EQ(state.engagement, state.data.EngagementAt(0));
}

TEST(RigidBodySave, AnAbsentAtomIsTakenOutOfTheObject) {
  SaveScene s;
  std::vector<uint32_t> blob = s.Save();
  SaveScene::Atoms(blob)[2].flags = RigidBodyAtomSave::kAbsent;
  zyn::Instance* atom = &s.scene->AtomInstance(2);
  s.Restore(blob, s.byteCount);
  zyn::RigidBodyObjectState& state = s.scene->State();
  EXPECT_EQ(state.atoms[2], nullptr);
  EXPECT_EQ(state.atomModes[2].mode, zyn::RigidBodyAtomMode::kRemoved);
  // Comparing whole lists shows that the atom was faded out and removed once each, and that no
  // other atom was touched.
  EXPECT_EQ(s.scene->parts.fadedOut, std::vector<zyn::Instance*>{atom});
  EXPECT_EQ(s.scene->parts.removed, std::vector<zyn::Instance*>{atom});
}

TEST(RigidBodySave, ABlobOfAnotherSizeOrABadEngagementIsRefusedAndChangesNothing) {
  SaveScene s;
  std::vector<uint32_t> blob = s.Save();
  zyn::PhysicsJoint* before[kJoints];
  std::memcpy(before, s.scene->State().joints, sizeof(before));
  // A visible trap: if one of the wrong-sized blobs were accepted, joint 0 would be gone and the
  // comparison would fail.
  SaveScene::Joints(blob)[0].flags = RigidBodyJointSave::kAbsent;
  // One spare word keeps the buffer as long as the largest count claimed below, 564 bytes.
  blob.push_back(0);
  for (uint32_t count : {s.byteCount - 1, s.byteCount + 4, 0u}) {
    s.Restore(blob, count);
    EXPECT_EQ(std::memcmp(before, s.scene->State().joints, sizeof(before)), 0) << count;
  }
  // Without a payload count (a message sent outside the event manager) nothing is read.
  zyn::Instance::SendMessage(&s.scene->Object(), zyn::kEvControlSaveData, blob.data());
  zyn::Instance::SendMessage(&s.scene->Object(), zyn::kEvControlSaveData, nullptr);
  EXPECT_EQ(s.scene->State().joints[0], before[0]);
  // An engagement index past the records leaves the engagement as it was.
  const std::byte* engagement = s.scene->State().engagement;
  // There are two engagement records, so 2 is the first index out of range. The size is right this
  // time, and only the engagement is compared.
  SaveScene::Header(blob)->engagementIndex = 2;
  s.Restore(blob, s.byteCount);
  EXPECT_EQ(s.scene->State().engagement, engagement);
}

}  // namespace
