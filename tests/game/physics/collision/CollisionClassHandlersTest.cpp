// The game's contact handlers in the class table, cell by cell, against recording instances:
// what each pair of classes sends (posted during the step, delivered after it), whether its
// contacts reach the solver, and the sound records they leave.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/sound/PhysicsSoundManager.h"
#include "game/physics/collision/CollisionClassHandlers.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/effects/ImpactNotifier.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/collision/CharacterContactQueries.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/game/physics/ScriptedCharacters.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;

/// What the instances heard: "receiver id: event, records, struck id".
std::vector<std::string>& Heard() {
  // RecordMessage is a plain function with no scene to write to, so the log is shared by the whole
  // test program. HandlersScene clears it when it starts and when it ends.
  static std::vector<std::string> heard;
  return heard;
}

// Turns a delivered message into one line led by the receiver's id, such as "72: offensive 1 on
// 71". Messages other than the four contact kinds are dropped, so they can't upset an exact
// comparison.
void RecordMessage(zyn::Instance* instance, uint32_t id, const void* data) {
  std::string line = std::to_string(instance->uniqueId) + ": ";
  if (id == zyn::kRigidBodyContactNotify || id == zyn::kRigidBodyContactWithCharacterNotify) {
    const auto& payload = *static_cast<const zyn::ContactRecordsPayload*>(data);
    line += id == zyn::kRigidBodyContactNotify ? "contact " : "character ";
    line += std::to_string(payload.count);
  } else if (id == zyn::kEnemyCollideWithPlayer) {
    const auto& payload = *static_cast<const zyn::EnemyContactPayload*>(data);
    // This payload names the other side by slot and id, so it is resolved at delivery and may find
    // nothing.
    const zyn::Instance* other = zyn::GetInstance({payload.otherSlot, payload.otherId});
    line += "enemy " + (other != nullptr ? std::to_string(other->uniqueId) : std::string("gone")) + " " +
            std::to_string(payload.count);
  } else if (id == zyn::kCollideWithOffensiveSphere) {
    const auto& payload = *static_cast<const zyn::OffensiveContactPayload*>(data);
    // This payload carries a pointer to the struck instance, read without a check: it has to be
    // alive when the message arrives.
    line += "offensive " + std::to_string(payload.count) + " on " + std::to_string(payload.struck->uniqueId);
  } else {
    return;
  }
  Heard().push_back(line);
}

// A world whose instances log what they are told. Shapes are made by class and surface, and Touch
// plays one step for a pair: post, run the handler, then deliver.
class HandlersScene : public MultibodyScene {
 public:
  HandlersScene() {
    client.OnInitialised();
    Heard().clear();
  }
  ~HandlersScene() {
    for (zyn::PhysicsShape* shape : shapes_) {
      shape->user = nullptr;
      World().FreeShape(shape);
    }
    Heard().clear();
  }
  // The id given here is the number that leads the log lines.
  zyn::Instance& Owner(uint32_t id) { return instances.Add(id, &RecordMessage); }
  /// A body-less shape of the class owned by the instance through a box of the surface type.
  zyn::PhysicsShape* Shape(uint8_t collisionClass, zyn::Instance* owner, uint8_t surface, bool listens = false) {
    sets_.push_back(std::make_unique<CollisionSetBuilder>());
    sets_.back()->Box({.solid = surface, .dimensions = {1, 1, 1, 0}});
    zyn::PhysicsShape* shape = World().AllocShape();
    zyn::ProxyComponent* listener = nullptr;
    // Unless asked for, the shape has no listener at all, which some handlers treat as not wanting
    // to hear of a contact.
    if (listens) {
      listeners_.push_back(std::make_unique<zyn::ProxyComponent>());
      listener = listeners_.back().get();
    }
    records_.push_back(std::make_unique<zyn::ShapeUserRecord>(
        zyn::ShapeUserRecord{owner, sets_.back()->Build()->entries, nullptr, listener}));
    shape->SetOwner(records_.back().get());
    shape->SetCollisionClass(collisionClass);
    shapes_.push_back(shape);
    return shape;
  }
  /// Runs the pair's handler over `count` contacts of the two shapes moving apart at `speed`;
  /// then the step's commands run, as after a step.
  bool Touch(zyn::PhysicsShape* a, zyn::PhysicsShape* b, uint32_t count = 1, float speed = 0.0f) {
    // Comes before the handler, so that what it posts belongs to a new step.
    zyn::ContactMessages::Get().BeginStep();
    std::vector<zyn::ContactPoint> contacts(count);
    for (zyn::ContactPoint& c : contacts) {
      c = {};
      c.shape1 = a;
      c.shape2 = b;
      // All the speed lies along x, so the length of the relative velocity is exactly the speed
      // asked for.
      c.relativeVelocity = zyn::Vector3{speed, 0, 0, 0};
    }
    // The contacts name the shapes in the same order as the lookup, so swapping the arguments runs
    // the mirrored cell.
    const zyn::PairContactHandler handler = World().GetPairContactHandler(a->collisionClass, b->collisionClass);
    EXPECT_NE(handler, nullptr);
    const bool solved = handler(contacts.data(), count);
    // The handler may only queue messages; they arrive in RunAll below. The log must also be empty
    // on entry, so a test has to clear it after a touch that was heard and before the next one.
    EXPECT_TRUE(Heard().empty()) << "nothing is delivered inside the step";
    World().Commands().RunAll(World());
    // The handler's own answer: true when the contacts go on to the solver.
    return solved;
  }

