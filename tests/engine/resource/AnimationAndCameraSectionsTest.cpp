// Animation sections in the animation table, and camera resources dropped by the camera
// system when their design data is released.
#include "engine/anim/AnimationSection.h"

#include <cstring>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/graph/clips/AnimClipDecodeTable.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/CameraSystem.h"
#include "engine/resource/AnimationTable.h"
#include "engine/resource/DTPDataSection.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/CameraDataWriter.h"
#include "tools/packer/CameraShakeWriter.h"
#include "tools/packer/anim/AnimClipWriter.h"

namespace zyn::test {
namespace {

class AnimationAndCameraTest : public ResolveTest {
 protected:
  // Section type 7 is served by a real DTPDataSection, which the camera test needs: its sections
  // of that type carry the sub-types 41 and 42 for which the camera handlers are installed.
  AnimationAndCameraTest() {
    InstallAnimationSections();
    InstallCameraResourceTypes();
    SetResolveSection(7, &realDesignData);
  }
  // The handler tables outlive the test, so the animation section (type 2) and the two camera
  // resource types are taken out again before the next one.
  ~AnimationAndCameraTest() override {
    SetResolveSection(2, nullptr);
    SetResourceTypeHandler(41, nullptr, 0);
    SetResourceTypeHandler(42, nullptr, 0);
  }
  static packer::SectionFileSection Section(uint8_t type, uint32_t id, uint8_t subType, std::vector<uint8_t> data) {
    packer::SectionFileSection section;
    section.type = type;
    section.id = id;
    section.subType = subType;
    section.data = std::move(data);
    return section;
  }
  // A two-frame clip whose first key is `first`, as an animation section with its relocations.
  static packer::SectionFileSection ClipSection(uint32_t id, float first) {
    packer::AnimClipWriter clip;
    clip.frameCount = 2;
    clip.animationId = static_cast<uint16_t>(id);
    clip.channels.push_back({0, 0x0010, {packer::ClipCurve::Full({first, 1.0f})}});
    packer::SectionFileSection section = Section(2, id, 0, clip.Write());
    // The relocations are found by reading the finished clip bytes, so the clip must be written
    // first.
    section.relocations.internalPointers = packer::AnimClipRelocations(section.data);
    return section;
  }
  DTPDataSection realDesignData;
};

TEST_F(AnimationAndCameraTest, AnimationsAreCountedInTheTable) {
  packer::SectionFileContents first;
  // Both files carry id 17 but start with different keys, 0.5 and 2.0, so the key read back tells
  // whose bytes were kept.
  first.sections = {ClipSection(17, 0.5f)};
  packer::SectionFileContents second;
  second.sections = {ClipSection(17, 2.0f)};
  Add("a", first);
  Add("b", second);
  ResolveObject* a = Load("a");
  ResolveObject* b = Load("b");
  // Load only starts the work; the table can be checked once Sync has finished it.
  files.Sync();
  EXPECT_EQ(GetAnimationUseCount(17), 2u);
  const auto* clip = static_cast<const AnimClip*>(GetAnimationData(17));
  ASSERT_NE(clip, nullptr);
  float key;
  // Copied out rather than read through a float pointer, so the key's place in the bytes needs no
  // alignment.
  memcpy(&key, clip->keys.Get() + kClipKeyLead, sizeof key);
  EXPECT_EQ(key, 0.5f);  // the second file's bytes were skipped
  const AnimClipDecodeTable* table = FindClipDecodeTable(*clip);
  ASSERT_NE(table, nullptr) << "a loaded clip keeps its decode table";
  EXPECT_EQ(table->channels[0].floatKeys, 1u);
  // The second field starts with a value that differs from the expected one, so each write shows:
  // 5 becomes 17, 5 becomes -1 for id 0, and 18 becomes -1 for the clip that is not loaded.
  AnimationListRecord rows[] = {{17, 5, 7, 9}, {0, 5, 0, 0}, {18, 18, 0, 0}};
  ResolveAnimationList(rows, 3);
  EXPECT_EQ(rows[0].resolved, 17);
  EXPECT_EQ(rows[0].eventOwner, 7u) << "only the resolved id changes";
  EXPECT_EQ(rows[1].resolved, -1) << "id 0 is none";
  EXPECT_EQ(rows[2].resolved, -1) << "not loaded";
  // This use makes three; the release after it brings the count back to the two held by the files.
  EXPECT_TRUE(GetResolveSection(2)->TryAddUse(17));
  ReleaseAnimation(17);
  ResolveRelease(&a);
  EXPECT_EQ(FindAnimation(17), 17);
  EXPECT_NE(FindClipDecodeTable(*clip), nullptr) << "kept while a use is left";
  ResolveRelease(&b);
  EXPECT_EQ(FindAnimation(17), -1);
  // Adding a use never brings an entry into being, so it fails once the last use is gone.
  EXPECT_FALSE(TryAddAnimationUse(17));
  // The lowest bit tells whether the block is new: 5 * 2 + 1 = 11 at first, 5 * 2 = 10 when the id
  // already has one. Each call adds a use, hence the two releases below.
  EXPECT_EQ(AllocateAnimation(5, 8), 11u);  // new: id * 2 + 1
  EXPECT_EQ(AllocateAnimation(5, 8), 10u);  // again: id * 2
  ReleaseAnimation(5);
  ReleaseAnimation(5);
}

TEST_F(AnimationAndCameraTest, AOneFrameClipLoadsWithoutADecodeTable) {
  // One-frame clips carry no type records: they are read in place, never laid out.
  packer::AnimClipWriter writer;
  // The frame count is left at the writer's default, where ClipSection sets 2.
  writer.animationId = 23;
  writer.channels.push_back({0, 0x0018, {packer::ClipCurve::Constant(5.0f), packer::ClipCurve::Constant(6.0f)}});
  packer::SectionFileContents file;
  file.sections = {Section(2, 23, 0, writer.Write())};
  file.sections[0].relocations.internalPointers = packer::AnimClipRelocations(file.sections[0].data);
  Add("a", file);
  ResolveObject* a = Load("a");
  files.Sync();
  EXPECT_EQ(FindAnimation(23), 23);
  const auto* clip = static_cast<const AnimClip*>(GetAnimationData(23));
  ASSERT_NE(clip, nullptr);
  // A null table is no failure here: the id resolves and the data is present, so code that asks
  // for the table must be ready for null.
  EXPECT_EQ(FindClipDecodeTable(*clip), nullptr);
  ResolveRelease(&a);
  EXPECT_EQ(FindAnimation(23), -1);
}

TEST_F(AnimationAndCameraTest, ABrokenClipIsRefusedAndStaysUnresolvedUntilReleased) {
  packer::SectionFileContents file;
  // Two ways to be broken: 21 is a complete clip whose frame duration is zeroed below, 22 is 100
  // pattern bytes that were never written as a clip.
  file.sections = {ClipSection(21, 0.5f), Section(2, 22, 0, TestBytes(100, 1))};
  file.sections[0].data[0x34] = 0;   // frame duration 0
  file.sections[0].data[0x35] = 0;
  Add("a", file);
  ResolveObject* a = Load("a");
  files.Sync();
  // A refused clip still counts its file's use, so that the later release balances, but it can
  // neither be found nor gain further uses.
  for (uint32_t id : {21u, 22u}) {
    EXPECT_EQ(GetAnimationUseCount(id), 1u) << id;
    EXPECT_EQ(FindAnimation(id), -1) << id;
    EXPECT_EQ(GetAnimationData(id), nullptr) << id;
    EXPECT_FALSE(TryAddAnimationUse(id)) << id;
  }
  ResolveRelease(&a);
  EXPECT_EQ(GetAnimationUseCount(21), 0u);
  // 43 is 21 * 2 + 1, the answer for a new block; 42 would mean that the refused one was still
  // there.
  EXPECT_EQ(AllocateAnimation(21, 8), 43u) << "a fresh block once the refused one is gone";
  ReleaseAnimation(21);
}

TEST_F(AnimationAndCameraTest, ReleasedCameraResourcesLeaveEveryCamera) {
  packer::CameraDataSource dummy;
  dummy.kind = kCameraKindDummy;
  packer::CameraDataSource free;
  free.kind = kCameraKindFree;
  packer::CameraShakeSource shake;
  shake.positionZ = {1.0f, false};
  shake.positionSpring = {20.0f, 0.5f, 1.0f, 0.05f, 0.0f};
  shake.hold = 1.0f;
  packer::SectionFileContents file;
  // The sub-type picks the handler: 41 for the two cameras, 42 for the shake.
  file.sections = {Section(7, 29, 41, packer::WriteCameraData(dummy)), Section(7, 30, 41, packer::WriteCameraData(free)),
                   Section(7, 31, 42, packer::WriteCameraShakeRecord(shake))};
  Add("a", file);
  ResolveObject* a = Load("a");
  files.Sync();
  ::test::InstanceWorld world;
  CameraComponentArray& cameras = CameraComponentArray::Get();
  // The array is shared by the whole process, so it is emptied before the test and again at its
  // end.
  cameras.Clear();
  // The camera starts on resource 29, gets 30 pushed on top and plays shake 31. One file holds all
  // three, so its release takes them away together while the camera component lives on.
  CameraComponent* camera = cameras.RegisterCameraData(world.Add(5).handle, FindCameraData(29));
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->PushLayer4CameraData(30, HandOverOptions()));
  const int32_t slot = camera->shakePlayer->StartById(31, 1.0f);
  // The slot is used as an index after the release, so a negative one must end the test here.
  ASSERT_GE(slot, 0);
  ResolveRelease(&a);
  EXPECT_EQ(camera->GetActiveLayer(), 0);          // the pushed free camera's layer was popped
  EXPECT_FALSE(camera->shakePlayer->IsSlotActive(slot));
  cameras.Clear();
}

}  // namespace
}  // namespace zyn::test
