// Model switches (matrix sizing, rest pose, the base model again, the callback), the
// segment remap table, group masks and the model's birth data, over models with 64-byte
// bones written by the packer's object writer.

#include "engine/instance/componentcore/MeshComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn {
namespace {

// Tests how a mesh component follows its object's model and passes the consequences to the
// transform. SetModel sets the base and current model and rebuilds the transform's matrices when
// their count differs; a change from one model to another is reported through a callback. The
// fixture keeps components in shared tables, constructed anew before and after a test, and records
// the callback's arguments in a global list. Remapping and birth data use the same three-model
// statue, while group masks need only a bare component.
constexpr uint32_t kStatueObject = 310;

// Three models: two bones (root up 1, child along y), three bones (same count of matrices
// as a two-bone model with one extra matrix), and one bone.
packer::ObjectContents Statue() {
  packer::ObjectContents statue = ::test::ObjectOf(kStatueObject);
  packer::ObjectModelContents twoBones;
  // A bone is an offset from its parent and the parent's index; -1 marks the root.
  twoBones.bones = {{{0.0f, 0.0f, 1.0f, 0.0f}, -1}, {{0.0f, 1.0f, 0.0f, 0.0f}, 0}};
  // Two bones and one extra make three matrices, as many as the next model's three bones, so a
  // switch between them can keep the buffer.
  twoBones.extraMatrixCount = 1;
  // First index, second index, length: 2 to 4 pair with 10 to 12.
  twoBones.segmentRemap = {{2, 10, 3}};
  packer::ObjectModelContents threeBones;
  threeBones.bones = {{{0.0f, 0.0f, 2.0f, 0.0f}, -1}, {{1.0f, 0.0f, 0.0f, 0.0f}, 0}, {{1.0f, 0.0f, 0.0f, 0.0f}, 1}};
  packer::ObjectModelContents oneBone;
  oneBone.bones = {{{0.0f, 0.0f, 0.0f, 0.0f}, -1}};
  statue.models = {twoBones, threeBones, oneBone};
  return statue;
}

struct ModelChange {
  const ObjectModel* from;
  const ObjectModel* to;
  void* user;
};
// Global because the callback is a plain function; the fixture empties it before a test runs.
std::vector<ModelChange> g_modelChanges;
void RecordModelChange(Instance*, const ObjectModel* from, const ObjectModel* to, void* user) {
  g_modelChanges.push_back({from, to, user});
}

class MeshComponentTest : public testing::Test {
 protected:
  MeshComponentTest() {
    ConstructTables();
    g_modelChanges.clear();
  }
  // Members are destroyed after this body, so the tables are emptied while the instances in world_
  // still exist.
  ~MeshComponentTest() override { ConstructTables(); }
  // The least transform parts serve here: they read the bones from the model records.
  static void ConstructTables() {
    MeshComponentTable().Construct("MeshComponentArray");
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    TransformComponentTable().Construct("TransformComponentArray");
  }

  // An instance of the statue with a transform without matrices and a mesh component.
  Instance& AddStatue(uint32_t id, uint32_t transformFlags = 0) {
    Instance& instance = world_.Add(id);
    instance.objectData = &resident_.facts();
    HierarchyComponent::Create(instance);
    // The flags must be in place before SetModel, whose matrix layout depends on them.
    TransformComponent::Create(instance)->flags = transformFlags;
    MeshComponent* mesh = MeshComponent::Create(instance);
    mesh->modelChanged = &RecordModelChange;
    mesh->modelChangedUserData = &resident_;
    return instance;
  }
  static TransformComponent& Transform(Instance& instance) { return *TransformComponent::Of(&instance); }
  static Vector3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }
  const ObjectModel* Model(int32_t index) { return resident_.data().models[index].Get(); }

  ::test::InstanceWorld world_;
  ::test::ResidentObject resident_{Statue()};
};

TEST_F(MeshComponentTest, TheFirstModelSizesTheMatricesAndBuildsTheRestPose) {
  Instance& statue = AddStatue(1);
  // Moved before the model is set, because the rest pose includes the instance's position: the
  // root lands at (5, 0, 1) and the child at (5, 1, 1).
  statue.position = {5.0f, 0.0f, 0.0f, 0.0f};
  MeshComponent::Of(&statue)->SetModel(0);
  TransformComponent& transform = Transform(statue);
  EXPECT_EQ(transform.matrixCount, 3u) << "two bones and one extra, the root in a slot of its own";
  EXPECT_EQ(transform.rootOffset, 1u);
  EXPECT_EQ(transform.flags & TransformComponent::kCopyToPrevious, TransformComponent::kCopyToPrevious);
  EXPECT_EQ(transform.hasSkeleton, 1u);
  EXPECT_FLOAT_EQ(Translation(transform.current[0]).z, 1.0f);
  EXPECT_FLOAT_EQ(Translation(transform.current[1]).y, 1.0f);
  EXPECT_FLOAT_EQ(Translation(transform.current[1]).x, 5.0f);
  EXPECT_TRUE(g_modelChanges.empty()) << "no callback for the first model";
}