 private:
  // The handlers post to the game's client's world: this scene's client is it.
  zyn::ScopedService<zyn::MultibodySystem> useClient_{zyn::MultibodyClientSlot(), client};
  std::vector<std::unique_ptr<zyn::ShapeUserRecord>> records_;
  std::vector<zyn::PhysicsShape*> shapes_;
  std::vector<std::unique_ptr<CollisionSetBuilder>> sets_;
  std::vector<std::unique_ptr<zyn::ProxyComponent>> listeners_;
};

using Handler = zyn::PairContactHandler;

TEST(CollisionClassHandlers, TheTableHoldsEachHandlerBothWaysRound) {
  HandlersScene scene;
  struct Cell {
    uint8_t a, b;
    Handler handler;
  };
  // Each pair is listed in one order only; the loop looks it up in both.
  const Cell cells[] = {
      {2, 0, &zyn::StaticContactNotify},   {9, 0, &zyn::StaticContactNotify},   {2, 2, &zyn::ObjectContactNotify},
      {5, 4, &zyn::ObjectContactNotify},   {9, 2, &zyn::ObjectContactNotify},   {9, 9, &zyn::ObjectContactNotify},
      {1, 2, &zyn::OffensiveOrNotify},     {9, 1, &zyn::OffensiveOrNotify},     {1, 1, &zyn::OffensiveStrike},
      {5, 0, &zyn::ProxyRecord},           {6, 0, &zyn::ProxyRecord},           {5, 2, &zyn::CharacterContactNotify},
      {9, 5, &zyn::CharacterContactNotify}, {5, 5, &zyn::PlayerPlayerContact}, {5, 1, &zyn::PlayerStrike},
      {4, 0, &zyn::SoundRecordsOnly},      {4, 2, &zyn::SoundRecordsOnly},      {6, 2, &zyn::NpcObjectContact},
      {6, 1, &zyn::NpcStrike},             {9, 6, &zyn::NpcThrownContact},      {6, 6, &zyn::NpcNpcContact},
      {6, 5, &zyn::NpcPlayerContact},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(scene.World().GetPairContactHandler(c.a, c.b), c.handler) << int(c.a) << "," << int(c.b);
    EXPECT_EQ(scene.World().GetPairContactHandler(c.b, c.a), c.handler) << int(c.b) << "," << int(c.a);
  }
  // A discarded pair still has a handler, one that answers false. It is called with no contacts,
  // so it must answer without reading any.
  const Handler discard = scene.World().GetPairContactHandler(8, 2);
  ASSERT_NE(discard, nullptr);
  EXPECT_FALSE(discard(nullptr, 0)) << "class 8 stays discarded";
  EXPECT_NE(scene.World().GetPairContactHandler(1, 0), nullptr) << "(1,0) stays refused";
  EXPECT_FALSE(scene.World().GetPairContactHandler(1, 0)(nullptr, 0));
}

TEST(CollisionClassHandlers, LooseObjectsNotifyOnlyAFastTouchAndAlwaysLeaveSoundRecords) {
  HandlersScene scene;
  zyn::Instance& a = scene.Owner(11);
  zyn::Instance& b = scene.Owner(12);
  zyn::PhysicsShape* sa = scene.Shape(2, &a, 0);
  zyn::PhysicsShape* sb = scene.Shape(2, &b, 0);
  // Solved although nothing is said: the speed decides the messages, not the physics.
  EXPECT_TRUE(scene.Touch(sa, sb, 2, 1.5f));
  EXPECT_TRUE(Heard().empty()) << "1.5 is below 1.6";
  // The limit itself counts as fast.
  EXPECT_TRUE(scene.Touch(sa, sb, 2, 1.6f));
  // One message to each instance carrying both contacts, not one message per contact.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"11: contact 2", "12: contact 2"}));
  Heard().clear();
  zyn::PhysicsShape* again = scene.Shape(2, &a, 0);
  // Well above the speed limit, so the silence comes from the shared owner; the contact is still
  // solved.
  EXPECT_TRUE(scene.Touch(sa, again, 1, 5.0f));
  EXPECT_TRUE(Heard().empty()) << "one instance's own shapes";
}

