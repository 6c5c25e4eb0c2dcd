// The class table's character filters against a scripted character side: the player's and
// NPCs' rules on offensive primitives, held objects, targets, state entries and properties.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "game/physics/collision/CharacterContactQueries.h"
#include "game/physics/collision/CharacterFilters.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/collision/ThrownObjectFilters.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/game/physics/ScriptedCharacters.h"
#include "tests/support/HierarchyAttachments.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;
using test::ScriptedCharacters;

// A world with a player, an NPC and a plain instance. Tests make shapes of a chosen class and
// surface, script the character answers, and ask the pair's filter directly, without stepping the
// world.
class CharacterScene : public MultibodyScene {
 public:
  CharacterScene() : player(instances.Add(61)), npc(instances.Add(62)), thing(instances.Add(63)) {
    client.OnInitialised();
    player.flags |= zyn::Instance::kPlayerFlag;
    npc.flags |= zyn::Instance::kNpcFlag;
  }
  ~CharacterScene() {
    for (zyn::PhysicsShape* shape : shapes_) {
      // The user pointer leads into records_, which this scene owns, so it is cleared before the
      // shape goes back to the world. This body runs before the members are destroyed, so the
      // records still exist here.
      shape->user = nullptr;
      World().FreeShape(shape);
    }
  }
  /// A shape of the class owned by the instance through a box of the surface type; a
  /// listener that lets offensive hits in when asked.
  zyn::PhysicsShape* Shape(uint8_t collisionClass, zyn::Instance& owner, uint8_t surface, bool letsIn = false) {
    // Held by pointer so that a builder stays in place when the vector grows, since the shape's
    // record keeps a pointer to the entries it built.
    sets_.push_back(std::make_unique<CollisionSetBuilder>());
    sets_.back()->Box({.solid = surface, .dimensions = {1, 1, 1, 0}});
    listeners_.push_back(std::make_unique<zyn::ProxyComponent>());
    // Each shape gets a listener, closed to offensive hits unless asked, so a refusal here doesn't
    // come from a listener that is absent.
    listeners_.back()->flags = letsIn ? kLetsOffensiveIn : 0u;
    zyn::PhysicsShape* shape = World().AllocShape();
    records_.push_back(std::make_unique<zyn::ShapeUserRecord>(zyn::ShapeUserRecord{
        &owner, sets_.back()->Build()->entries, nullptr, listeners_.back().get()}));
    shape->SetOwner(records_.back().get());
    shape->SetCollisionClass(collisionClass);
    shapes_.push_back(shape);
    return shape;
  }
  bool Tested(zyn::PhysicsShape* a, zyn::PhysicsShape* b) {
    // The lookup and the call use the same order of shapes, so swapping the arguments tries the
    // mirrored cell of the table. The tests swap them often to show that a rule holds both ways
    // round.
    const zyn::PairFilterFunction filter = World().GetPairFilter(a->collisionClass, b->collisionClass);
    // A pair without a filter counts as tested.
    return filter == nullptr || filter(0, a, b);
  }

  ScriptedCharacters characters;
  // Declared after characters, which it refers to, so it is destroyed before them.
  zyn::ScopedService<zyn::CharacterContactQueries> useCharacters{zyn::CharacterContactQueriesSlot(), characters};
  zyn::Instance& player;
  zyn::Instance& npc;
  zyn::Instance& thing;

 private:
  // The bit of the listener's flags that opens it to offensive hits.
  static constexpr uint32_t kLetsOffensiveIn = 0x100;
  std::vector<std::unique_ptr<zyn::ShapeUserRecord>> records_;
  std::vector<zyn::PhysicsShape*> shapes_;
  std::vector<std::unique_ptr<CollisionSetBuilder>> sets_;
  std::vector<std::unique_ptr<zyn::ProxyComponent>> listeners_;
};

namespace cs = zyn::character_state;

