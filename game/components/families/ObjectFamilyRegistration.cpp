/*
 * Binds the game's object families in one pass: the hooks, then the installers and the families'
 * own registrations, then a loop that reads each game family's record back, completes it and
 * registers it again. The order matters because GameRecord builds on what the registry holds at
 * that moment. A family that registers itself after the loop would not have the shared message and
 * settle routines added here.
 */
#include "game/components/families/ObjectFamilyRegistration.h"

#include <algorithm>
#include <iterator>

#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/families/CarryParts.h"
#include "game/components/families/CheckpointFamily.h"
#include "game/components/families/FaderFamily.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/FamilySettle.h"
#include "game/components/families/GameFamilyParts.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/families/MarkupAnchorFamily.h"
#include "game/components/families/PropFamily.h"
#include "game/components/families/TetherFamily.h"
#include "game/components/families/gear/GearFamily.h"
#include "game/components/families/jointed/JointedObjectFamily.h"
#include "game/components/families/partobject/PartObjectFamily.h"
#include "game/components/vehicles/VehicleSetUp.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/families/portable/PortableBirth.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/components/families/uber/UberCompositeQueries.h"
#include "game/components/families/uber/UberObjectComposite_VN8.h"
#include "game/components/parts/BallisticArc.h"
#include "game/components/parts/PieceAtomParts.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/components/fire/GameFlammableState.h"
#include "game/components/water/WaterFrame.h"
#include "game/physics/families/PhysicsFamilyRegistration.h"

namespace zyn {

namespace {

// The families whose Message word is the shared forwarder: all but the player's (130) and
// family 24 (which the engine's input objects answer).
constexpr uint32_t kPlayerFamily = 130;
constexpr uint32_t kOwnMessageFamily = 24;
// The families whose post-physics word is the shared settle routine.
constexpr uint32_t kSettlingFamilies[] = {5, 6, 30, 33, 35, 36, 42, 50};

bool Settles(uint32_t familyId) {
  return std::find(std::begin(kSettlingFamilies), std::end(kSettlingFamilies), familyId) != std::end(kSettlingFamilies);
}

ObjectFamilyRegistration g_registration;  // main thread only

// Counts the routine words that are set; spare is left out. A record with only birth, removal,
// update, message and lateUpdate counts 5. The list is written out by hand, so a routine word
// added to the record must be added here too.
uint32_t CountWords(const ObjectFamilyHandlers& record) {
  const bool words[] = {record.birth != nullptr,       record.removal != nullptr, record.update != nullptr,
                        record.fourth != nullptr,      record.lateUpdate != nullptr, record.query != nullptr,
                        record.message != nullptr};
  uint32_t count = 0;
  for (const bool set : words) count += set ? 1 : 0;
  return count;
}

// Works on a copy of the current record, or on an empty one for a family nobody has registered.
// Family 42, for example, arrives with the three routines from RegisterMarkupAnchorFamily, gets
// ForwardFamilyEvent if its message word is still null, and gets the settle routine. Family 24
// with a null message word keeps it null.
ObjectFamilyHandlers GameRecord(uint32_t familyId) {
  const ObjectFamilyHandlers* current = FindObjectFamily(familyId);
  ObjectFamilyHandlers record = current != nullptr ? *current : ObjectFamilyHandlers{};
  if (record.message == nullptr && familyId != kPlayerFamily && familyId != kOwnMessageFamily)
    record.message = &ForwardFamilyEvent;
  // Unlike the message word, this one is overwritten even when set, so a settling family cannot
  // keep a post-physics routine of its own.
  if (Settles(familyId)) record.lateUpdate = &SettleOnGroundAfterPhysics;
  record.spare = 0;
  return record;
}

}  // namespace

ObjectFamilyRegistration RegisterObjectFamilies() {
  ObjectRegistry& registry = GetObjectRegistry();
  registry.preBirthHook = &GameInstanceBirthStart;
  registry.postBirthHook = &GameInstanceBirthEnd;
  registry.removalHook = &GameInstanceRemove;

  InstallGameFamilyParts();
  RegisterPhysicsObjectFamilies();
  RegisterGearFamily();
  RegisterPortableQuery();
  RegisterPortableInit();
  InstallPortableRules();
  InstallCarryParts();
  InstallBallisticThrowParts();
  InstallPieceAtomParts();
  InstallFlammableStates();
  InstallWaterVolumeParts();
  RegisterTetherFamily();
  RegisterMarkupAnchorFamily();
  RegisterFaderFamily();
  RegisterPartObjectFamily();
  RegisterJointedObjectFamily();
  RegisterProjectileObjectFamilies();
  RegisterCheckpointFamily();
  RegisterPropFamily();
  InstallUberCompositeVN8();
  RegisterUberCompositeQuery();
  InstallGameVehicleParts();
  ObjectFamilyRegistration registration;
  // Must stay below the registrations above, whose routines it picks up from the registry.
  for (const uint32_t id : kGameObjectFamilies) {
    const ObjectFamilyHandlers record = GameRecord(id);
    RegisterObjectFamily(id, record);
    ++registration.familiesBound;
    registration.wordsBound += CountWords(record);
  }
  // Index i ties each result to its name: namedSlots[i] is the slot given to kGameNamedSlots[i].
  for (uint32_t i = 0; i < kGameNamedSlotCount; ++i) registration.namedSlots[i] = AddNamedObject(kGameNamedSlots[i]);
  // Stored whole at the end, so GetObjectFamilyRegistration shows zeros until then. Counting
  // starts from a fresh local, so another run replaces the totals instead of adding to them.
  g_registration = registration;
  return registration;
}

const ObjectFamilyRegistration& GetObjectFamilyRegistration() { return g_registration; }

}  // namespace zyn
