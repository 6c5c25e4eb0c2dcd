#pragma once
// The character side the class table's filters and handlers ask, answering what a test sets
// (properties, state entries, records, targets, holders, alliances, body motion); everything
// else as the least queries, but every character has an NPC component.
//
//   ::test::ScriptedCharacters characters;
//   zyn::ScopedService<zyn::CharacterContactQueries> use{zyn::CharacterContactQueriesSlot(), characters};
//   characters.entries.insert({&player, zyn::character_state::kNoStaticEntry});

#include <map>
#include <set>
#include <utility>

#include "engine/core/math/Vector.h"
#include "game/physics/collision/CharacterContactQueries.h"

namespace test {

/// A character's body in the player force table.
struct ScriptedBodyMotion {
  zyn::Vector3 velocity{};
  float mass = 0.0f;
};

class ScriptedCharacters final : public zyn::CharacterContactQueries {
 public:
  bool PropertyBool(zyn::Instance& c, uint32_t p) override { return properties.count({&c, p}) != 0; }
  bool StateEntry(zyn::Instance& c, uint32_t e) override { return entries.count({&c, e}) != 0; }
  bool HasPlayerRecord(zyn::Instance& p) override { return records.count(&p) != 0; }
  zyn::Instance* HeldObject(zyn::Instance& p) override { return Lookup(held, &p); }
  zyn::Instance* SensedTarget(zyn::Instance& p) override { return Lookup(sensed, &p); }
  zyn::Instance* SeizedEnemy(zyn::Instance& p) override { return Lookup(seized, &p); }
  bool HasNpcComponent(zyn::Instance&) override { return true; }
  bool NpcActive(zyn::Instance& n) override { return inactive.count(&n) == 0; }
  zyn::Instance* CurrentTarget(zyn::Instance& n) override { return Lookup(targets, &n); }
  zyn::Instance* SeizedTarget(zyn::Instance& n) override { return Lookup(seized, &n); }
  bool SameAlliance(zyn::Instance&, zyn::Instance&) override { return allied; }
  zyn::Instance* Holder(zyn::Instance& i) override { return Lookup(holders, &i); }
  bool CarriedByAlly(zyn::Instance& i, zyn::Instance&) override { return carriedByAlly.count(&i) != 0; }
  bool AlliancesFriendly(zyn::Instance&, zyn::Instance&) override { return friendly; }
  bool HitsFriends(zyn::Instance& striker) override { return hitsFriends.count(&striker) != 0; }
  bool CharacterBodyMotion(zyn::Instance& c, zyn::Vector3* velocity, float* mass) override {
    const auto it = bodies.find(&c);
    if (it == bodies.end()) return false;
    *velocity = it->second.velocity;
    *mass = it->second.mass;
    return true;
  }

  std::set<std::pair<zyn::Instance*, uint32_t>> properties, entries;
  std::set<zyn::Instance*> records, inactive, carriedByAlly, hitsFriends;
  std::map<zyn::Instance*, zyn::Instance*> held, sensed, seized, targets, holders;
  std::map<zyn::Instance*, ScriptedBodyMotion> bodies;
  bool allied = false;
  bool friendly = false;

 private:
  static zyn::Instance* Lookup(const std::map<zyn::Instance*, zyn::Instance*>& map, zyn::Instance* key) {
    const auto it = map.find(key);
    return it != map.end() ? it->second : nullptr;
  }
};

}  // namespace test
