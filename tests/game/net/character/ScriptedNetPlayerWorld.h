/*
 * Installs itself as the game service that the player queries and calls ask, and answers from
 * plain public fields. A test lists instances and fills in their entries; the overrides look those
 * up by instance address, while actions are recorded for the test to read back. Teleports and
 * rotations also change the instance itself, so a later query sees the new place. Instances are
 * held as raw pointers and never owned, so a listed one must stay alive and at the same address
 * while the fixture is queried.
 */
#pragma once
// A game around the replicated player that the tests script: listed players with their
// properties, alliances and health, a local player, the rules' team play and option ratio,
// and a log of every event, message, teleport, move and notice the calls and queries make.
// In force for the fixture's length.
//
//   ::test::ScriptedNetPlayerWorld game;
//   game.AddPlayer(hero).alliance = 4;
//   game.Set(hero, zyn::kPropertyDowned);

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayerWorld.h"

namespace test {

// Implements the game's service interface zyn::NetPlayerWorld, which is a different class from the
// fixture test::NetPlayerWorld.
class ScriptedNetPlayerWorld final : public zyn::NetPlayerWorld {
 public:
  struct Player {
    int32_t alliance = 0;
    int32_t team = 0;
    int16_t clearance = 0;
    float health = -1.0f;  ///< negative: no health component
    // Holding an id means the property is true; a missing id reads false. The two sets are
    // independent, so an id put in one is not seen in the other.
    std::set<int32_t> primary;
    std::set<int32_t> secondary;
    std::map<uint32_t, float> tuning;
    bool carriesFlag = false;
  };

  ScriptedNetPlayerWorld() : use_(zyn::NetPlayerWorldSlot(), *this) {}

  /// Lists the instance as a player character.
  Player& AddPlayer(zyn::Instance& instance) {
    instance.flags |= zyn::Instance::kPlayerFlag;
    // Listing an instance twice would count it twice in PlayerCount while both places share one
    // entry. The reference returned below survives later additions, as std::map does not move its
    // elements.
    order.push_back(&instance);
    return players[&instance];
  }
  // On an instance not yet listed this creates an entry but neither sets the flag nor adds to the
  // order, so PlayerCount does not include it.
  void Set(zyn::Instance& instance, int16_t property, bool secondary = false) {
    (secondary ? players[&instance].secondary : players[&instance].primary).insert(property);
  }
  /// The names of the events sent to the instance, in order.
  std::vector<std::string> EventsOf(const zyn::Instance& instance) const {
    std::vector<std::string> names;
    for (const auto& [to, name] : events) {
      if (to == &instance) names.push_back(name);
    }
    return names;
  }

  uint32_t PlayerCount() override { return static_cast<uint32_t>(order.size()); }
  zyn::Instance* PlayerInstanceAt(uint32_t index) override { return index < order.size() ? order[index] : nullptr; }
  zyn::Instance* LocalPlayerInstance() override { return local; }
  bool IsPlayerCharacter(const zyn::Instance& instance) override {
    // Both are needed: AddPlayer provides the flag and the entry, whereas Set or a lookup such as
    // Alliance can create an entry alone.
    return (instance.flags & zyn::Instance::kPlayerFlag) != 0 && players.count(&instance) != 0;
  }
  bool ReadProperty(zyn::Instance& instance, int16_t id, bool secondary) override {
    // Uses find so that asking about an unknown instance adds no entry, unlike the operator[]
    // lookups below.
    auto found = players.find(&instance);
    if (found == players.end()) return false;
    return (secondary ? found->second.secondary : found->second.primary).count(id) != 0;
  }
  bool IsInState(zyn::Instance&, int16_t, int32_t) override { return false; }
  int32_t Alliance(zyn::Instance& instance) override { return players[&instance].alliance; }
  // Plain equality: 4 and 5 are not friends, while two players left at the default 0 are.
  bool AreAlliancesFriendly(int32_t a, int32_t b) override { return a == b; }
  // A number the test has not set reads 0, and reading it stores that 0.
  float Tuning(zyn::Instance& instance, uint32_t n) override { return players[&instance].tuning[n]; }
  int16_t ClearanceRadius(zyn::Instance& instance) override { return players[&instance].clearance; }
  int32_t TeamNumber(zyn::Instance& instance) override { return players[&instance].team; }
  zyn::Instance* ReviveTarget(zyn::Instance&) override { return reviveTarget; }
  zyn::Instance* CurrentTarget(zyn::Instance&) override { return nullptr; }
  bool HealthFraction(zyn::Instance& instance, float* fraction) override {
    const float health = players[&instance].health;
    // A negative value, such as the default -1, leaves *fraction untouched; 0 is a real fraction
    // and succeeds.
    if (health < 0.0f) return false;
    *fraction = health;
    return true;
  }
  bool IsProtected(zyn::Instance&) override { return false; }
  bool RefusesMelee(zyn::Instance&) override { return false; }
  bool IsRayClear(const zyn::Vector3&, const zyn::Vector3&, zyn::Instance&) override { return true; }
  zyn::Instance* MovingPlatformOf(zyn::Instance&) override { return nullptr; }
  zyn::Instance* AttachmentOf(zyn::Instance&) override { return nullptr; }
  bool CarriesFlag(zyn::Instance& instance) override { return players[&instance].carriesFlag; }
  bool HasCollectible(zyn::Instance&, uint32_t) override { return false; }
  bool HasNotice(zyn::Instance&, uint32_t) override { return false; }