TEST(CharacterFilters, ThePlayerMeetsTheStaticWorldObjectsAndOtherPlayers) {
  CharacterScene s;
  zyn::PhysicsShape* body = s.Shape(5, s.player, 0);
  zyn::PhysicsShape* ground = s.Shape(0, s.thing, 0);
  EXPECT_TRUE(s.Tested(body, ground));
  // Entries are keyed by instance and state, so this affects the player alone.
  s.characters.entries.insert({&s.player, cs::kNoStaticEntry});
  EXPECT_FALSE(s.Tested(ground, body)) << "entry 57 set";
  // Objects: without a player record anything goes; with one, offensive ones need an open
  // listener, and the held object is passed over.
  zyn::PhysicsShape* blade = s.Shape(2, s.thing, 9);
  // Surface 9 makes the blade offensive and the body's listener is closed, yet the pair is tested,
  // because no player record exists yet.
  EXPECT_TRUE(s.Tested(body, blade));
  s.characters.records.insert(&s.player);
  EXPECT_FALSE(s.Tested(blade, body));
  // The record is still there; a second shape of the same player differs only in its open
  // listener.
  EXPECT_TRUE(s.Tested(s.Shape(5, s.player, 0, true), blade)) << "the listener lets offensive hits in";
  zyn::PhysicsShape* crate = s.Shape(2, s.thing, 0);
  EXPECT_TRUE(s.Tested(body, crate));
  // The crate was accepted just above with the record already present, so the refusal that follows
  // comes from holding its owner.
  s.characters.held[&s.player] = &s.thing;
  EXPECT_FALSE(s.Tested(body, crate)) << "the held object";
  // Another player: an offensive side needs the other's listener open.
  zyn::Instance& second = s.instances.Add(64);
  EXPECT_TRUE(s.Tested(body, s.Shape(5, second, 0)));
  // Offence on the second player's side asks for an open listener on the first player's side.
  EXPECT_FALSE(s.Tested(s.Shape(5, second, 9), body));
  EXPECT_TRUE(s.Tested(s.Shape(5, second, 9), s.Shape(5, s.player, 0, true)));
  // Refused by owner alone, since neither shape is offensive.
  EXPECT_FALSE(s.Tested(body, s.Shape(5, s.player, 0))) << "one player's own shapes";
}

TEST(CharacterFilters, ThePlayersShapeRulesFollowTheSensedTarget) {
  CharacterScene s;
  zyn::PhysicsShape* body = s.Shape(5, s.player, 0);
  zyn::PhysicsShape* wall = s.Shape(1, s.thing, 0);
  // Wall and spikes belong to the same instance, so both are the target once it is sensed, and
  // they differ only in their surface.
  zyn::PhysicsShape* spikes = s.Shape(1, s.thing, 7);
  EXPECT_TRUE(s.Tested(body, wall));
  EXPECT_FALSE(s.Tested(body, s.Shape(1, s.player, 0))) << "its own";
  s.characters.sensed[&s.player] = &s.thing;
  EXPECT_TRUE(s.Tested(body, wall)) << "no property: the target does not matter";
  // Being the target is not enough for a refusal under this property: the primitive has to be
  // offensive too, which the wall's is not.
  s.characters.properties.insert({&s.player, cs::kTargetOffensiveOnly});
  EXPECT_TRUE(s.Tested(body, wall)) << "548 refuses only an offensive target";
  EXPECT_FALSE(s.Tested(spikes, body));
  // Added to the property above, not in place of it; this one refuses the target whatever its
  // surface.
  s.characters.properties.insert({&s.player, cs::kTargetOnly});
  EXPECT_FALSE(s.Tested(body, wall)) << "547 refuses the target";
  // Both properties stay set, but the wall's owner is no longer the target, so neither applies.
  s.characters.sensed[&s.player] = &s.npc;
  EXPECT_TRUE(s.Tested(body, wall)) << "another target";
  // The sensed target is still the NPC, so this refusal comes from the holder rule and not from
  // the target properties.
  s.characters.holders[&s.thing] = &s.player;
  EXPECT_FALSE(s.Tested(body, wall)) << "what the player holds";
}

