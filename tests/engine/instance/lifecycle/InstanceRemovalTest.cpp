// Removal: the queue, the safe-point processing and the order of one removal's steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/InstanceHierarchyLinks.h"
#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Removal is driven here through recording services, and the tests compare the log they leave and
// the state that remains in the instance tables. The fixture installs the step logger for every
// test, while uber, net and hierarchy services are installed by the tests that need them, for the
// length of one scope. Queueing marks an instance and enters it in the pending set; the entry is
// acted on when the safe point is processed. The log is shared by all tests, so it is emptied
// before each one, and some tests empty it again halfway to look at a later phase alone.
std::vector<std::string> g_log;

// Log lines name an instance by its id, so id 7 gives "entries 7". The id must still be readable
// in the last step, since "object 7" is expected too.
std::string Name(const Instance& instance) { return std::to_string(instance.uniqueId); }

// The steps only log and release nothing. Whatever is gone after a removal in these tests, such as
// the slot, the id or the table components, was therefore taken away by the removal code itself.
class LoggingSteps final : public InstanceRemovalSteps {
 public:
  void ReleaseEntries(Instance& i) override { g_log.push_back("entries " + Name(i)); }
  void Announce(Instance& i) override { g_log.push_back("announce " + Name(i)); }
  void DropSavedRecords(Instance& i) override { g_log.push_back("drop saved " + Name(i)); }
  void Detach(Instance& i) override { g_log.push_back("detach " + Name(i)); }
  void MarkDead(Instance& i) override { g_log.push_back("dead " + Name(i)); }
  void DestroyComponents(Instance& i) override {
    // Probes the id map in the middle of a removal: " filed" is appended if the id can still be
    // looked up, so an expected line without that suffix proves the id was unfiled before this
    // step.
    g_log.push_back(std::string("components ") + Name(i) + (FindInstanceByIntroID(i.uniqueId) ? " filed" : ""));
  }
  void ReleaseObject(Instance& i) override { g_log.push_back("object " + Name(i)); }
};

// A family whose removal callback removes another (queued) instance, named by its handle.
InstanceHandle g_victim = {0, 0};
// The victim is held as a handle and not as a pointer because another callback may have removed it
// already, in which case the lookup gives null. The test against `self` keeps the victim's own
// callback from removing it a second time, and passing true forgets its pending entry as well.
void RemoveVictim(Instance* self, void*) {
  g_log.push_back("callback " + Name(*self));
  Instance* victim = GetInstance(g_victim);
  if (victim != nullptr && victim != self) RemoveInstance(*victim, RemovalKind::kGone, true);
}

class InstanceRemovalTest : public testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  // Runs before the fixture's members are destroyed, so the logging steps are still installed
  // while the leftover instances are removed.
  void TearDown() override { RemoveAllInstances(); }

  // The state flags are assigned, not merged, so an instance starts with exactly the bits the test
  // names. The returned reference points into a slot that a later instance may reuse.
  Instance& Add(uint32_t id, uint32_t stateFlags = 0) {
    Instance& instance = world_.Add(id);
    GetObjectComponent(&instance)->stateFlags = stateFlags;
    return instance;
  }
  // Stands for one safe point. By default it neither withdraws the permission to accept messages
  // while queued nor spares queued players.
  static void Process(bool clearPermissions = false, bool keepPlayers = false) {
    ProcessPendingInstanceRemovals(RemovalKind::kGone, clearPermissions, keepPlayers);
  }

  ::test::InstanceWorld world_;
  LoggingSteps steps_;
  // Declared after `steps_`, hence destroyed before it: the slot stops using the logger while the
  // logger still exists.
  ScopedService<InstanceRemovalSteps> useSteps_{InstanceRemovalStepsSlot(), steps_};
};