TEST(CollisionClassHandlers, AnOffensivePrimitiveStrikesOncePerContactAndNeverReachesTheSolver) {
  HandlersScene scene;
  zyn::Instance& sword = scene.Owner(21);
  zyn::Instance& door = scene.Owner(22);
  zyn::PhysicsShape* blade = scene.Shape(1, &sword, 9);
  zyn::PhysicsShape* panel = scene.Shape(1, &door, 8);
  // The blade is passed second and is still found as the striker. Three contacts give three
  // messages of one contact each, sent to the sword's instance with the door named as struck.
  EXPECT_FALSE(scene.Touch(panel, blade, 3));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"21: offensive 1 on 22", "21: offensive 1 on 22", "21: offensive 1 on 22"}));
  Heard().clear();
  // Surface 9 reports a strike on surface 8 but not on surface 0. The contacts stay out of the
  // solver even so, so the answer doesn't depend on a message being sent.
  EXPECT_FALSE(scene.Touch(blade, scene.Shape(1, &door, 0), 2));
  EXPECT_TRUE(Heard().empty()) << "only what offensive primitives strike";
}

TEST(CollisionClassHandlers, AnInstancesOwnCollisionNotifiesUnlessThePlayersWeaponStrikes) {
  HandlersScene scene;
  zyn::Instance& wall = scene.Owner(31);
  zyn::Instance& crate = scene.Owner(32);
  // The speed is 0 and both still hear of it, unlike two loose objects. The wall is told first
  // although it is passed second: the class 1 side leads.
  EXPECT_TRUE(scene.Touch(scene.Shape(2, &crate, 0), scene.Shape(1, &wall, 0), 1));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"31: contact 1", "32: contact 1"}));
  Heard().clear();
  zyn::Instance& player = scene.Owner(33);
  player.flags |= zyn::Instance::kPlayerFlag;
  zyn::Instance& axe = scene.Owner(34);
  // Lying loose, the axe is an object like any other.
  zyn::PhysicsShape* blade = scene.Shape(1, &axe, 9);
  // The surface is offensive, but nobody holds the axe, so the contact is solved and both sides
  // get the ordinary message.
  EXPECT_TRUE(scene.Touch(blade, scene.Shape(2, &crate, 0), 1));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"34: contact 1", "32: contact 1"}));
  Heard().clear();
  // In her hand (its attachment's parent), its strike goes to her.
  zyn::HierarchyComponent* links = zyn::HierarchyComponent::Create(axe);
  ASSERT_NE(links, nullptr);
  // Same blade and same kind of crate shape as above; this link alone turns the contact into a
  // strike. The holder is looked up at the touch, so the shape needs no change.
  links->parent = &player;
  // Now refused to the solver, and the message goes to 33, the holder, and not to the axe's own
  // 34.
  EXPECT_FALSE(scene.Touch(blade, scene.Shape(2, &crate, 0), 1));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"33: offensive 1 on 32"})) << "to the player who holds it";
  // The component lies in a shared table and points at this scene's player, so it is unlinked and
  // removed before the scene goes.
  links->parent = nullptr;
  zyn::HierarchyComponentTable().Remove(links);
}

