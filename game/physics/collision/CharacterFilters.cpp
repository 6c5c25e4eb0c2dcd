/*
 * Decides, pair by pair, whether shapes of players, NPCs and data proxies may touch other shapes:
 * a filter returns true to allow the contact and false to refuse it. InstallCharacterFilters
 * registers the filters with the physics world by collision class. Each filter reads the owner,
 * primitive and listener from the shapes' user records, mostly through Party, and most then ask
 * the CharacterContactQueries service about held objects, targets and state. The filters keep no
 * state of their own, so an answer depends on the shapes and on what the service says at that
 * moment.
 */
#include "game/physics/collision/CharacterFilters.h"

#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/CharacterContactQueries.h"
#include "game/physics/collision/CollisionClasses.h"
#include "game/physics/collision/ThrowerPassing.h"
#include "game/physics/ProxyComponent.h"

namespace zyn {
namespace {

/// Bit of a proxy listener's flags: offensive primitives may hit its character.
constexpr uint32_t kLetsOffensiveIn = 0x100;

/// One side of a filtered pair.
struct Party {
  Instance* owner = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  const ProxyComponent* listener = nullptr;

  // A shape without a user record leaves all three pointers null, and the methods below then
  // answer as for a harmless, ownerless side. The cast is unchecked, so a contact listener stored
  // in a record has to be a ProxyComponent.
  explicit Party(const PhysicsShape* shape) {
    if (const ShapeUserRecord* record = GetShapeUserRecord(shape)) {
      owner = record->owner;
      primitive = record->primitive;
      listener = static_cast<const ProxyComponent*>(record->contactListener);
    }
  }
  uint8_t Surface() const { return primitive != nullptr ? CollisionPrimRef::GetSurfaceType(*primitive) : 0; }
  bool Offensive() const { return Surface() == collision_class::kOffensive; }
  bool OffensiveWide() const { return Offensive() || Surface() == collision_class::kOffensiveWide; }
  bool LetsOffensiveIn() const { return listener != nullptr && (listener->flags & kLetsOffensiveIn) != 0; }
  bool IsNpc() const { return owner != nullptr && (owner->flags & Instance::kNpcFlag) != 0; }
  /// The other side's offensive primitive is kept out of this character.
  bool KeepsOut(const Party& other) const { return other.Offensive() && !LetsOffensiveIn(); }
};

/// The shape of the class when either is of it (the first then), else the first.
const PhysicsShape* ShapeOfClass(const PhysicsShape* a, const PhysicsShape* b, uint8_t collisionClass) {
  // Only the class of a is tested. When a is not of the class, b is taken as it stands, and a
  // comes back only if b is null. If both are of the class, a wins.
  return a != nullptr && a->collisionClass == collisionClass ? a : (b != nullptr ? b : a);
}
const PhysicsShape* OtherShape(const PhysicsShape* a, const PhysicsShape* b, const PhysicsShape* chosen) {
  return chosen == a ? b : a;
}

// Null never matches, so "no target" and "no owner" are not taken for the same instance.
bool Is(const Instance* instance, const Instance* other) { return instance != nullptr && instance == other; }

/// The target rule shared by the player-shape and NPC-shape filters: with 547 or 548 and a
/// target that is the other instance or the one it is attached to, 547 refuses and 548
/// refuses an offensive (9 or 7) other side.
bool TargetRuleAllows(bool only547, bool only548, const Instance* target, const Party& other) {
  // An object attached to the target counts as the target, looking one parent up. The callers make
  // sure other.owner is not null before they come here.
  if (target == nullptr || !(Is(target, other.owner) || Is(target, HierarchyParentOf(other.owner)))) {
    return true;
  }
  if (only547) return false;
  return !(only548 && other.OffensiveWide());
}

}  // namespace

bool PlayerStaticFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const Party player(ShapeOfClass(shapeA, shapeB, collision_class::kPlayer));
  // A player shape without an owner has no state to ask about and keeps its contact with the
  // static world.
  return player.owner == nullptr ||
         !GetCharacterContactQueries().StateEntry(*player.owner, character_state::kNoStaticEntry);
}

bool PlayerObjectFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const PhysicsShape* own = ShapeOfClass(shapeA, shapeB, collision_class::kPlayer);
  const Party player(own);
  const Party other(OtherShape(shapeA, shapeB, own));
  CharacterContactQueries& queries = GetCharacterContactQueries();
  // This refusal comes before the record test, so it also holds for an owner that has no player
  // record.
  if (PassesItsThrower(player.owner, other.owner)) return false;
  if (player.owner == nullptr || !queries.HasPlayerRecord(*player.owner)) return true;
  if (player.KeepsOut(other)) return false;
  // Refuses what the player is holding and the player's own shapes.
  return !Is(queries.HeldObject(*player.owner), other.owner) && player.owner != other.owner;
}