TEST(CharacterFilters, NpcsMeetTheStaticWorldShapesAndThePlayer) {
  CharacterScene s;
  zyn::PhysicsShape* npcBody = s.Shape(6, s.npc, 0);
  zyn::PhysicsShape* ground = s.Shape(0, s.thing, 0);
  EXPECT_TRUE(s.Tested(npcBody, ground));
  s.characters.inactive.insert(&s.npc);
  EXPECT_FALSE(s.Tested(npcBody, ground)) << "an inactive NPC";
  s.characters.inactive.clear();
  s.characters.properties.insert({&s.npc, cs::kIgnoresStatic});
  EXPECT_FALSE(s.Tested(ground, npcBody)) << "552";
  s.characters.properties.clear();
  // Shapes: an ally's offensive item, the target rule.
  zyn::PhysicsShape* wall = s.Shape(1, s.thing, 0);
  EXPECT_TRUE(s.Tested(npcBody, wall));
  zyn::PhysicsShape* sword = s.Shape(1, s.thing, 9);
  s.characters.carriedByAlly.insert(&s.thing);
  // The NPC's listener is open here, so a closed one can't be the reason for the refusal.
  EXPECT_FALSE(s.Tested(s.Shape(6, s.npc, 0, true), sword)) << "an ally's weapon";
  s.characters.carriedByAlly.clear();
  s.characters.properties.insert({&s.npc, cs::kTargetOnly});
  // With no target set, the property has nothing to refuse.
  EXPECT_TRUE(s.Tested(npcBody, wall)) << "no target";
  zyn::Instance& house = s.instances.Add(65);
  s.characters.targets[&s.npc] = &house;
  // The parent field records a spawner and not an attachment. The target rule has to follow
  // attachments only, so this alone leaves the wall tested.
  s.thing.parent = &house;
  EXPECT_TRUE(s.Tested(wall, npcBody)) << "spawned by the target: not a part of it";
  // Cleared so that the attachment below is the only tie left between the two.
  s.thing.parent = nullptr;
  test::HierarchyAttachments links;
  links.Attach(s.thing, house);
  EXPECT_FALSE(s.Tested(wall, npcBody)) << "the target's part";
  // Undone before the player checks, which need the instance free of the house.
  links.Detach(s.thing);
  // The player: only where one side is offensive.
  zyn::PhysicsShape* playerBody = s.Shape(5, s.player, 0);
  s.characters.properties.clear();
  s.characters.targets.clear();
  EXPECT_FALSE(s.Tested(npcBody, playerBody)) << "two bodies";
  zyn::PhysicsShape* playerKick = s.Shape(5, s.player, 7);
  // Neither side has an open listener: between player and NPC one offensive primitive is enough.
  EXPECT_TRUE(s.Tested(playerKick, npcBody));
  s.characters.entries.insert({&s.player, cs::kNoCharacterContactEntry});
  EXPECT_FALSE(s.Tested(npcBody, playerKick)) << "player entry 51";
  // Cleared so that the next refusal can come only from the seizing.
  s.characters.entries.clear();
  s.characters.properties.insert({&s.npc, cs::kSeizing});
  // The property says that the NPC is seizing and this names whom; the rule is set up with both.
  s.characters.seized[&s.npc] = &s.player;
  EXPECT_FALSE(s.Tested(npcBody, playerKick)) << "the NPC holds the player seized";
}

TEST(CharacterFilters, CharactersOfOneAllianceDoNotStrikeEachOther) {
  CharacterScene s;
  zyn::Instance& other = s.instances.Add(66);
  other.flags |= zyn::Instance::kNpcFlag;
  // Both sides have open listeners, so the alliance decides between the first two results.
  zyn::PhysicsShape* a = s.Shape(6, s.npc, 9, true);
  zyn::PhysicsShape* b = s.Shape(6, other, 0, true);
  EXPECT_TRUE(s.Tested(a, b));
  s.characters.allied = true;
  EXPECT_FALSE(s.Tested(a, b)) << "allies' strike";
  // The alliance still holds, but with two plain surfaces there is no strike to refuse.
  EXPECT_TRUE(s.Tested(s.Shape(6, s.npc, 0, true), b)) << "allies' bodies";
  s.characters.entries.insert({&other, cs::kNoCharacterContactEntry});
  // The entry belongs to the other NPC and the striking-side shape is now of class 4, so the entry
  // counts against this class as well.
  EXPECT_FALSE(s.Tested(s.Shape(4, s.npc, 0), b)) << "entry 51";
  EXPECT_FALSE(s.Tested(s.Shape(6, s.npc, 0), s.Shape(6, s.npc, 0))) << "one NPC's own shapes";
}

