/*
 * Checks the parent, first-child and next-sibling links that attaching and detaching instances
 * builds, together with the messages the parent receives. Instances made through AddLinked carry
 * RecordLinkMessage as their handler, so link and unlink events land in one global vector in the
 * order they were sent. The tests change the links, then compare the walked child list and that
 * vector with the expected state. Because the vector outlives a test, the fixture clears it before
 * and after each one.
 */
#include "engine/instance/hierarchy/HierarchyComponent.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// The child is kept as the untyped address the handler received, and the defaulted equality
// compares addresses, so an expected entry written with &a matches only an event that carried that
// very instance.
struct LinkMessage {
  Instance* to;
  uint32_t id;
  const void* child;
  bool operator==(const LinkMessage&) const = default;
};
// Kept at namespace scope because the handler is a plain function whose arguments give it no way
// back to the fixture.
std::vector<LinkMessage> g_linkMessages;

void RecordLinkMessage(Instance* instance, uint32_t id, const void* data) {
  g_linkMessages.push_back({instance, id, data});
}

class HierarchyComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    // The table is reached through a global accessor rather than owned by the fixture, so it is
    // constructed again around each test. This runs after world_ is constructed, and the same call
    // in TearDown runs before world_ is destroyed.
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    g_linkMessages.clear();
  }
  void TearDown() override {
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    g_linkMessages.clear();
  }

  Instance& AddLinked(uint32_t uniqueId) {
    Instance& instance = world_.Add(uniqueId, &RecordLinkMessage);
    HierarchyComponent::Create(instance);
    return instance;
  }
  // Dereferences what Of returns, so the instance must already have a hierarchy component, as
  // those from AddLinked do.
  static HierarchyComponent& Links(Instance& instance) { return *HierarchyComponent::Of(&instance); }
  // Follows firstChild and then nextSibling until null, so the result has the list's own order,
  // which is newest attachment first.
  static std::vector<Instance*> Children(Instance& parent) {
    std::vector<Instance*> children;
    for (Instance* child = Links(parent).firstChild; child != nullptr; child = Links(*child).nextSibling) {
      children.push_back(child);
    }
    return children;
  }

  ::test::InstanceWorld world_;
};

TEST_F(HierarchyComponentTest, AttachLinksAtTheHeadAndTellsTheParentOnlyWithAnOwnSegment) {
  Instance& parent = AddLinked(1);
  Instance& a = AddLinked(2);
  Instance& b = AddLinked(3);
  // The second and third arguments name the place on the parent and the last two the child's own
  // segment. Own segment 0 is a real segment, so this attachment sends a link event.
  Links(a).AttachTo(&parent, kSegmentModel, 4, kSegmentBone, 0);
  Links(b).AttachTo(&parent, kSegmentBone, 2, kSegmentBone, kNoSegment);
  EXPECT_EQ(Children(parent), (std::vector<Instance*>{&b, &a}));
  EXPECT_EQ(Links(a).parent, &parent);
  EXPECT_EQ(Links(a).parentSegmentKind, kSegmentModel);
  EXPECT_EQ(Links(a).parentSegment, 4);
  // Two attachments leave one message: b passed kNoSegment as its own segment, so its link is made
  // without telling the parent.
  EXPECT_EQ(g_linkMessages, (std::vector<LinkMessage>{{&parent, kControlLinkEvent, &a}}));
}

TEST_F(HierarchyComponentTest, RefusedParentsLeaveTheChildAlone) {
  Instance& child = AddLinked(1);
  Instance& grandChild = AddLinked(2);
  Instance& bare = world_.Add(3);  // no hierarchy component
  Instance stranger;               // not a live instance
  Links(grandChild).AttachTo(&child, kSegmentBone, 0, kSegmentBone, 0);
  // Attaching grandChild named an own segment and so sent an event; dropping it lets the empty
  // check below cover the refused attachments alone.
  g_linkMessages.clear();
  // In order: no parent, the child itself, a parent without the component, one that is not live,
  // and the child's own child, which would close a loop in the hierarchy.
  Instance* const refused[] = {nullptr, &child, &bare, &stranger, &grandChild};
  for (Instance* parent : refused) {
    Links(child).AttachTo(parent, kSegmentBone, 0, kSegmentBone, 0);
    EXPECT_EQ(Links(child).parent, nullptr);
  }
  EXPECT_TRUE(g_linkMessages.empty());
  EXPECT_EQ(Children(child), (std::vector<Instance*>{&grandChild}));
}

TEST_F(HierarchyComponentTest, ReattachingMovesTheChildIntoOneListOnly) {
  Instance& first = AddLinked(1);
  Instance& second = AddLinked(2);
  Instance& child = AddLinked(3);
  Links(child).AttachTo(&first, kSegmentBone, 0, kSegmentBone, 0);
  Links(child).AttachTo(&second, kSegmentBone, 0, kSegmentBone, 0);
  // Attaching again to the current parent must not list the child twice, yet it has to take over
  // the new segment, 1 instead of 0.
  Links(child).AttachTo(&second, kSegmentBone, 1, kSegmentBone, 0);
  EXPECT_TRUE(Children(first).empty());
  EXPECT_EQ(Children(second), (std::vector<Instance*>{&child}));
  EXPECT_EQ(Links(child).parentSegment, 1);
  // Entry 0 is the link to first. Moving to second unlinks from first, which gives entry 1.
  EXPECT_EQ(g_linkMessages[1], (LinkMessage{&first, kControlUnlinkEvent, &child}));
}