TEST(CollisionClassHandlers, CharactersStrikeWithOffensivePrimitivesAndOtherwiseTouch) {
  HandlersScene scene;
  zyn::Instance& player = scene.Owner(41);
  zyn::Instance& npc = scene.Owner(42);
  zyn::Instance& thing = scene.Owner(43);
  // The heard lines are compared in order, so a case also fixes which side is told first.
  struct Case {
    const char* what;
    uint8_t classA, surfaceA, classB, surfaceB;
    zyn::Instance* a;
    zyn::Instance* b;
    bool solved;
    std::vector<std::string> heard;
  };
  // A strike doesn't always keep a contact from the solver. Surface 9 on an NPC shape against
  // class 1 is refused, yet against class 2 it is solved and the strike is sent as well. The test
  // sets no player or NPC flag on the instances, and in one case the second player shape belongs
  // to 42, so here the class picks the rule.
  const Case cases[] = {
      {"player strike, plain", 5, 0, 1, 0, &player, &thing, true, {}},
      {"player strike, offensive object", 5, 0, 1, 7, &player, &thing, false, {"43: offensive 1 on 41"}},
      {"npc strike, npc offensive", 1, 0, 6, 9, &thing, &npc, false, {"42: offensive 1 on 43"}},
      {"npc strike, plain", 6, 0, 1, 0, &npc, &thing, true, {}},
      {"npc and object", 2, 0, 6, 0, &thing, &npc, true, {"43: character 1"}},
      {"npc offensive on an object", 6, 9, 2, 0, &npc, &thing, true, {"42: offensive 1 on 43"}},
      {"npc and thrown", 9, 0, 6, 0, &thing, &npc, true, {"42: character 1", "43: character 1"}},
      {"players, one offensive", 5, 7, 5, 0, &player, &npc, false, {"41: offensive 1 on 42"}},
      {"player and object", 2, 0, 5, 0, &thing, &player, true, {"41: character 1", "43: character 1"}},
  };
  for (const Case& c : cases) {
    // Touch expects an empty log, so the lines of the previous case have to go first.
    Heard().clear();
    EXPECT_EQ(scene.Touch(scene.Shape(c.classA, c.a, c.surfaceA), scene.Shape(c.classB, c.b, c.surfaceB)), c.solved)
        << c.what;
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
}

TEST(CollisionClassHandlers, AReceiverGoneBeforeTheStepEndsHearsNothing) {
  HandlersScene scene;
  zyn::Instance& a = scene.Owner(51);
  zyn::Instance& b = scene.Owner(52);
  zyn::PhysicsShape* sa = scene.Shape(2, &a, 0);
  zyn::PhysicsShape* sb = scene.Shape(2, &b, 0);
  zyn::ContactPoint contact{};
  contact.shape1 = sa;
  contact.shape2 = sb;
  // A speed of 3 is above the limit of 1.6, so both sides are sent a message.
  contact.relativeVelocity = zyn::Vector3{3, 0, 0, 0};
  zyn::ContactMessages::Get().BeginStep();
  // The count runs on from step to step, so it is compared with its value before the post.
  const uint32_t before = zyn::ContactMessages::Get().DeliveredCount();
  // Called directly instead of through Touch, which would deliver at once and leave no moment to
  // free the instance.
  EXPECT_TRUE(zyn::ObjectContactNotify(&contact, 1));
  // Happens between posting and delivery. The message keeps a handle and looks its receiver up
  // only when it runs, so it finds nobody and is skipped.
  zyn::FreeInstanceSlot(b.handle.slotIndex);  // its handle no longer resolves
  scene.World().Commands().RunAll(scene.World());
  EXPECT_EQ(Heard(), (std::vector<std::string>{"51: contact 1"}));
  // Two messages were posted and one arrived: the count follows deliveries, not posts.
  EXPECT_EQ(zyn::ContactMessages::Get().DeliveredCount(), before + 1);
}

TEST(CollisionClassHandlers, AStrikeWhoseVictimIsGoneBeforeTheStepEndsIsDropped) {
  HandlersScene scene;
  zyn::Instance& wolf = scene.Owner(81);
  zyn::Instance& guard = scene.Owner(82);
  zyn::PhysicsShape* claw = scene.Shape(6, &wolf, 9, true);
  zyn::PhysicsShape* hide = scene.Shape(6, &guard, 8, true);
  zyn::ContactPoint contact{};
  contact.shape1 = claw;
  contact.shape2 = hide;
  zyn::ContactMessages::Get().BeginStep();
  const uint32_t before = zyn::ContactMessages::Get().DeliveredCount();
  // Posts the strike without going through a handler; true means that it was accepted for
  // delivery.
  EXPECT_TRUE(zyn::ContactMessages::Get().PostOffensive(scene.World(), &wolf, *claw, *hide, &contact, 1));
  // Here the receiver, the wolf, is still alive and the struck instance is gone. The message must
  // be dropped whole, since its payload would point at the victim.
  zyn::FreeInstanceSlot(guard.handle.slotIndex);  // the victim leaves within the step
  scene.World().Commands().RunAll(scene.World());
  EXPECT_TRUE(Heard().empty()) << "the strike names its victim by handle: gone, nothing lands";
  EXPECT_EQ(zyn::ContactMessages::Get().DeliveredCount(), before);
}

TEST(CollisionClassHandlers, NpcsStrikeEachOtherUnlessFriendlyAndTellThePlayerTheyMet) {
  HandlersScene scene;
  test::ScriptedCharacters alliances;
  zyn::ScopedService<zyn::CharacterContactQueries> use(zyn::CharacterContactQueriesSlot(), alliances);
  zyn::Instance& guard = scene.Owner(71);
  zyn::Instance& wolf = scene.Owner(72);
  zyn::Instance& player = scene.Owner(73);
  zyn::PhysicsShape* claw = scene.Shape(6, &wolf, 9, true);
  zyn::PhysicsShape* hide = scene.Shape(6, &guard, 8, true);
  // The wolf's shape is passed second and is still the striker. Unlike a strike between two class
  // 1 shapes, this one is solved.
  EXPECT_TRUE(scene.Touch(hide, claw));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"72: offensive 1 on 71"}));
  Heard().clear();
  // Friendship only silences the strike; the contact that follows is still solved.
  alliances.friendly = true;
  alliances.allied = true;
  EXPECT_TRUE(scene.Touch(hide, claw));
  EXPECT_TRUE(Heard().empty()) << "friends do not strike";
  // Both answers above stay set, so this exception outweighs them, and it is asked of the striker.
  alliances.hitsFriends.insert(&wolf);
  EXPECT_TRUE(scene.Touch(claw, hide));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"72: offensive 1 on 71"})) << "unless the striker hits friends";
  Heard().clear();
  // The player: each side with a listener hears of the other.
  EXPECT_TRUE(scene.Touch(scene.Shape(5, &player, 0, true), scene.Shape(6, &guard, 0, true), 2));
  // One message to each side holds both contacts and names the other by id, with the NPC's side
  // told first.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71: enemy 73 2", "73: enemy 71 2"}));
  Heard().clear();
  // The guard now has no listener, so it gets no message of meeting the player. Its offensive
  // surface still sends it the strike, and the player, who has a listener, hears of the guard.
  EXPECT_TRUE(scene.Touch(scene.Shape(6, &guard, 7, false), scene.Shape(5, &player, 0, true)));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"71: offensive 1 on 73", "73: enemy 71 1"}));
}

