// The "goapaibase" natives that steer the NPC itself: how long since it was shot at or last
// fired, the first target it tracks, its keyed values, its movement profile and speed factors,
// its weapon and held item, its moves and stops, and its control event (with the next node of
// its waypoint set).
#include <cstdint>
#include <iterator>

#include "engine/instance/Instance.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/scripts/natives/GoapAiNatives.h"

namespace {

using zyn::BuiltNative;

/// The weapon definition flags native 26 asks for.
constexpr int32_t kRangedWeaponFlags = 4;
/// The keyed value native 10 sets.
constexpr int32_t kScriptKeyedValue = 1;
/// The item kinds natives 23 and 25 ask of the held item's definition (its 72nd word, the
/// record the item answers to its definition query), 4 being a thrown weapon.
constexpr int32_t kHeldItemKindA = 3, kHeldItemKindThrown = 4;

/// Milliseconds since `stamp` as a float; 0 for a stamp never taken.
float MsSince(uint32_t stamp) { return stamp != 0 ? static_cast<float>(NpcNow() - stamp) : 0.0f; }

// 5, 6: milliseconds since the NPC was last shot at.
void MsSinceShotAt(void* self, uint32_t, const uint32_t*, void* result) {
  if (const NpcComponent* npc = GoapAiNpcOf(self)) zyn::StoreFloatResult(result, MsSince(npc->shotAtTime));
}

// 7: milliseconds since the NPC last fired.
void MsSinceLastShot(void* self, uint32_t, const uint32_t*, void* result) {
  if (const NpcComponent* npc = GoapAiNpcOf(self)) zyn::StoreFloatResult(result, MsSince(npc->lastShotTime));
}

// 9: the script object of the first instance of the NPC's target list (null when stale).
void FirstTrackedObject(void* self, uint32_t, const uint32_t*, void* result) {
  if (const NpcComponent* npc = GoapAiNpcOf(self)) StoreInstanceObject(result, npc->GetTargetListInstance(0));
}

// 10: the script's keyed value, unless 0 (a key the AI does not hold changes nothing).
void SetScriptKeyedValue(void* self, uint32_t n, const uint32_t* a, void*) {
  NpcComponent* npc = GoapAiNpcOf(self);
  const int32_t value = zyn::IntArgument(n, a, 0);
  if (npc != nullptr && value != 0) npc->SetKeyedValue(kScriptKeyedValue, value);
}

// 23, 25: whether the held item (item slot 0) is live and of the kind.
template <int32_t kind>
void HoldsItemOfKind(void* self, uint32_t, const uint32_t*, void* result) {
  if (const NpcComponent* npc = GoapAiNpcOf(self)) zyn::StoreBoolResult(result, zyn::ItemKindOf(npc->GetItemInstance(0)) == kind);
}

// 27: the flag byte of the held item's definition (false without one).
void HeldItemFlag(void* self, uint32_t, const uint32_t*, void* result) {
  if (const NpcComponent* npc = GoapAiNpcOf(self)) zyn::StoreBoolResult(result, npc->ItemFlag(0) != 0);
}

// 17: the movement profile chosen anew, running when asked.
void ChooseMoverProfile(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NpcComponent* npc = GoapAiNpcOf(self)) npc->ApplyMovementProfile(zyn::BoolArgument(n, a, 0));
}

// 26: whether the NPC's weapon is a ranged one.
void HasRangedWeapon(void* self, uint32_t, const uint32_t*, void* result) {
  if (const NpcComponent* npc = GoapAiNpcOf(self))
    zyn::StoreBoolResult(result, npc->GetWeaponDefinitionFlags() == kRangedWeaponFlags);
}

// 30: the NPC moves to the position (a repeat of its active order changes nothing); a network
// client's NPC follows its host.
void MoveToPoint(void* self, uint32_t n, const uint32_t* a, void*) {
  NpcComponent* npc = GoapAiNpcOf(self);
  float p[3];
  if (npc == nullptr || !zyn::ReadFloats(zyn::WordArgument(n, a, 0), p, 3)) return;
  if (GetNpcNetwork().Role() == NpcNetRole::kClient) return;
  npc->SetMoverEnabled(true);
  npc->Goto({p[0], p[1], p[2], 0.0f}, false, false, -1.0f, -1.0f, nullptr);
  npc->ApplyMovementProfile(false);
}

// 31: the NPC stops.
void StopMove(void* self, uint32_t, const uint32_t*, void*) {
  if (NpcComponent* npc = GoapAiNpcOf(self)) npc->StopMoving();
}

// 32, 33: the first and third speed factors (the mover takes a changed one).
void SetSpeedFactorA(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NpcComponent* npc = GoapAiNpcOf(self)) npc->SetSpeedFactor1(zyn::FloatArgument(n, a, 0));
}
void SetSpeedFactorB(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NpcComponent* npc = GoapAiNpcOf(self)) npc->SetSpeedFactor3(zyn::FloatArgument(n, a, 0));
}

// 42: the NPC's control event, once until cleared.
void PostControlEvent(void* self, uint32_t, const uint32_t*, void*) {
  if (NpcComponent* npc = GoapAiNpcOf(self)) npc->RaiseOnce(false);
}

// 43: the node becomes the next point of the NPC's waypoint set, then the control event; a
// node of another unit, or outside the set, gives nothing.
void GoToWaypointNode(void* self, uint32_t n, const uint32_t* a, void*) {
  NpcComponent* npc = GoapAiNpcOf(self);
  int32_t unitId = -1, index = -1;
  if (npc == nullptr || !WaypointNodeOfValue(zyn::WordArgument(n, a, 0), &unitId, &index) || unitId < 0) return;
  const zyn::UnitMarkerRef set = npc->GetWaypointSet();
  const zyn::WaypointSet* record = zyn::ResolveWaypointSet(set);
  if (record == nullptr || unitId != set.unitId || index < 0 || static_cast<uint32_t>(index) >= record->pointCount) return;
  npc->markers.pendingWaypointIndex = index;
  npc->RaiseOnce(false);
}

constexpr BuiltNative kSteeringNatives[] = {
    {5, &MsSinceShotAt},     {6, &MsSinceShotAt},   {7, &MsSinceLastShot}, {9, &FirstTrackedObject},
    {10, &SetScriptKeyedValue}, {17, &ChooseMoverProfile}, {23, &HoldsItemOfKind<kHeldItemKindA>},
    {25, &HoldsItemOfKind<kHeldItemKindThrown>}, {26, &HasRangedWeapon}, {27, &HeldItemFlag},
    {30, &MoveToPoint},      {31, &StopMove},
    {32, &SetSpeedFactorA},  {33, &SetSpeedFactorB}, {42, &PostControlEvent}, {43, &GoToWaypointNode},
};
static_assert(std::size(kSteeringNatives) == kGoapAiSteeringNativeCount);

}  // namespace

std::span<const BuiltNative> GoapAiSteeringNatives() { return kSteeringNatives; }
