/*
 * Checks the 64-bit mask that hides mesh parts, first bit by bit on one mesh and then through the
 * calls that spread a change to related instances. Where a change goes depends on the object an
 * instance is made of: a leader, a holder and a composite each use a different member list, and
 * other instances change alone. The lists come from a fake installed in the InstanceMemberLists
 * slot. The spreading tests compare the masks of all five instances at once, so a change that
 * lands on the wrong one shows too.
 */
#include "game/ui/MeshPartMasks.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/uber/UberObjectFamilies.h"

namespace zyn::test {
namespace {

TEST(MeshPartMasksTest, BitsSetAndClearAcrossBothWordsAndTheDrawMasksReachThem) {
  MeshComponentTable().Construct("MeshComponentArray");
  Instance* banner = AllocateInstance();
  ASSERT_NE(banner, nullptr);
  banner->uniqueId = 9001;
  SetOwnMeshPartBit(*banner, 3, false);  // no mesh yet: nothing
  EXPECT_EQ(GetMeshPartMask(*banner), 0u);
  MeshComponent* mesh = MeshComponent::Create(*banner);
  ASSERT_NE(mesh, nullptr);

  struct Case {
    uint32_t bit;
    bool clear;
    uint64_t mask;
  };
  // The cases build on each other: each expected mask starts from what the case before left, so
  // their order matters. Bit 40 lies in the high 32-bit word. Bit 64 must leave the mask as it was
  // rather than wrap round to bit 0.
  const Case cases[] = {{3, false, 0x8},           {40, false, 0x8 | (uint64_t{1} << 40)},
                        {63, false, 0x8 | (uint64_t{1} << 40) | (uint64_t{1} << 63)},
                        {64, false, 0x8 | (uint64_t{1} << 40) | (uint64_t{1} << 63)},  // out of range
                        {40, true, 0x8 | (uint64_t{1} << 63)},  {3, true, uint64_t{1} << 63}};
  for (const Case& c : cases) {
    // The bits are changed through the menu's draw-mask interface and read back from the mesh,
    // which shows that both work on the same mask. The last argument is true to clear, not to set.
    GetMenuInstanceDrawMasks().SetBit(*banner, c.bit, c.clear);
    EXPECT_EQ(GetMeshPartMask(*banner), c.mask) << c.bit << (c.clear ? " cleared" : " set");
  }
  EXPECT_TRUE(mesh->IsGroupHidden(64)) << "bit 63 hides group 64";
  // Bit 63 is still set at this point. The call overwrites both words instead of adding to them:
  // the low one becomes all ones and the high one zero.
  SetMeshPartMaskLow(*banner);
  EXPECT_EQ(mesh->hiddenGroupsLowA, 0xFFFFFFFFu);
  EXPECT_EQ(mesh->hiddenGroupsHigh, 0u);
  ClearMeshPartMask(*banner);
  EXPECT_EQ(GetMeshPartMask(*banner), 0u);
  MeshComponentTable().Remove(mesh);
  FreeInstanceSlot(HandleOf(banner).slotIndex);
}

// Members listed by hand: list 0 and 1 of each instance, and a composite's handle list.
class ListedMembers final : public InstanceMemberLists {
 public:
  // Returns the number of members written, never more than capacity. A pair of instance and list
  // that the test didn't fill gives 0.
  uint32_t MemberList(Instance& instance, uint32_t list, Instance** out, uint32_t capacity) override {
    const auto found = lists.find({&instance, list});
    if (found == lists.end()) return 0;
    uint32_t n = 0;
    for (Instance* member : found->second)
      if (n < capacity) out[n++] = member;
    return n;
  }
  // False means the instance has no handle list at all, while true with a count of 0 means an
  // empty one. The count is zeroed first, so it is defined in both cases.
  bool CompositeMembers(Instance& instance, Instance** out, uint32_t capacity, uint32_t* count) override {
    *count = 0;
    if (&instance != composite) return false;
    for (Instance* member : sections)
      if (*count < capacity) out[(*count)++] = member;
    return true;
  }
  // Keyed by instance and list number, so a test can also fill a list that must not be followed.
  std::map<std::pair<Instance*, uint32_t>, std::vector<Instance*>> lists;
  Instance* composite = nullptr;
  std::vector<Instance*> sections;
};

class MeshMaskTargetsTest : public ::testing::Test {
 protected:
  MeshMaskTargetsTest() {
    MeshComponentTable().Construct("MeshComponentArray");
    for (uint32_t i = 0; i < kCount; ++i) {
      instances_[i] = AllocateInstance();
      instances_[i]->uniqueId = 9100 + i;
      MeshComponent::Create(*instances_[i]);
    }
  }
  ~MeshMaskTargetsTest() override {
    for (Instance* instance : instances_) {
      // The record pointer is cleared before anything is removed, because it may point to an
      // ObjectFamilyTag local to the test body, which is gone by the time this destructor runs.
      instance->objectRecord = nullptr;
      MeshComponentTable().Remove(MeshComponent::Of(instance));
      FreeInstanceSlot(HandleOf(instance).slotIndex);
    }
  }
  // The caller owns the tag and the instance only points to it, so the tag has to live as long as
  // the instance is used with it.
  void MakeOf(Instance& instance, uint16_t object, ObjectFamilyTag& tag) {
    tag = ObjectFamilyTag{0, object, ObjectFamilyTag::kTag};
    instance.objectRecord = &tag;
  }
  std::vector<uint64_t> Masks() const {
    std::vector<uint64_t> masks;
    for (const Instance* instance : instances_) masks.push_back(GetMeshPartMask(*instance));
    return masks;
  }
  static constexpr uint32_t kCount = 5;
  Instance* instances_[kCount] = {};
  ListedMembers members_;
  // Declared after members_, so the service scope ends before the lists it refers to are
  // destroyed.
  ScopedService<InstanceMemberLists> useMembers_{InstanceMemberListsSlot(), members_};
};

TEST_F(MeshMaskTargetsTest, LeadersHoldersAndCompositesChangeTheirMembers) {
  Instance& leader = *instances_[0];
  Instance& holder = *instances_[1];
  ObjectFamilyTag leaderTag, holderTag;
  MakeOf(leader, kMaskGroupLeaderObject, leaderTag);
  MakeOf(holder, kMaskGroupHolderObject, holderTag);
  members_.lists[{&leader, 0}] = {instances_[2]};
  members_.lists[{&leader, 1}] = {instances_[3]};  // not the leader's list
  // Instance 3 is in list 1 of both the leader and the holder. It must stay at 0 when the leader
  // changes and be set only when the holder does.
  members_.lists[{&holder, 1}] = {instances_[3], instances_[4]};
  constexpr uint64_t kLow = 0xFFFFFFFFull;

  SetMeshMaskAll(leader);
  EXPECT_EQ(Masks(), (std::vector<uint64_t>{kLow, 0, kLow, 0, 0})) << "the leader and its first list";
  SetMeshMaskAll(holder);
  EXPECT_EQ(Masks(), (std::vector<uint64_t>{kLow, 0, kLow, kLow, kLow})) << "the holder's second list, not the holder";
  ClearMeshMaskAll(holder);
  ClearMeshMaskAll(leader);
  EXPECT_EQ(Masks(), (std::vector<uint64_t>(kCount, 0)));
  // Instance 2 is a member of the leader's list but has no object record of its own, so the change
  // doesn't travel up to the leader.
  SetMeshMaskAll(*instances_[2]);
  EXPECT_EQ(Masks(), (std::vector<uint64_t>{0, 0, kLow, 0, 0})) << "any other instance alone";
  ClearMeshMaskAll(*instances_[2]);

  // A part bit reaches the lists and the instance itself.
  SetMeshPartBit(holder, 1, false);
  // Bit 1 gives the mask value 2. Unlike SetMeshMaskAll, which skips the holder, the single-bit
  // call marks instance 1 as well as its members 3 and 4.
  EXPECT_EQ(Masks(), (std::vector<uint64_t>{0, 2, 0, 2, 2}));
  SetMeshPartBit(holder, 1, true);

  // A composite (object 2 answering the composite query) changes its handle list instead of itself.
  Instance& composite = *instances_[0];
  ObjectFamilyTag compositeTag;
  MakeOf(composite, kMaskCompositeObject, compositeTag);
  // Answers 1 to the composite query and 0 to others. The object id alone doesn't make a
  // composite, so the handler is needed for the handle list to be used.
  CreateObjectComponent(composite)->handlers.query = [](Instance*, uint32_t id) -> uintptr_t {
    return id == kQueryIsUberComposite ? 1 : 0;
  };
  members_.composite = &composite;
  members_.sections = {instances_[2], instances_[4]};
  SetMeshPartBit(composite, 0, false);
  // Bit 0 gives the value 1 on sections 2 and 4. Instance 3 is still in list 1 of this same
  // instance and stays at 0, so that list isn't followed for a composite.
  EXPECT_EQ(Masks(), (std::vector<uint64_t>{0, 0, 1, 0, 1}));
  members_.composite = nullptr;  // no handle list: the composite itself
  SetMeshPartBit(composite, 5, false);
  EXPECT_EQ(GetMeshPartMask(composite), uint64_t{1} << 5);
  // The fixture's destructor removes mesh components only, so the object component made in this
  // test is removed here, before the instance slot is freed.
  ObjectComponentTable().Remove(GetObjectComponent(&composite));
}

}  // namespace
}  // namespace zyn::test