TEST_F(InstanceRemovalTest, OneRemovalRunsItsStepsInOrderAndFreesTheSlot) {
  Instance& crate = Add(7, ObjectComponent::kDead);
  CreateIntroComponent(crate);
  // The handle is copied out first, because the lookups below need it after the slot behind
  // `crate` has been freed.
  const InstanceHandle handle = crate.handle;
  RemoveInstance(crate, RemovalKind::kGone, false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"entries 7", "announce 7", "drop saved 7", "detach 7", "dead 7",
                                             "components 7", "object 7"}))
      << "the id is out of the map before the components go";
  EXPECT_EQ(GetInstance(handle), nullptr);
  EXPECT_EQ(FindIntroComponent(handle.slotIndex, handle.uniqueId), nullptr);
  // With one instance in the world, a count of zero shows that the removal took the component out
  // of its table, although the logged component step did nothing.
  EXPECT_EQ(IntroComponentTable().Count(), 0u);
  EXPECT_EQ(ObjectComponentTable().Count(), 0u);
}

// Takes the uber instances it is offered when `takes` (leaving them for the fixture to
// remove); logs each offer.
class OfferedUberObjects final : public UberObjects {
 public:
  Instance* BirthFromIntro(IntroRecord&, uint16_t, void*, bool, const NetBirthRecord*, const Vector3*,
                           const Euler*) override {
    return nullptr;
  }
  Instance* BirthObject(Instance*, const ObjectData*, uint16_t, const Vector3*, const Euler*, const void*, bool,
                        const NetBirthRecord*) override {
    return nullptr;
  }
  // Writes the kind and the forget flag into the line, so that a test can see both arguments
  // arrive unchanged. The return value decides what follows: true ends the removal here, false
  // lets the general steps run.
  bool Remove(Instance& instance, RemovalKind kind, bool forget) override {
    g_log.push_back("uber " + Name(instance) + (kind == RemovalKind::kWithUnit ? " with unit" : "") +
                    (forget ? " forget" : ""));
    return takes;
  }
  bool takes = true;
};

TEST_F(InstanceRemovalTest, UberInstancesGoToTheUberRemovalUnlessItLeavesThemToTheGeneralOne) {
  OfferedUberObjects uber;
  ScopedService<UberObjects> useUber(UberObjectsSlot(), uber);
  // The family number doubles as the instance id, which is why the log below names instances 2 and
  // 3.
  for (uint32_t family : {kUberCompositeFamily, kUberSectionFamily}) {
    Instance& section = Add(family);
    GetObjectComponent(&section)->familyId = family;
    RemoveInstance(section, RemovalKind::kWithUnit, true);
  }
  // Comparing the whole log also proves that no general step ran for an instance the uber side
  // took.
  EXPECT_EQ(g_log, (std::vector<std::string>{"uber 2 with unit forget", "uber 3 with unit forget"}));
  g_log.clear();
  uber.takes = false;
  Instance& plain = Add(9);
  GetObjectComponent(&plain)->familyId = kUberSectionFamily;
  RemoveInstance(plain, RemovalKind::kGone, false);
  // The offer comes first and the general steps after it, so a refused instance still goes through
  // to its last step. The missing suffixes show kGone and no forgetting.
  EXPECT_EQ(g_log.front(), "uber 9");
  EXPECT_EQ(g_log.back(), "object 9") << "the general removal ran";
  g_log.clear();
  Instance& other = Add(10);
  GetObjectComponent(&other)->familyId = 4;
  RemoveInstance(other, RemovalKind::kGone, false);
  EXPECT_EQ(g_log.front(), "entries 10") << "other families are never offered";
}

// Two separate reasons spare the saved record: the removal kind for instance 1, which has no flag
// set, and the kKeepsState flag for instance 2, which is removed as kGone.
TEST_F(InstanceRemovalTest, LeavingWithTheUnitOrKeepingStateKeepsTheSavedRecord) {
  RemoveInstance(Add(1), RemovalKind::kWithUnit, false);
  RemoveInstance(Add(2, ObjectComponent::kKeepsState), RemovalKind::kGone, false);
  for (const std::string& line : g_log) EXPECT_EQ(line.find("drop saved"), std::string::npos) << line;
}