bool PlayerShapeFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const PhysicsShape* own = ShapeOfClass(shapeA, shapeB, collision_class::kPlayer);
  const Party player(own);
  const Party other(OtherShape(shapeA, shapeB, own));
  // A missing owner refuses the contact here, whereas PlayerObjectFilter and NpcShapeFilter allow
  // it. The calls below dereference both owners and rely on this test.
  if (player.owner == nullptr || other.owner == nullptr || player.owner == other.owner) return false;
  // A shape without a primitive cannot be disabled and goes on to the other tests.
  if (other.primitive != nullptr && !other.primitive->IsEnabled()) return false;
  CharacterContactQueries& queries = GetCharacterContactQueries();
  Instance* holder = queries.Holder(*other.owner);
  // Holding is asked from both ends, and either answer is enough to refuse.
  if (Is(holder, player.owner) || Is(queries.HeldObject(*player.owner), other.owner)) return false;
  if (PassesItsThrower(player.owner, other.owner)) return false;
  if (player.KeepsOut(other)) return false;
  const bool only547 = queries.PropertyBool(*player.owner, character_state::kTargetOnly);
  const bool only548 = queries.PropertyBool(*player.owner, character_state::kTargetOffensiveOnly);
  // An NPC holder with property 549 cancels the player's 548 but not 547. With 548 alone and such
  // a holder, the contact is allowed without looking at the target; with 547 as well, the target
  // rule still runs.
  const bool holderHitsTarget = holder != nullptr && (holder->flags & Instance::kNpcFlag) != 0 &&
                                queries.PropertyBool(*holder, character_state::kHitsTargetOfHolder);
  if (!(only547 || (only548 && !holderHitsTarget))) return true;
  return TargetRuleAllows(only547, only548, queries.SensedTarget(*player.owner), other);
}

bool PlayerPlayerFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const Party a(shapeA);
  const Party b(shapeB);
  if (a.owner != nullptr && a.owner == b.owner) return false;
  // Either side may be the striker, so the keep-out test runs in both directions.
  return !b.KeepsOut(a) && !a.KeepsOut(b);
}

bool CharacterPairFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const Party a(shapeA);
  const Party b(shapeB);
  // The null test keeps two ownerless shapes from counting as one character.
  if (a.owner != nullptr && a.owner == b.owner) return false;
  if (b.KeepsOut(a) || a.KeepsOut(b)) return false;
  CharacterContactQueries& queries = GetCharacterContactQueries();
  if (a.IsNpc()) {
    // Alliance matters only when one side is offensive, so the bodies of allied NPCs still touch
    // each other.
    if (b.IsNpc() && (a.Offensive() || b.Offensive()) && queries.SameAlliance(*a.owner, *b.owner)) return false;
    // Entry 51 on either NPC refuses the pair. It is asked only of sides flagged as NPCs, which
    // also guarantees a non-null owner; a data proxy of another kind is skipped.
    if (queries.StateEntry(*a.owner, character_state::kNoCharacterContactEntry)) return false;
  }
  return !(b.IsNpc() && queries.StateEntry(*b.owner, character_state::kNoCharacterContactEntry));
}

bool NpcShapeFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const PhysicsShape* own = ShapeOfClass(shapeA, shapeB, collision_class::kNpc);
  const Party npc(own);
  const Party other(OtherShape(shapeA, shapeB, own));
  if (npc.owner == nullptr || other.owner == nullptr) return true;
  CharacterContactQueries& queries = GetCharacterContactQueries();
  // An offensive primitive carried by an ally is refused first, even if this NPC's listener lets
  // offensive primitives in.
  if (other.Offensive() && queries.CarriedByAlly(*other.owner, *npc.owner)) return false;
  if (Is(queries.Holder(*other.owner), npc.owner) || npc.owner == other.owner) return false;
  if (PassesItsThrower(npc.owner, other.owner)) return false;
  if (npc.KeepsOut(other)) return false;
  // The target rule is only for a flagged NPC that has its component; other owners in this class
  // stop here with the contact allowed.
  if (!npc.IsNpc() || !queries.HasNpcComponent(*npc.owner)) return true;
  const bool only547 = queries.PropertyBool(*npc.owner, character_state::kTargetOnly);
  const bool only548 = queries.PropertyBool(*npc.owner, character_state::kTargetOffensiveOnly);
  if (!only547 && !only548) return true;
  return TargetRuleAllows(only547, only548, queries.CurrentTarget(*npc.owner), other);
}