TEST_F(MeshComponentTest, SameCountSwitchKeepsThePoseAndStillTellsTheCallback) {
  Instance& statue = AddStatue(1);
  MeshComponent& mesh = *MeshComponent::Of(&statue);
  mesh.SetModel(0);
  // Kept to show that the switch neither replaces the matrices nor writes over them.
  Matrix* const buffer = Transform(statue).current;
  buffer[1].m[3][0] = 42.0f;  // a pose the switch must keep
  mesh.SetModel(1);
  EXPECT_EQ(Transform(statue).current, buffer);
  EXPECT_EQ(buffer[1].m[3][0], 42.0f);
  EXPECT_EQ(mesh.baseModel, 1);
  EXPECT_EQ(mesh.currentModel, 1);
  ASSERT_EQ(g_modelChanges.size(), 1u);
  EXPECT_EQ(g_modelChanges[0].from, Model(0));
  EXPECT_EQ(g_modelChanges[0].to, Model(1));
  EXPECT_EQ(g_modelChanges[0].user, &resident_);
}

TEST_F(MeshComponentTest, DifferentCountSwitchRebuildsAndTheBaseModelAgainOnlyRestoresTheCurrent) {
  Instance& statue = AddStatue(1);
  MeshComponent& mesh = *MeshComponent::Of(&statue);
  mesh.SetModel(0);
  mesh.SetModel(2);
  EXPECT_EQ(Transform(statue).matrixCount, 1u) << "one bone plus the root slot";
  EXPECT_EQ(Transform(statue).hasSkeleton, 0u);
  EXPECT_EQ(g_modelChanges.size(), 1u);

  mesh.currentModel = 0;  // a LOD model shown
  mesh.SetModel(2);
  EXPECT_EQ(mesh.currentModel, 2);
  EXPECT_EQ(g_modelChanges.size(), 1u) << "the base model again: no switch";
  mesh.SetModel(7);
  EXPECT_EQ(mesh.baseModel, 2) << "no such model";
}

TEST_F(MeshComponentTest, ASingleMatrixObjectWithOneBoneHasNoRootSlot) {
  Instance& statue = AddStatue(1, TransformComponent::kSingleMatrix);
  MeshComponent::Of(&statue)->SetModel(2);
  EXPECT_EQ(Transform(statue).matrixCount, 1u);
  EXPECT_EQ(Transform(statue).rootOffset, 0u);
}

TEST_F(MeshComponentTest, TheRemapTableMapsBothWaysAndLeavesOthers) {
  Instance& statue = AddStatue(1);
  MeshComponent::Of(&statue)->SetModel(0);
  const struct {
    int32_t index;
    int32_t mapped;
  } cases[] = {{3, 11}, {11, 3}, {2, 10}, {12, 4}, {5, 5}, {13, 13}};
  // The offset within a range is kept: 3 is 2 + 1 and maps to 10 + 1. Indices 5 and 13 are the
  // first past the two ranges and stay as they are.
  for (const auto& c : cases) EXPECT_EQ(RemapSegmentIndex(statue, c.index), c.mapped) << c.index;
  MeshComponent::Of(&statue)->SetModel(1);
  EXPECT_EQ(RemapSegmentIndex(statue, 3), 3) << "a model without a table";
}

TEST_F(MeshComponentTest, GroupsReadTheLowWordsTogetherAndTheHighWord) {
  MeshComponent mesh;
  // Group numbers start at 1. The low words cover groups 1 to 32, so 0x1 hides group 1 and the top
  // bit group 32; the high word begins at 33, so 0x2 there hides group 34. Numbers 0 and 65 lie
  // outside and count as visible.
  mesh.hiddenGroupsLowA = 0x1;
  mesh.hiddenGroupsLowB = 0x80000000u;
  mesh.hiddenGroupsHigh = 0x2;
  EXPECT_TRUE(mesh.IsGroupHidden(1));
  EXPECT_TRUE(mesh.IsGroupHidden(32));
  EXPECT_FALSE(mesh.IsGroupHidden(33));
  EXPECT_TRUE(mesh.IsGroupHidden(34));
  EXPECT_FALSE(mesh.IsGroupHidden(0));
  EXPECT_FALSE(mesh.IsGroupHidden(65));
}

TEST_F(MeshComponentTest, BirthDataSetsTheModelWithinRangeAndTruncatedParameters) {
  Instance& statue = AddStatue(1);
  MeshComponent::Of(&statue)->SetModel(0);
  const struct {
    float a;
    float b;
    uint8_t model;
    int8_t expectModel;
    int32_t expectA;
    int32_t expectB;
  } cases[] = {{-2.75f, 0.0f, 1, 1, -2, 0}, {0.0f, 9.9f, 3, 1, -2, 9}, {0.0f, 0.0f, 0, 1, -2, 9}};
  // The cases run in order on one statue, and a zero leaves the earlier value: the second keeps A
  // at -2, the third keeps B at 9. Model 3 does not exist and model 0 changes nothing, so the
  // model stays 1.
  for (const auto& c : cases) {
    // The kind fills bytes 0 to 3, the floats start at 4 and 8, and the model is byte 12. They go
    // in by memcpy, since a byte array need not be aligned for them.
    uint8_t record[4 + 12] = {};
    const uint32_t kind = kModelBirthDataKind;
    std::memcpy(record, &kind, 4);
    std::memcpy(record + 4, &c.a, 4);
    std::memcpy(record + 8, &c.b, 4);
    record[12] = c.model;
    RunBirthDataHandler(statue, record);
    EXPECT_EQ(MeshComponent::Of(&statue)->baseModel, c.expectModel);
    EXPECT_EQ(Transform(statue).parameterA, c.expectA);
    EXPECT_EQ(Transform(statue).parameterB, c.expectB);
    // The float copy holds the truncated number: 9.9 gives 9.0.
    EXPECT_EQ(Transform(statue).parameterBValue, static_cast<float>(c.expectB));
  }
}

}  // namespace
}  // namespace zyn