TEST_F(InstanceRemovalTest, QueuedInstancesAreDyingUntilTheSafePoint) {
  Instance& crate = Add(1);
  QueueInstanceRemoval(crate);
  // Queueing is idempotent: the second call adds no entry, so the count stays at 1.
  QueueInstanceRemoval(crate);
  EXPECT_EQ(GetPendingRemovalCount(), 1u);
  EXPECT_TRUE(crate.IsDying());
  // A queued instance is hidden from the lookup by id at once, although its slot is freed only by
  // the safe point.
  EXPECT_EQ(FindInstanceByIntroID(1), nullptr);
  const InstanceHandle handle = crate.handle;
  Process();
  EXPECT_EQ(GetInstance(handle), nullptr);
  EXPECT_EQ(GetPendingRemovalCount(), 0u);
}

TEST_F(InstanceRemovalTest, KeptInstancesLiveOnAndAcceptingOnesStayQueued) {
  Instance& kept = Add(1, ObjectComponent::kKept);
  Instance& listening = Add(2);
  QueueInstanceRemoval(kept);
  QueueInstanceRemoval(listening);
  // Toggled after queueing, when the permission is off, so this turns it on. It keeps the instance
  // both queued and findable by id across the safe point.
  ToggleAcceptsMessages(listening);
  Process();
  EXPECT_EQ(kept.flags & Instance::kQueuedForRemoval, 0) << "back to live";
  EXPECT_EQ(FindInstanceByIntroID(1), &kept);
  EXPECT_NE(listening.flags & Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(FindInstanceByIntroID(2), &listening) << "still reachable";
  // The one entry left is the accepting instance; the kept one went back to live and its entry was
  // dropped.
  EXPECT_EQ(GetPendingRemovalCount(), 1u);
  // Clearing permissions withdraws what kept the instance waiting, so this second safe point
  // removes it.
  Process(true);  // clear permissions
  EXPECT_EQ(FindInstanceByIntroID(2), nullptr);
  EXPECT_EQ(GetPendingRemovalCount(), 0u);
}

TEST_F(InstanceRemovalTest, AnUnqueuedInstanceLivesOnAndLeavesThePendingSet) {
  Instance& crate = Add(1);
  QueueInstanceRemoval(crate);
  // True means that the instance was in the queued state. The pending count is read only after the
  // safe point, so the test leaves open which of the two calls drops the entry.
  EXPECT_TRUE(UnqueueInstance(crate));
  Process();
  EXPECT_EQ(FindInstanceByIntroID(1), &crate);
  EXPECT_EQ(GetPendingRemovalCount(), 0u);
}

TEST_F(InstanceRemovalTest, AQueuedInstanceRemovedDirectlyLeavesNoStaleEntry) {
  Instance& crate = Add(1);
  QueueInstanceRemoval(crate);
  // Without forgetting, the pending entry outlives the instance and now refers to a freed slot.
  RemoveInstance(crate, RemovalKind::kGone, false);  // not forgotten
  Instance& next = Add(2);                            // the same slot, live and not queued
  // Reuse of the slot is the premise of the test. Only if the stale entry and the new instance
  // share a slot can the safe point mistake one for the other, so a different address stops the
  // test here.
  ASSERT_EQ(&next, &crate);
  Process();
  EXPECT_EQ(FindInstanceByIntroID(2), &next) << "the slot's new instance is not removed";
  EXPECT_EQ(GetPendingRemovalCount(), 0u);
  // The second variant leaves the slot empty: the entry must be dropped even when there is no
  // instance behind it to look at.
  Instance& third = Add(3);
  QueueInstanceRemoval(third);
  RemoveInstance(third, RemovalKind::kGone, false);
  Process();
  EXPECT_EQ(GetPendingRemovalCount(), 0u) << "a freed slot's entry is dropped";
}

// Handles 7 and 8 resolve (7 is mastered here); players answer with `which` == 1, NPCs are
// invalid, and bodies are active.
class FakeNetObjects final : public InstanceNetObjects {
 public:
  NetInstance* Find(uint32_t handle) override {
    // Handle 7 maps to objects[0] and 8 to objects[1]. The cast address serves only as a distinct
    // non-null value; these tests never read through it.
    return handle == 7 || handle == 8 ? reinterpret_cast<NetInstance*>(&objects[handle - 7]) : nullptr;
  }
  bool IsMasterCopy(uint32_t handle) override { return handle == 7; }
  void LetGo(uint32_t handle, Instance&) override { g_log.push_back("let go " + std::to_string(handle)); }
  // The return value says whether a replicated player exists, and `active` carries its answer.
  // `active` is written even when the result is false, so a caller has to check the result first.
  bool FindPlayerNetActive(Instance&, uint32_t which, bool& active) override {
    active = which == 1;
    return replicatedPlayer;
  }
  // When `npc` is set, an NPC is reported but as invalid, which must count as not active rather
  // than pass the question on to the body.
  bool FindNpcNetActive(Instance&, bool& valid) override {
    valid = false;
    return npc;
  }
  bool IsBodyActive(Instance&) override { return true; }
  int objects[2] = {};
  bool replicatedPlayer = true;
  bool npc = false;
};

TEST_F(InstanceRemovalTest, TheReplicatedObjectIsLetGoAndMastersAreKnown) {
  FakeNetObjects net;
  ScopedService<InstanceNetObjects> use(InstanceNetObjectsSlot(), net);
  Instance& crate = Add(1);
  // Handle 0 means no net object, and such an instance counts as its own master. 7 is found and
  // mastered here, 8 is found but mastered elsewhere, and 9 no longer resolves and is neither.
  const struct {
    uint32_t handle;
    bool master;
    bool found;
  } cases[] = {{0, true, false}, {7, true, true}, {8, false, true}, {9, false, false}};
  for (const auto& c : cases) {
    crate.netHandle = c.handle;
    EXPECT_EQ(crate.IsNetMaster(), c.master) << c.handle;
    EXPECT_EQ(crate.GetNetObject() != nullptr, c.found) << c.handle;
  }
  // Handle 8 is not mastered here, so the expected last line shows that letting go does not depend
  // on being the master, and that it follows the general steps.
  crate.netHandle = 8;
  g_log.clear();
  RemoveInstance(crate, RemovalKind::kGone, false);
  EXPECT_EQ(g_log.back(), "let go 8");
}

TEST_F(InstanceRemovalTest, NetActivityComesFromThePlayerTheNpcOrTheBodyInThatOrder) {
  // Asked before the fake is installed, so the default service answers.
  EXPECT_FALSE(Add(2).IsNetActive(0)) << "the least net objects know no active body";
  FakeNetObjects net;
  ScopedService<InstanceNetObjects> use(InstanceNetObjectsSlot(), net);
  Instance& subject = Add(1);
  struct Case {
    const char* name;
    uint32_t handle;
    uint16_t flags;
    bool replicatedPlayer, npc;
    uint32_t which;
    bool active;
  };
  // Each row makes one source decide. Handle 9 fails to resolve, so the player's yes for property
  // 1 is not used. In the fourth row the player has no replica and the invalid NPC answers no,
  // although the body would say yes. Only the last row, with neither player flag nor NPC, reaches
  // the body.
  const Case cases[] = {
      {"handle gone", 9, Instance::kPlayerFlag, true, false, 1, false},
      {"player, property 1", 0, Instance::kPlayerFlag, true, false, 1, true},
      {"player, property 0", 7, Instance::kPlayerFlag, true, true, 0, false},
      {"player without replica, NPC", 0, Instance::kPlayerFlag, false, true, 1, false},
      {"NPC", 0, 0, true, true, 1, false},
      {"a body", 0, 0, true, false, 0, true},
  };
  for (const Case& c : cases) {
    subject.netHandle = c.handle;
    subject.flags = c.flags;
    net.replicatedPlayer = c.replicatedPlayer;
    net.npc = c.npc;
    EXPECT_EQ(subject.IsNetActive(c.which), c.active) << c.name;
  }
  // Puts the instance back to a plain one, so that the teardown does not remove it with a leftover
  // handle or player flag.
  subject.netHandle = 0;
  subject.flags = 0;
}

TEST_F(InstanceRemovalTest, KillClearsKeptAndMarksDead) {
  // A kept instance would go back to live at the safe point, so a "dead 1" line can appear only if
  // the kill cleared that flag and queued the instance.
  Instance& kept = Add(1, ObjectComponent::kKept);
  KillInstance(kept);
  Process();
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "dead 1"), g_log.end());
}