/// The impact calls the scripts would get: "self on other: own answer, other's answer".
class RecordingImpacts final : public zyn::ImpactNotifier {
 public:
  // Logs both answers in the order given, so the test can tell whether they were swapped for the
  // second call.
  void NotifyImpact(zyn::Instance& self, zyn::Instance& other, uintptr_t selfAnswer, uintptr_t otherAnswer) override {
    calls.push_back(std::to_string(self.uniqueId) + " on " + std::to_string(other.uniqueId) + ": " +
                    std::to_string(selfAnswer) + ", " + std::to_string(otherAnswer));
  }
  std::vector<std::string> calls;
};

// Answers with ten times the id, which makes each answer traceable to its instance: 81 gives 810.
// Other queries get 0.
uintptr_t AnswerImpact(zyn::Instance* instance, uint32_t query) {
  return query == zyn::kImpactQuery ? instance->uniqueId * 10u : 0u;
}

TEST(CollisionClassHandlers, AnAcceptedPairOfTwoInstancesTellsBothScriptsAfterTheStep) {
  HandlersScene scene;
  RecordingImpacts impacts;
  zyn::ScopedService<zyn::ImpactNotifier> use(zyn::ImpactNotifierSlot(), impacts);
  // Checks that the world uses this callback, since the calls below go to it directly and not
  // through a step.
  ASSERT_EQ(scene.World().globalContactCallback, &zyn::GameContactCallback);
  // No message handler, only the one that answers queries.
  zyn::Instance& p = scene.instances.Add(81, nullptr, &AnswerImpact);
  zyn::Instance& q = scene.instances.Add(82, nullptr, &AnswerImpact);
  zyn::ContactPoint contact{};
  contact.shape1 = scene.Shape(2, &p, 0);
  contact.shape2 = scene.Shape(2, &q, 0);
  zyn::GameContactCallback(&contact, 1, true);
  EXPECT_TRUE(impacts.calls.empty()) << "not inside the step";
  scene.World().Commands().RunAll(scene.World());
  // Each instance is told once as self, with its own answer first, so the second call has both the
  // names and the answers reversed.
  EXPECT_EQ(impacts.calls, (std::vector<std::string>{"81 on 82: 810, 820", "82 on 81: 820, 810"}));
  impacts.calls.clear();
  // A contact its handler refused must queue nothing.
  zyn::GameContactCallback(&contact, 1, false);  // refused by the handler
  // Both shapes now belong to the same instance, so even an accepted contact has no second party
  // to tell.
  contact.shape2 = scene.Shape(2, &p, 0);
  zyn::GameContactCallback(&contact, 1, true);   // one instance
  // Runs once for both calls above, so an empty list clears the two of them together.
  scene.World().Commands().RunAll(scene.World());
  EXPECT_TRUE(impacts.calls.empty());
}

}  // namespace
