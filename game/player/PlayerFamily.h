#pragma once
// The player's object family (130): its birth and removal slots create the instance's player
// through the player list and run its start-up, or tear it down; its query and message slots
// answer for the player. Every routine does nothing for an instance without a player.
//
//   zyn::RegisterPlayerFamily();                          // after the game families
//   zyn::Instance::SendMessage(hero, id, data);           // reaches PlayerMessage
//   uintptr_t answer = zyn::Instance::Query(hero, 29);    // reaches PlayerQuery

#include <cstdint>

namespace zyn {

class Instance;
class Player;
class ProxyComponent;

inline constexpr uint32_t kPlayerFamily = 130;
/// The gravity the force table returns to (vertical speed per frame).
inline constexpr float kDefaultGravity = -1.7888844f;

/// Registers family 130 with the player's routines, keeping what the game families put in
/// its other slots.
void RegisterPlayerFamily();

/// Slots 0 and 1: with the removal flag set, tears the instance's player down; else creates
/// the player and starts it. The player, or null.
Player* PlayerCreation(Instance* instance);
/// The start-up of a new player: binds it to its instance's components.
void PlayerStartUp(Player& player);
/// Slot 5: the player's answer to a query; other ids go to the base answers.
uintptr_t PlayerQuery(Instance* instance, uint32_t queryId);
/// Query 257's answer over a proxy's kept contacts: the deepest (largest negated separation)
/// of those whose shape's body, or whose shape's owner instance, is `body`; 0 when none is
/// positive; rounded up.
uint32_t ProxyContactDepth(const ProxyComponent& proxy, const void* body);
/// Slot 6: a message to the player: handled at once, dispatched, or queued.
void PlayerMessage(Instance* instance, uint32_t messageId, const void* data);

}  // namespace zyn