TEST_F(InstanceRemovalTest, PlayersGoLastOrStayWhenKept) {
  ObjectData playerObject;
  // This bit is all that sets the instance apart from the others, so it is what the walk
  // recognises a player by. The object data lives on the test's stack, and the last Process below
  // removes the instance before it goes out of scope.
  playerObject.flagWord = 0x8;
  Instance& player = Add(1);
  player.objectData = &playerObject;
  QueueInstanceRemoval(player);
  QueueInstanceRemoval(Add(2));
  QueueInstanceRemoval(Add(3));
  // Instances 2 and 3 go and the player's entry stays, which leaves a count of 1.
  Process(false, true);
  EXPECT_EQ(GetPendingRemovalCount(), 1u) << "the player stays queued";
  g_log.clear();
  QueueInstanceRemoval(Add(4));
  Process();
  std::vector<std::string> announced;
  for (const std::string& line : g_log)
    if (line.rfind("announce", 0) == 0) announced.push_back(line);
  // The player was queued long before instance 4 and still goes after it: the order comes from
  // being a player, not from the time of queueing.
  EXPECT_EQ(announced, (std::vector<std::string>{"announce 4", "announce 1"}));
}

TEST_F(InstanceRemovalTest, AWalkSurvivesARemovalThatRemovesAnotherQueuedInstance) {
  for (uint32_t id : {10u, 11u, 12u, 13u}) {
    Instance& instance = Add(id, ObjectComponent::kRunsOnRemove);
    // The handler goes together with the kRunsOnRemove flag set above.
    GetObjectComponent(&instance)->handlers.removal = &RemoveVictim;
    QueueInstanceRemoval(instance);
    if (id == 12) g_victim = instance.handle;  // whichever goes first removes it; the walk skips its slot
  }
  // If 10 goes first, its callback removes 12, whose own callback then does nothing further; 11
  // and 13 later find the handle dead. The walk must cope with 12's entry vanishing under it.
  Process();
  EXPECT_EQ(GetInstanceCount(), 0u);
  EXPECT_EQ(GetPendingRemovalCount(), 0u);
  int callbacks = 0;
  for (const std::string& line : g_log) callbacks += line.rfind("callback", 0) == 0;
  EXPECT_EQ(callbacks, 4) << "each removed exactly once";
}

