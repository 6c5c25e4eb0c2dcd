#pragma once
// The game's contact handlers of the class table: what the game hears when shapes of two
// classes touch (contact notifications, offensive strikes, proxies' contact records, sound
// records) and whether the contacts go on to the solver. They run inside the locked step:
// messages are posted through ContactMessages, proxies and the sound manager record in place.
//
//   zyn::InstallCollisionClassHandlers(*client.World());   // after the client's Initialise
// The NPC-NPC and NPC-player contacts ask the character code (CharacterContactQueries).

#include <cstdint>

namespace zyn {

struct ContactPoint;
class PhysicsWorld;

/// Fills the handlers this file knows; other entries are left as they are.
void InstallCollisionClassHandlers(PhysicsWorld& world);

/// The handlers, for their tests: true = hand the contacts to the solver.
bool StaticContactNotify(ContactPoint* contacts, uint32_t count);
bool ObjectContactNotify(ContactPoint* contacts, uint32_t count);
bool OffensiveOrNotify(ContactPoint* contacts, uint32_t count);
bool OffensiveStrike(ContactPoint* contacts, uint32_t count);
bool ProxyRecord(ContactPoint* contacts, uint32_t count);
bool CharacterContactNotify(ContactPoint* contacts, uint32_t count);
bool PlayerPlayerContact(ContactPoint* contacts, uint32_t count);
bool PlayerStrike(ContactPoint* contacts, uint32_t count);
bool NpcStrike(ContactPoint* contacts, uint32_t count);
bool NpcObjectContact(ContactPoint* contacts, uint32_t count);
bool NpcThrownContact(ContactPoint* contacts, uint32_t count);
bool NpcNpcContact(ContactPoint* contacts, uint32_t count);
bool NpcPlayerContact(ContactPoint* contacts, uint32_t count);
bool SoundRecordsOnly(ContactPoint* contacts, uint32_t count);

}  // namespace zyn
