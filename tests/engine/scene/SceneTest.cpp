// The scene object: its registry under keys, its frame-arena allocator with the bound check
// that keeps a view inside its arena, the id map and the index checks.

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneRegistry.h"

namespace {

using zyn::Scene;
using zyn::SceneKey;
using zyn::SceneRegistry;

TEST(SceneRegistryTest, EqualKeysLeaveTheSecondRegisteredAndTheFirstUnregistersNothing) {
  zyn::SceneFactory* factory = zyn::CreateSceneFactory();
  EXPECT_EQ(factory, zyn::CreateSceneFactory()) << "one factory for the process";
  // The registry belongs to the whole process, so the counts are compared with what was there
  // before.
  const size_t before = SceneRegistry::KeyedCount();
  Scene* first = factory->Create(nullptr, {nullptr, 1});
  // The equal key replaces the first entry instead of adding one, so the count rises by one for
  // two scenes.
  Scene* second = factory->Create(nullptr, {nullptr, 1});
  EXPECT_EQ(SceneRegistry::KeyedCount(), before + 1);
  EXPECT_EQ(SceneRegistry::Find({nullptr, 1}), second);
  // Releasing must check that the entry is really this scene's; removing by key alone would take
  // the second scene out of the registry.
  first->Release();
  EXPECT_EQ(SceneRegistry::Find({nullptr, 1}), second) << "the replaced scene is found nowhere";
  second->Release();
  EXPECT_EQ(SceneRegistry::Find({nullptr, 1}), nullptr);
  EXPECT_EQ(SceneRegistry::KeyedCount(), before);
}

TEST(SceneRegistryTest, NamedUnnamedAndUnkeyedScenesAreKeptApart) {
  zyn::SceneFactory* factory = zyn::CreateSceneFactory();
  const char harbourName[] = "harbour";
  const char otherHarbour[] = "harbour";  // equal text, another pointer
  Scene* named = factory->Create(nullptr, {harbourName, 7});
  Scene* numbered = factory->Create(nullptr, {nullptr, 7});
  Scene* loose = factory->Create(nullptr, SceneKey::None());
  EXPECT_EQ(SceneRegistry::Find({otherHarbour, 99}), named) << "names compare as text, the id aside";
  EXPECT_EQ(SceneRegistry::Find({nullptr, 7}), numbered);
  // A name that is not registered does not fall back to the id, although 7 belongs to two scenes
  // here.
  EXPECT_EQ(SceneRegistry::Find({"quay", 7}), nullptr);
  EXPECT_EQ(SceneRegistry::Find(SceneKey::None()), nullptr) << "no key equals nothing";
  EXPECT_TRUE(SceneRegistry::IsUnkeyed(loose));
  EXPECT_FALSE(SceneRegistry::IsUnkeyed(named));
  loose->Release();
  EXPECT_FALSE(SceneRegistry::IsUnkeyed(loose));
  EXPECT_EQ(SceneRegistry::Find({nullptr, 7}), numbered);
  named->Release();
  numbered->Release();
}

// Unnamed keys sort by id and come before named ones, whose ids do not count. Names compare byte
// by byte, with a prefix first. Byte 0xe0 is 224 and sorts after "a", 97; read as a signed char it
// would be negative and sort before it.
TEST(SceneKeyTest, TheRegistryOrder) {
  struct Case {
    SceneKey a, b;
    bool less;
  } cases[] = {
      {{nullptr, 1}, {nullptr, 2}, true},   {{nullptr, 2}, {nullptr, 1}, false}, {{nullptr, 9}, {"a", 0}, true},
      {{"a", 0}, {nullptr, 9}, false},      {{"abc", 0}, {"abd", 0}, true},      {{"ab", 0}, {"abc", 0}, true},
      {{"\xe0", 0}, {"a", 0}, false},  // unsigned bytes
  };
  for (const Case& c : cases) EXPECT_EQ(SceneKey::Less(c.a, c.b), c.less) << (c.a.name ? c.a.name : "-") << c.a.id;
}

TEST(SceneTest, TheArenaAllocatorRoundsToFourAndRefusesToRunPastTheFrameArena) {
  Scene scene(nullptr);
  zyn::CullingArray first;
  // The count of 5 is rounded up to 8, so the array takes 8 x 12 = 96 bytes from the arena's
  // start.
  scene.ArenaAllocator().Alloc(&first, 12, 5, 0);
  EXPECT_EQ(first.capacity, 8u);
  EXPECT_EQ(first.data, scene.FrameArena().begin);
  EXPECT_EQ(scene.FrameArena().current - scene.FrameArena().begin, 96) << "8 x 12 bytes";
  zyn::CullingArray big;
  // With 96 bytes taken, a request for the whole arena cannot fit. A death test runs its statement
  // in a child process, so big and the arena are unchanged here.
  EXPECT_DEATH(scene.ArenaAllocator().Alloc(&big, 16, Scene::kFrameArenaBytes / 16, 0), "zynScene exhausted");
  // The job arena is still empty, so it takes one element more than it holds to go past its end.
  EXPECT_DEATH(scene.JobAllocator().Alloc(&big, 16, Scene::kJobArenaBytes / 16 + 1, 0), "zynSceneJob exhausted");
  // Sets the pointer by hand to leave a remainder that is asked for exactly, showing that the
  // bound check allows the last byte.
  scene.FrameArena().current = scene.FrameArena().begin + 64;
  scene.ArenaAllocator().Alloc(&big, 16, (Scene::kFrameArenaBytes - 64) / 16, 0);
  EXPECT_EQ(scene.FrameArena().current, scene.FrameArena().begin + Scene::kFrameArenaBytes) << "filled to the end";
}

TEST(SceneTest, IdsAndIndexesItDoesNotHoldAnswerNull) {
  Scene scene(nullptr);
  int cell = 0, occluder = 0;
  // Registered out of order, 40 before 3, and the lookup of 4 falls between the two, so a search
  // that returned a neighbour would be caught.
  scene.RegisterId(40, &cell, Scene::IdKind::kCell);
  scene.RegisterId(3, &occluder, Scene::IdKind::kOccluder);
  EXPECT_EQ(scene.FindById(40), &cell);
  EXPECT_EQ(scene.FindById(3), &occluder);
  EXPECT_EQ(scene.FindById(4), nullptr);
  EXPECT_EQ(scene.FindById(0xFFFF), nullptr);
  scene.UnregisterId(40);
  // Unregistering an id that was not registered does nothing.
  scene.UnregisterId(41);
  EXPECT_EQ(scene.FindById(40), nullptr);
  // The count itself is the first index out of range.
  EXPECT_EQ(scene.GetCellGroup(scene.GetCellGroupCount()), nullptr);
  EXPECT_EQ(scene.GetCellGroup(0xFFFFFFFFu), nullptr);
}

TEST(SceneTest, FiltersAndTheLinksDirtyFlag) {
  Scene scene(nullptr);
  EXPECT_EQ(scene.GetLightMask(), 0xFFFFFFFFu);
  EXPECT_TRUE(scene.PassesDrawFilter(0x5)) << "mask 0 and value 0 pass everything";
  // A word passes when its bits under the mask equal the value: 0x5 & 0x4 is 4 and passes, 0x3 &
  // 0x4 is 0 and does not.
  scene.SetDrawFilterMask(0x4);
  scene.SetDrawFilterValue(0x4);
  EXPECT_TRUE(scene.PassesDrawFilter(0x5));
  EXPECT_FALSE(scene.PassesDrawFilter(0x3));
  scene.SetLightFilterMask(0x1);
  scene.SetLightFilterValue(0x0);
  EXPECT_FALSE(scene.PassesLightFilter(0x1));
  // The call returns whether the flag was set before, so a caller can tell if a rebuild was
  // already due.
  EXPECT_FALSE(scene.MarkLinksDirty());
  EXPECT_TRUE(scene.MarkLinksDirty());
  EXPECT_EQ(scene.FrameCounter(), 1u);
}

}  // namespace