TEST_F(InstanceRemovalTest, UnqueueAndAcceptsMessagesFollowTheParentWhenAttached) {
  Instance& parent = Add(1);
  Instance& child = Add(2);
  child.parent = &parent;
  // The parent pointer and the attached flag are set together, as the calls below go to the parent
  // when the instance is attached.
  child.flags |= Instance::kAttached;
  QueueInstanceRemoval(parent);
  QueueInstanceRemoval(child);
  EXPECT_EQ(GetPendingRemovalCount(), 1u) << "a child of a queued parent is not queued again";
  EXPECT_TRUE(UnqueueInstance(child)) << "its parent is queued";
  // Called on the child, but the permission bit lands on the parent, and asking or clearing
  // through the child reads and changes that same bit.
  ToggleAcceptsMessages(child);
  EXPECT_NE(parent.flags & Instance::kAcceptsMessagesWhileQueued, 0);
  EXPECT_TRUE(GetAcceptsMessages(child));
  ClearAcceptsMessages(child);
  EXPECT_FALSE(GetAcceptsMessages(parent));
  EXPECT_FALSE(UnqueueInstance(Add(3)));
}

// A hierarchy written out as child lists.
class FakeHierarchy final : public InstanceHierarchyLinks {
 public:
  // The lists are searched by address and the first match wins. An instance without an entry gives
  // null, which is how the walk finds the end of a branch.
  Instance* FirstChild(Instance& instance) override {
    for (auto& [parent, child] : firstChild)
      if (parent == &instance) return child;
    return nullptr;
  }
  Instance* NextSibling(Instance& child) override {
    for (auto& [from, to] : nextSibling)
      if (from == &child) return to;
    return nullptr;
  }
  // Gives the same id whichever instance asks; tests that leave it at 0 name no placement.
  uint32_t LinkedPlacementId(Instance&) override { return linked; }
  std::vector<std::pair<Instance*, Instance*>> firstChild, nextSibling;
  uint32_t linked = 0;
};