bool NpcPlayerFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const PhysicsShape* own = ShapeOfClass(shapeA, shapeB, collision_class::kNpc);
  const Party npc(own);
  const Party player(OtherShape(shapeA, shapeB, own));
  // An NPC shape with a primitive meets the player only if one side is offensive in the wide
  // sense. An NPC shape without a primitive is exempt and goes on.
  if (npc.primitive != nullptr && !npc.OffensiveWide() && !player.OffensiveWide()) return false;
  if (player.KeepsOut(npc) || npc.KeepsOut(player)) return false;
  // The class and keep-out tests above need no owners; everything below dereferences both.
  if (npc.owner == nullptr || player.owner == nullptr) return true;
  CharacterContactQueries& queries = GetCharacterContactQueries();
  if (queries.StateEntry(*player.owner, character_state::kNoCharacterContactEntry) ||
      queries.PropertyBool(*npc.owner, character_state::kNoContact)) {
    return false;
  }
  const bool player547 = queries.PropertyBool(*player.owner, character_state::kTargetOnly);
  const bool player548 = queries.PropertyBool(*player.owner, character_state::kTargetOffensiveOnly);
  // The NPC's own 549 lifts the player's 548 but never 547. With 548 alone and this NPC as the
  // sensed target, only the NPC's wide offensive shapes are refused.
  if ((player547 || (player548 && !queries.PropertyBool(*npc.owner, character_state::kHitsTargetOfHolder))) &&
      Is(queries.SensedTarget(*player.owner), npc.owner)) {
    if (player547 || (player548 && npc.OffensiveWide())) return false;
  }
  // While the player is seizing, the seized enemy does not touch the player at all, whatever the
  // shapes' classes.
  if (queries.PropertyBool(*player.owner, character_state::kSeizing) &&
      Is(queries.SeizedEnemy(*player.owner), npc.owner)) {
    return false;
  }
  const bool npc547 = queries.PropertyBool(*npc.owner, character_state::kTargetOnly);
  const bool npc548 = queries.PropertyBool(*npc.owner, character_state::kTargetOffensiveOnly);
  // The same rule from the NPC's side, with its current target; here 549 gives no exemption. Past
  // this test one of the two properties is set, so without 547 it must be 548, which refuses only
  // the player's wide offensive shapes.
  if ((npc547 || npc548) && Is(queries.CurrentTarget(*npc.owner), player.owner)) {
    if (npc547 || player.OffensiveWide()) return false;
  }
  return !(queries.PropertyBool(*npc.owner, character_state::kSeizing) &&
           Is(queries.SeizedTarget(*npc.owner), player.owner));
}

bool NpcStaticFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const Party npc(ShapeOfClass(shapeA, shapeB, collision_class::kNpc));
  if (npc.owner == nullptr) return true;
  CharacterContactQueries& queries = GetCharacterContactQueries();
  // An inactive NPC loses contact with the static world, and so does one with property 552.
  return queries.NpcActive(*npc.owner) && !queries.PropertyBool(*npc.owner, character_state::kIgnoresStatic);
}

bool SameCharacterFilter(int32_t, PhysicsShape* shapeA, PhysicsShape* shapeB) {
  const ShapeUserRecord* a = GetShapeUserRecord(shapeA);
  const ShapeUserRecord* b = GetShapeUserRecord(shapeB);
  // Refuses only when both object records exist and report the same character; if anything is
  // missing on the way, the contact is allowed.
  return a == nullptr || b == nullptr || a->objectRecord == nullptr || b->objectRecord == nullptr ||
         !a->objectRecord->SameCharacter(*b->objectRecord);
}

void InstallCharacterFilters(PhysicsWorld& world) {
  using namespace collision_class;
  struct FilterEntry {
    uint8_t a, b;
    PairFilterFunction filter;
  };
  // The order of classes in a row need not match the order of the shapes in a call: filters with
  // distinct sides pick their own shape by class, and the others treat both sides alike.
  // PlayerObjectFilter and CharacterPairFilter each serve two pairs, so a change to either affects
  // both.
  const FilterEntry filters[] = {
      {kPlayer, kStaticWorld, &PlayerStaticFilter}, {kPlayer, kLooseObject, &PlayerObjectFilter},
      {kDataProxy, kPlayer, &PlayerObjectFilter},   {kPlayer, kInstanceCollision, &PlayerShapeFilter},
      {kPlayer, kPlayer, &PlayerPlayerFilter},      {kDataProxy, kNpc, &CharacterPairFilter},
      {kNpc, kNpc, &CharacterPairFilter},           {kNpc, kInstanceCollision, &NpcShapeFilter},
      {kNpc, kPlayer, &NpcPlayerFilter},            {kNpc, kStaticWorld, &NpcStaticFilter},
      {kDataProxy, kDataProxy, &SameCharacterFilter},
  };
  for (const FilterEntry& e : filters) world.SetPairFilter(e.a, e.b, e.filter);
}

ServiceSlot<CharacterContactQueries>& CharacterContactQueriesSlot() {
  // Declared before the slot, which is built from it and falls back on its answers.
  static NoCharacterContactQueries least;
  static ServiceSlot<CharacterContactQueries> slot(least);
  return slot;
}

}  // namespace zyn
