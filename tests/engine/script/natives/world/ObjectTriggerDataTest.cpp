// A trigger object's shape as the packer writes it into the object data: checked when the
// object loads, and copied once per trigger instance so that one placement's resize leaves
// the others' shapes and the object's data as they were.

#include "engine/script/natives/world/ObjectTriggerData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/script/natives/world/TriggerShapeDefinition.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/archives/ByteLayout.h"

namespace zyn::test {
namespace {

constexpr TriggerShapeDefinition kGate = {TriggerShapeData::kBox, 0, 7, 0.0f, {4.0f, 5.0f, 6.0f}, 0};

// An object whose one component definition is the shape: the definition first, its entry after.
struct ShapedObject {
  explicit ShapedObject(const TriggerShapeDefinition& shape) : placed(Layout(shape)) {
    object.componentEntries = placed.As<ComponentDefinitionEntry>(kEntryAt);
    object.componentEntryCount = 1;
  }
  static constexpr uint32_t kEntryAt = sizeof(TriggerShapeDefinition);
  static packer::ByteLayout Layout(const TriggerShapeDefinition& shape) {
    packer::ByteLayout out;
    out.Put<TriggerShapeDefinition>(out.Append(sizeof shape), shape);
    const uint32_t entry = out.Append(sizeof(ComponentDefinitionEntry));
    out.Put<uint32_t>(entry, ComponentKey(kTriggerShapeDefinitionName));
    out.Point(entry + offsetof(ComponentDefinitionEntry, data), 0);
    return out;
  }
  const TriggerShapeDefinition* Definition() const { return placed.As<TriggerShapeDefinition>(0); }
  ::test::PlacedLayout placed;
  ObjectData object;
};

TEST(ObjectTriggerDataTest, EachTriggerInstanceGetsItsOwnCopyOfItsObjectsShape) {
  ::test::InstanceWorld world;
  ShapedObject gate(kGate);
  ObjectData plain;
  Instance& first = world.Add(1);
  Instance& second = world.Add(2);
  Instance& crate = world.Add(3);
  Instance& bare = world.Add(4);
  first.objectData = second.objectData = &gate.object;
  crate.objectData = &plain;
  ObjectTriggerData data;

  TriggerShapeData* mine = data.Find(first);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->shape, TriggerShapeData::kBox);
  EXPECT_EQ(mine->triggerWord, 7);
  EXPECT_EQ(mine->extents.z, 6.0f);
  EXPECT_EQ(data.Find(first), mine) << "asked again: the same copy";
  mine->extents.x = 9.0f;  // as a native resizing this placement's box
  TriggerShapeData* theirs = data.Find(second);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(theirs->extents.x, 4.0f);
  EXPECT_EQ(gate.Definition()->extents[0], 4.0f) << "the object's data is shared and stays as loaded";
  EXPECT_EQ(data.Find(crate), nullptr) << "an object without a shape";
  EXPECT_EQ(data.Find(bare), nullptr) << "no object data";
  EXPECT_EQ(data.CopyCount(), 2u);

  // The first gate's slot taken by a later instance: it starts from the object's shape, and
  // the gone instance's copy is dropped.
  first.handle.uniqueId += 1;
  TriggerShapeData* later = data.Find(first);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->extents.x, 4.0f);
  EXPECT_EQ(data.CopyCount(), 2u);
  first.handle.uniqueId -= 1;  // the world removes the instance it made
}

struct ShapeCase {
  const char* name;
  TriggerShapeDefinition shape;
  uint32_t sectionBytes;  // of the object's section, from the definition's start
  bool fits;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

const ShapeCase kShapes[] = {
    {"box", kGate, sizeof(TriggerShapeDefinition), true},
    {"sphere", {TriggerShapeData::kSphere, 0, 0, 2.5f, {0, 0, 0}, 0}, sizeof(TriggerShapeDefinition), true},
    {"no shape", {0, 0, 0, 1.0f, {1, 1, 1}, 0}, sizeof(TriggerShapeDefinition), false},
    {"unknown shape", {3, 0, 0, 1.0f, {1, 1, 1}, 0}, sizeof(TriggerShapeDefinition), false},
    {"negative extent", {TriggerShapeData::kBox, 0, 0, 0, {1, -1, 1}, 0}, sizeof(TriggerShapeDefinition), false},
    {"radius not a number", {TriggerShapeData::kSphere, 0, 0, kNaN, {0, 0, 0}, 0}, sizeof(TriggerShapeDefinition), false},
    {"cut short", kGate, sizeof(TriggerShapeDefinition) - 4, false},
};

class TriggerShapeFitsTest : public ::testing::TestWithParam<ShapeCase> {
 protected:
  TriggerShapeFitsTest() { InstallTriggerShapeDefinitionHooks(); }
  ~TriggerShapeFitsTest() override { UnregisterComponentDefinitionHooks(ComponentKey(kTriggerShapeDefinitionName)); }
};

TEST_P(TriggerShapeFitsTest, TheLoadCheckTakesOnlyAKnownShapeOfSoundSizesInsideTheSection) {
  ShapedObject object(GetParam().shape);
  const ComponentDefinitionHooks* hooks = FindComponentDefinitionHooks(ComponentKey(kTriggerShapeDefinitionName));
  ASSERT_NE(hooks, nullptr);
  const char* why = nullptr;
  EXPECT_EQ(hooks->fits(object.Definition(), object.placed.data(), GetParam().sectionBytes, &why), GetParam().fits);
  EXPECT_EQ(why == nullptr, GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerShapeFitsTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zyn::test