  // The name is copied into a std::string, so the log compares by text and does not depend on the
  // caller's buffer.
  void SendEvent(zyn::Instance& instance, const char* name) override { events.emplace_back(&instance, name); }
  void SendMessage(zyn::Instance& instance, uint32_t messageId) override { messages.emplace_back(&instance, messageId); }
  void Teleport(zyn::Instance& instance, const zyn::Vector3& position) override {
    teleports.emplace_back(&instance, position);
    instance.position = position;
  }
  void SetRotation(zyn::Instance& instance, const zyn::Euler& rotation) override { instance.rotation = rotation; }
  bool ExecuteMeleeMove(zyn::Instance&, zyn::Instance& attacker, int32_t index, zyn::Instance& victim) override {
    moves.push_back({&attacker, index, &victim});
    return true;
  }
  void Ping(zyn::Instance& player, zyn::Instance* pinged, const zyn::Vector3&) override { pings.emplace_back(&player, pinged); }
  void PlayCallForHelp(zyn::Instance& player) override { calledForHelp.push_back(&player); }
  void RemoveTrait(zyn::Instance&, uint16_t trait) override { removedTraits.push_back(trait); }
  void SetInstanceBool(zyn::Instance& instance, const char* name, bool value) override {
    // A later write to the same name on the same instance replaces the earlier one, so this holds
    // final values, not a history.
    variables[{&instance, name}] = value;
  }
  bool ArbitrateInteraction(zyn::NetPlayer&, zyn::Instance&, uint8_t, uint64_t) override { return grantInteraction; }
  bool IsTeamPlay() override { return teamPlay; }
  float OptionRatio() override { return optionRatio; }
  void PlayerKilled(zyn::Instance& killer, zyn::Instance& victim) override { kills.emplace_back(&killer, &victim); }
  void PlayerCollected(zyn::Instance&, uint32_t item) override { collected.push_back(item); }
  void ShowKilledBy(zyn::NetPlayer&) override { ++killedByReports; }

  struct Move {
    zyn::Instance* attacker;
    int32_t index;
    zyn::Instance* victim;
  };

  std::map<const zyn::Instance*, Player> players;
  std::vector<zyn::Instance*> order;
  zyn::Instance* local = nullptr;
  zyn::Instance* reviveTarget = nullptr;
  bool teamPlay = false;
  bool grantInteraction = false;
  float optionRatio = 0.0f;
  std::vector<std::pair<const zyn::Instance*, std::string>> events;
  std::vector<std::pair<const zyn::Instance*, uint32_t>> messages;
  std::vector<std::pair<const zyn::Instance*, zyn::Vector3>> teleports;
  std::vector<Move> moves;
  std::vector<std::pair<const zyn::Instance*, const zyn::Instance*>> pings;
  std::vector<const zyn::Instance*> calledForHelp;
  std::vector<uint16_t> removedTraits;
  std::map<std::pair<const zyn::Instance*, std::string>, bool> variables;
  std::vector<std::pair<const zyn::Instance*, const zyn::Instance*>> kills;
  std::vector<uint32_t> collected;
  int killedByReports = 0;

 private:
  // Declared last, so the fields above exist before the service is installed and are destroyed
  // only after this member.
  zyn::ScopedService<zyn::NetPlayerWorld> use_;
};

}  // namespace test