TEST_F(InstanceRemovalTest, ChildrenAreQueuedAndRemovedDepthFirst) {
  FakeHierarchy hierarchy;
  ScopedService<InstanceHierarchyLinks> use(InstanceHierarchyLinksSlot(), hierarchy);
  Instance& root = Add(1);
  Instance& a = Add(2, ObjectComponent::kKept);
  Instance& b = Add(3);
  Instance& a1 = Add(4);
  // The tree is root with children a and b, and a with the child a1. Sibling links hang on the
  // child they start from.
  hierarchy.firstChild = {{&root, &a}, {&a, &a1}};
  hierarchy.nextSibling = {{&a, &b}};
  QueueInstanceRemovalOfChildren(root, true);
  EXPECT_EQ(GetPendingRemovalCount(), 3u);
  EXPECT_EQ(GetObjectComponent(&a)->stateFlags & ObjectComponent::kKept, 0u) << "cleared when asked";
  EXPECT_EQ(root.flags & Instance::kQueuedForRemoval, 0) << "the instance itself stays";
  // Undoes the queueing completely: the first loop makes the instances live again and the second
  // drops their pending entries, so that the direct removal below starts from ordinary instances.
  for (Instance* i : {&a, &b, &a1}) UnqueueInstance(*i);
  for (Instance* i : {&a, &b, &a1}) ForgetInstanceRemoval(*i);
  g_log.clear();
  RemoveInstanceChildren(root);
  std::vector<std::string> announced;
  for (const std::string& line : g_log)
    if (line.rfind("announce", 0) == 0) announced.push_back(line);
  // Instance 4 is the child of 2, so a child goes before its parent and a whole branch goes before
  // the next sibling.
  EXPECT_EQ(announced, (std::vector<std::string>{"announce 4", "announce 2", "announce 3"}));
  EXPECT_EQ(GetInstanceCount(), 1u);
}

TEST_F(InstanceRemovalTest, KillLetsTheLinkedPlacementsInstanceGo) {
  FakeHierarchy hierarchy;
  ScopedService<InstanceHierarchyLinks> use(InstanceHierarchyLinksSlot(), hierarchy);
  Instance& placed = Add(50, ObjectComponent::kHeld);
  Instance& killer = Add(51);
  hierarchy.linked = 50;
  KillInstance(killer);
  // The link yields only the id 50, so the kill has to find the instance through it. No safe point
  // runs here: both flag changes come from the kill itself.
  EXPECT_EQ(GetObjectComponent(&placed)->stateFlags & ObjectComponent::kHeld, 0u);
  EXPECT_NE(GetObjectComponent(&killer)->stateFlags & ObjectComponent::kDead, 0u);
}

}  // namespace
}  // namespace zyn