TEST(CharacterFilters, TwoPartsOfOneCharacterNeverMeet) {
  CharacterScene s;
  zyn::ShapeUserObject hip, knee, otherKnee;
  hip.SetCharacter(&s.npc);
  knee.SetCharacter(&s.npc);
  otherKnee.SetCharacter(&s.player);
  zyn::PhysicsShape* a = s.Shape(4, s.npc, 0);
  zyn::PhysicsShape* b = s.Shape(4, s.npc, 0);
  // Both shapes have the same owner and are still tested: this pair is judged by the characters of
  // their parts, not by ownership.
  EXPECT_TRUE(s.Tested(a, b)) << "no parts: not known as one character";
  // Set on a shape already in use: the filter reads the record on each call, so no new shape is
  // needed.
  zyn::GetShapeUserRecord(a)->objectRecord = &hip;
  EXPECT_TRUE(s.Tested(a, b)) << "only one side a part";
  zyn::GetShapeUserRecord(b)->objectRecord = &knee;
  EXPECT_FALSE(s.Tested(a, b));
  // The shape's owner is still the NPC. Only the part's character has changed, and that is what
  // the filter compares.
  zyn::GetShapeUserRecord(b)->objectRecord = &otherKnee;
  EXPECT_TRUE(s.Tested(b, a)) << "another character's part";
}

/// Thrown objects the test names are in their non-colliding state.
class ScriptedThrownStates final : public zyn::ThrownObjectStates {
 public:
  // Answers by owner and ignores the shape, so quiet covers an object's shapes together.
  bool NonColliding(zyn::Instance& owner, const zyn::PhysicsShape&) override { return quiet.count(&owner) != 0; }
  std::set<zyn::Instance*> quiet;
};

TEST(CharacterFilters, ThrownObjectsPassOverTheirHolderAndTheirChildrenAndMeetNothingWhileQuiet) {
  CharacterScene s;
  ScriptedThrownStates states;
  zyn::ScopedService<zyn::ThrownObjectStates> useStates(zyn::ThrownObjectStatesSlot(), states);
  zyn::Instance& spear = s.thing;
  zyn::PhysicsShape* thrown = s.Shape(9, spear, 0);
  zyn::PhysicsShape* crate = s.Shape(2, s.npc, 0);
  zyn::PhysicsShape* player = s.Shape(5, s.player, 0);
  zyn::PhysicsShape* npc = s.Shape(6, s.npc, 0);
  EXPECT_EQ(s.World().GetPairFilter(0, 9), &zyn::ThrownStaticFilter);
  // The static side is passed as null, so the filter has to decide from the thrown shape alone. A
  // lambda, because the answer is asked for again once the spear is quiet.
  const auto meetsStatic = [&] { return s.World().GetPairFilter(9, 0)(0, nullptr, thrown); };
  EXPECT_TRUE(s.Tested(thrown, crate));
  EXPECT_TRUE(meetsStatic());
  EXPECT_TRUE(s.Tested(player, thrown));
  EXPECT_TRUE(s.Tested(thrown, npc));
  // Only the pair with the player changes; the NPC checks below still run with this holder set.
  s.characters.holders[&spear] = &s.player;
  EXPECT_FALSE(s.Tested(player, thrown)) << "the player holds it";
  EXPECT_FALSE(s.Tested(thrown, player));
  s.npc.parent = &spear;
  // A spawner is not an attachment, so the parent field has no say here.
  EXPECT_TRUE(s.Tested(npc, thrown)) << "spawned by it: the NPC still meets it";
  s.npc.parent = nullptr;
  {
    // A true attachment, by contrast, makes the NPC one of the spear's children.
    test::HierarchyAttachments links;
    links.Attach(s.npc, spear);
    EXPECT_FALSE(s.Tested(npc, thrown)) << "the NPC hangs from it";
    links.Detach(s.npc);
  }
  states.quiet.insert(&spear);
  EXPECT_FALSE(s.Tested(crate, thrown)) << "non-colliding";
  EXPECT_FALSE(meetsStatic());
  // The quiet state stops objects and the static world only; the pair with an NPC doesn't consult
  // it.
  EXPECT_TRUE(s.Tested(thrown, npc)) << "characters are not asked about it";
}

}  // namespace