TEST_F(HierarchyComponentTest, DetachKeepsTheRestOfTheListInOrder) {
  struct Case {
    int detached;
    std::vector<int> left;
  };
  // Each child goes in at the head, so attaching 0, 1, 2 gives the list 2, 1, 0. Detaching index 1
  // therefore leaves 2, 0.
  const Case cases[] = {{2, {1, 0}}, {1, {2, 0}}, {0, {2, 1}}};  // head, middle, tail
  // A case uses four ids, one parent and three children: 1 to 4, then 5 to 8, then 9 to 12.
  // Instances of earlier cases stay alive, so ids must not repeat.
  uint32_t nextId = 1;
  for (const Case& c : cases) {
    Instance& parent = AddLinked(nextId++);
    Instance* children[3] = {&AddLinked(nextId), &AddLinked(nextId + 1), &AddLinked(nextId + 2)};
    nextId += 3;
    for (Instance* child : children) Links(*child).AttachTo(&parent, kSegmentBone, 0, kSegmentBone, 0);
    g_linkMessages.clear();
    Links(*children[c.detached]).Detach();
    std::vector<Instance*> expected;
    for (int index : c.left) expected.push_back(children[index]);
    EXPECT_EQ(Children(parent), expected) << c.detached;
    EXPECT_EQ(Links(*children[c.detached]).nextSibling, nullptr);
    EXPECT_EQ(Links(*children[c.detached]).ownSegment, kNoSegment);
    EXPECT_EQ(g_linkMessages, (std::vector<LinkMessage>{{&parent, kControlUnlinkEvent, children[c.detached]}}));
  }
}

TEST_F(HierarchyComponentTest, DetachChildrenTellsTheParentTwicePerChild) {
  Instance& parent = AddLinked(1);
  Instance& a = AddLinked(2);
  Instance& b = AddLinked(3);
  Links(a).AttachTo(&parent, kSegmentBone, 0, kSegmentBone, kNoSegment);
  Links(b).AttachTo(&parent, kSegmentBone, 0, kSegmentBone, kNoSegment);
  Links(parent).DetachChildren();
  // The attachments used kNoSegment and logged nothing, so all four entries come from
  // DetachChildren: two children with two unlink events each. Unlinking reports even children
  // whose linking was silent.
  EXPECT_EQ(g_linkMessages.size(), 4u);
  for (const LinkMessage& message : g_linkMessages) EXPECT_EQ(message.id, kControlUnlinkEvent);
  EXPECT_EQ(Links(parent).firstChild, nullptr);
  EXPECT_EQ(Links(a).parent, nullptr);
  EXPECT_EQ(Links(b).parent, nullptr);
}

TEST_F(HierarchyComponentTest, HeldObjectDetachForgetsOnlyParentAndSegments) {
  Instance& parent = AddLinked(1);
  Instance& a = AddLinked(2);
  Instance& b = AddLinked(3);
  Links(a).AttachTo(&parent, kSegmentBone, 0, kSegmentBone, 0);
  Links(b).AttachTo(&parent, kSegmentBone, 0, kSegmentBone, 0);
  g_linkMessages.clear();
  // With this bit set on the child's object component, Detach takes a shorter path: it clears the
  // parent and the segments but leaves the sibling link and sends no message.
  GetObjectComponent(&b)->stateFlags |= HierarchyComponent::kObjectStateKeepsSiblingLink;
  Links(b).Detach();
  EXPECT_EQ(Links(b).parent, nullptr);
  EXPECT_EQ(Links(b).ownSegment, kNoSegment);
  // b was attached last and heads the list, so its next sibling is a. An ordinary Detach would
  // have set this to null.
  EXPECT_EQ(Links(b).nextSibling, &a);
  EXPECT_TRUE(g_linkMessages.empty());
}

TEST_F(HierarchyComponentTest, SharesHierarchyRootClimbsBothSides) {
  Instance& root = AddLinked(1);
  Instance& arm = AddLinked(2);
  Instance& hand = AddLinked(3);
  Instance& other = AddLinked(4);
  Links(arm).AttachTo(&root, kSegmentBone, 0, kSegmentBone, 0);
  Links(hand).AttachTo(&arm, kSegmentBone, 0, kSegmentBone, 0);
  // The chain is hand, arm, root. An instance compared with itself does not count as sharing,
  // while an instance and its own ancestor do, whichever is passed first.
  EXPECT_FALSE(SharesHierarchyRoot(&hand, &hand));
  EXPECT_TRUE(SharesHierarchyRoot(&hand, &root));
  EXPECT_TRUE(SharesHierarchyRoot(&arm, &hand));
  EXPECT_FALSE(SharesHierarchyRoot(&hand, &other));
}

}  // namespace
}  // namespace zyn
