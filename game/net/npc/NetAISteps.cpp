// The replicated NPC's frame steps: the master copies the NPC's changed values into the
// datasets and sends them; a duplica applies what arrived to its driven NPC.

#include <cstdint>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/npc/NetAI.h"
#include "game/net/npc/NetAINpc.h"
#include "game/net/npc/NetAI_Bools.h"
#include "game/net/npc/NetAI_DesiredMoveSpeed.h"
#include "game/net/npc/NetAI_Inventory.h"
#include "game/net/npc/NetAI_JumpTotalTimeInAir.h"
#include "game/net/npc/NetAI_NavHelper.h"
#include "game/net/npc/NetAI_StateControl.h"
#include "game/net/npc/NetAI_Targeting.h"
#include "game/net/npc/NetAI_TurnAngle.h"
#include "game/net/npc/NetAI_UsableObject.h"
#include "game/net/wire/DDLClassMetaType.h"

namespace zyn {

namespace {

// Degrees in one turn step.
constexpr float kDegreesPerStep = 2.0f;

// Handle 0 is never looked up. It yields null, and so does a handle whose object does not resolve
// or has no game instance, so a caller cannot tell these cases apart and reads each as no object.
Instance* InstanceOfHandle(Corvane::DOHandle handle) {
  const NetInstance* object = handle.GetValue() != 0 ? NetInstance::Resolve(handle.GetValue()) : nullptr;
  return object != nullptr ? object->GetGameInstance() : nullptr;
}

}  // namespace

// --- Master ---------------------------------------------------------------------------------

void NetAI::PostUpdate() {
  // The base step runs on every station, before the guard. The steps after it run only on the
  // settled master with an instance, which PublishInventory relies on when it dereferences
  // GetGameInstance() unchecked.
  NetInstance::PostUpdate();
  if (!IsSettledMaster() || GetGameInstance() == nullptr) return;
  PublishTargets();
  PublishBools();
  PublishTransitions();
  PublishInventory();
  PublishNavHelper();
  PublishUsableObject();
  PublishJumpTime();
}

void NetAI::PublishTargets() {
  // The comparison has to come before the assignments: once the copies are written into the
  // dataset the two are equal and the change could no longer be seen. PublishBools and
  // PublishNavHelper keep the same order.
  const bool changed = m_dsTargeting.m_hCurrTarget.GetValue() != currentTargetCopy_ ||
                       m_dsTargeting.m_hBestTarget.GetValue() != bestTargetCopy_;
  m_dsTargeting.m_hCurrTarget = Corvane::DOHandle(currentTargetCopy_);
  m_dsTargeting.m_hBestTarget = Corvane::DOHandle(bestTargetCopy_);
  if (changed) UpdateDataSet(&m_dsTargeting);
}

void NetAI::PublishBools() {
  const bool changed = m_dsBools.m_bHeroAttackEnabled != heroAttackCopy_ || m_dsBools.m_bDebugMe != debugCopy_ ||
                       m_dsBools.m_bNpcMarkupIsBraced != bracedCopy_;
  m_dsBools.m_bHeroAttackEnabled = heroAttackCopy_;
  m_dsBools.m_bDebugMe = debugCopy_;
  m_dsBools.m_bNpcMarkupIsBraced = bracedCopy_;
  if (changed) UpdateDataSet(&m_dsBools);
}

// A frame without transitions sends nothing and leaves the dataset's list as it was. Otherwise the
// list is rebuilt from the queue, so an update carries just the transitions gathered since the
// last one.
void NetAI::PublishTransitions() {
  if (transitions_.IsEmpty()) return;
  m_dsStateControl.m_TransitionIndices.Clear();
  const uint32_t count = transitions_.Count();
  for (uint32_t i = 0; i < count; ++i) {
    // Every index but the frame's last says another one follows in the same frame.
    const uint16_t index = transitions_.At(i) & kTransitionIndexMask;
    // The flag marks the entries of one frame as a group for ApplyQueuedTransitions. Queued
    // indices 5, 9 and 2 go out as 5 with the flag, 9 with the flag and a plain 2; a single
    // transition goes out plain. The mask above removes any flag the queued entry already had.
    m_dsStateControl.m_TransitionIndices.PushBack(i + 1 < count ? static_cast<uint16_t>(index | kGroupFlag) : index);
  }
  UpdateDataSet(&m_dsStateControl);
  // Emptied only after the list is built and handed over; entries left here would be sent again
  // next frame.
  transitions_.Clear();
}

void NetAI::PublishInventory() {
  if (!inventoryChanged_) return;
  Instance& npc = *GetGameInstance();
  NetAINpc& answers = GetNetAINpc();
  auto& slots = m_dsInventory.m_EquippedWeapons;
  // Bounded by the dataset's own list as well as by kWeaponSlots, so a shorter list is never
  // written past its end.
  for (uint32_t slot = 0; slot < kWeaponSlots && slot < slots.Size(); ++slot) {
    Corvane::NetAI_WeaponSlot entry;
    entry.m_hInstance = 0;
    entry.m_WeaponIndex = 0;
    // A slot that cannot be read keeps what the dataset held before; the zeroed entry is not
    // stored for it.
    if (!answers.ReadWeaponSlot(npc, slot, &entry.m_hInstance, &entry.m_WeaponIndex)) continue;
    slots.Set(slot, Corvane::DDLClassMetaType<Corvane::NetAI_WeaponSlot>(entry));
  }
  // Despite its name the field carries the id of the weapon in hand; ApplyInventory passes it to
  // SelectWeapon on the duplica.
  m_dsInventory.m_InventoryState = answers.CurrentWeapon(npc);
  UpdateDataSet(&m_dsInventory);
  inventoryChanged_ = false;
}

void NetAI::PublishNavHelper() {
  // The two copies are narrowed here exactly as they are when stored. Without the casts a value
  // that does not fit in 8 bits, say 258 stored as 2, would look changed in every frame and be
  // sent each time.
  const bool changed = m_dsNavHelper.m_Npc_Custom_Nav_Helper_Subtype != navSubtypeCopy_ ||
                       m_dsNavHelper.m_OrientMode != static_cast<uint8_t>(orientModeCopy_) ||
                       m_dsNavHelper.m_rangedAttackDir != static_cast<uint8_t>(rangedDirectionCopy_);
  m_dsNavHelper.m_Npc_Custom_Nav_Helper_Subtype = navSubtypeCopy_;
  m_dsNavHelper.m_OrientMode = static_cast<uint8_t>(orientModeCopy_);
  m_dsNavHelper.m_rangedAttackDir = static_cast<uint8_t>(rangedDirectionCopy_);
  if (changed) UpdateDataSet(&m_dsNavHelper);
}

void NetAI::PublishUsableObject() {
  if (m_dsUsableObject.m_hUseableObject.GetValue() == usableCopy_) return;
  m_dsUsableObject.m_hUseableObject = Corvane::DOHandle(usableCopy_);
  UpdateDataSet(&m_dsUsableObject);
}

void NetAI::PublishJumpTime() {
  // An exact float comparison: however small the difference, it is sent, and an unchanged time
  // costs no update.
  if (m_dsJumpTotalTimeInAir.m_fJumpTotalTimeInAir == jumpTimeCopy_) return;
  m_dsJumpTotalTimeInAir.m_fJumpTotalTimeInAir = jumpTimeCopy_;
  UpdateDataSet(&m_dsJumpTotalTimeInAir);
}

// --- Duplica --------------------------------------------------------------------------------

Instance* NetAI::DrivenNpc() const { return IsADuplicationMaster() ? nullptr : GetGameInstance(); }

// Brings a new duplica in line with the values its datasets already hold, since the Apply steps
// otherwise run only when an update arrives.
void NetAI::Initialize() {
  NetInstance::Initialize();
  if (Instance* npc = DrivenNpc()) {
    ApplyTargets(*npc);
    ApplyTurnAngle(*npc);
    ApplyJumpTime(*npc);
    // Forced, because the received mode may equal the copy's starting value; the comparison would
    // then skip it and the mover would never be told its mode.
    ApplyNavHelper(*npc, true);
    ApplyBools(*npc);
  }
  // Outside the block on purpose of order: the entries only go into the queue, which needs no
  // instance, and PreUpdate takes them once there is one to drive.
  ApplyReceivedTransitions();
  // Makes the first step after setup handle the weapons on either side: PostUpdate publishes them
  // on the master, PreUpdate sets them on a duplica.
  inventoryChanged_ = true;
}

// Splits updates by when they can take effect. Targets, flags, navigation, speed, turn and jump
// time are applied at once; weapons and the used object are only marked, and transitions queued,
// for the next PreUpdate. Without a driven NPC, on the master or before an instance is bound, the
// call does nothing.
void NetAI::OnDataSetReceived(uint8_t index) {
  Instance* npc = DrivenNpc();
  if (npc == nullptr) return;
  if (index == NetAI_Targeting::kDataSetIndex) {
    ApplyTargets(*npc);
  } else if (index == NetAI_Bools::kDataSetIndex) {
    ApplyBools(*npc);
  } else if (index == NetAI_NavHelper::kDataSetIndex) {
    ApplyNavHelper(*npc, false);
  } else if (index == NetAI_DesiredMoveSpeed::kDataSetIndex) {
    GetNetAINpc().SetVariableFloat(*npc, "npc_desired_move_speed_per_second", m_dsDesiredMoveSpeed.m_desiredMoveSpeed);
  } else if (index == NetAI_TurnAngle::kDataSetIndex) {
    ApplyTurnAngle(*npc);
  } else if (index == NetAI_JumpTotalTimeInAir::kDataSetIndex) {
    ApplyJumpTime(*npc);
  } else if (index == NetAI_Inventory::kDataSetIndex) {
    inventoryChanged_ = true;
  } else if (index == NetAI_UsableObject::kDataSetIndex) {
    usableChanged_ = true;
  } else if (index == NetAI_StateControl::kDataSetIndex) {
    ApplyReceivedTransitions();
  }
}

void NetAI::ApplyTargets(Instance& npc) {
  GetNetAINpc().SetTargets(npc, InstanceOfHandle(m_dsTargeting.m_hCurrTarget),
                           InstanceOfHandle(m_dsTargeting.m_hBestTarget));
}

// On a duplica the copy holds the value last applied, while on the master it is the source to
// publish. Of the three flags only the hero attack one is passed on here, and only when it
// differs.
void NetAI::ApplyBools(Instance& npc) {
  if (m_dsBools.m_bHeroAttackEnabled == heroAttackCopy_) return;
  heroAttackCopy_ = m_dsBools.m_bHeroAttackEnabled;
  GetNetAINpc().SetVariableBool(npc, "heroic_attack_active", heroAttackCopy_);
}

void NetAI::ApplyNavHelper(Instance& npc, bool forceOrient) {
  NetAINpc& answers = GetNetAINpc();
  // One update carries all three fields, so each is compared by itself; a new attack direction
  // does not set the subtype or the orientation again.
  if (m_dsNavHelper.m_Npc_Custom_Nav_Helper_Subtype != navSubtypeCopy_) {
    navSubtypeCopy_ = m_dsNavHelper.m_Npc_Custom_Nav_Helper_Subtype;
    answers.SetVariableInt(npc, "npc_custom_nav_helper_subtype", navSubtypeCopy_);
  }
  if (forceOrient || m_dsNavHelper.m_OrientMode != orientModeCopy_) {
    orientModeCopy_ = m_dsNavHelper.m_OrientMode;
    answers.SetOrientMode(npc, orientModeCopy_);
  }
  if (m_dsNavHelper.m_rangedAttackDir != rangedDirectionCopy_) {
    rangedDirectionCopy_ = m_dsNavHelper.m_rangedAttackDir;
    answers.SetVariableInt(npc, "npc_ranged_attack_direction", static_cast<int32_t>(rangedDirectionCopy_));
  }
}

void NetAI::ApplyTurnAngle(Instance& npc) {
  // The wire value counts steps of 2 degrees: 45 steps are 90 degrees, handed on as about 1.571
  // radians.
  const float degrees = static_cast<float>(m_dsTurnAngle.m_angleStep2Deg) * kDegreesPerStep;
  GetNetAINpc().TurnTo(npc, degrees * kRadiansPerDegree);
}

void NetAI::ApplyJumpTime(Instance& npc) {
  if (m_dsJumpTotalTimeInAir.m_fJumpTotalTimeInAir == jumpTimeCopy_) return;
  jumpTimeCopy_ = m_dsJumpTotalTimeInAir.m_fJumpTotalTimeInAir;
  GetNetAINpc().SetJumpTimeInAir(npc, jumpTimeCopy_);
}

void NetAI::ApplyReceivedTransitions() {
  const auto& received = m_dsStateControl.m_TransitionIndices;
  // Entries keep their group flag in the queue. Past kDuplicaQueuedTransitions the oldest are
  // dropped, so a duplica that falls behind loses old transitions instead of lagging ever further.
  for (uint32_t i = 0; i < received.Size(); ++i) transitions_.Push(received[i], kDuplicaQueuedTransitions);
}

void NetAI::PreUpdate() {
  NetInstance::PreUpdate();
  Instance* npc = DrivenNpc();
  if (npc == nullptr) return;
  ApplyQueuedTransitions(*npc);
  ApplyInventory(*npc);
  ApplyUsableObject(*npc);
}

// Takes at least one entry per frame when there is one. With 5 flagged, 9 flagged and a plain 2
// queued, this call takes 5, goes on because 9 is flagged too, takes 9 and stops before the plain
// 2, which the next call takes.
void NetAI::ApplyQueuedTransitions(Instance& npc) {
  NetAINpc& answers = GetNetAINpc();
  while (!transitions_.IsEmpty()) {
    const uint16_t entry = transitions_.PopFront();
    answers.TakeTransition(npc, entry & kTransitionIndexMask);
    // A group goes on while the one just taken and the next both carry the flag.
    if ((entry & kGroupFlag) == 0 || transitions_.IsEmpty() || (transitions_.Front() & kGroupFlag) == 0) break;
  }
}

void NetAI::ApplyInventory(Instance& npc) {
  if (!inventoryChanged_) return;
  NetAINpc& answers = GetNetAINpc();
  const auto& slots = m_dsInventory.m_EquippedWeapons;
  // A list shorter than kWeaponSlots counts as incomplete, so the mark stays and the next frame
  // tries again.
  bool all = slots.Size() >= kWeaponSlots;
  // Only the slots that arrived are set; the mark stays until all three are.
  for (uint32_t slot = 0; slot < kWeaponSlots && slot < slots.Size(); ++slot) {
    const Corvane::NetAI_WeaponSlot& entry = slots[slot].value;
    // A failure does not end the loop: the other slots are still set. On a retry every slot is set
    // again, including those that succeeded before.
    if (!answers.SetWeaponSlot(npc, slot, entry.m_hInstance, entry.m_WeaponIndex)) all = false;
  }
  if (!all) return;
  // Selected only after all slots are filled, as the weapon to hold may be in the one that was
  // still missing.
  answers.SelectWeapon(npc, static_cast<int32_t>(m_dsInventory.m_InventoryState));
  inventoryChanged_ = false;
}

void NetAI::ApplyUsableObject(Instance& npc) {
  if (!usableChanged_) return;
  // Cleared before the handle is resolved, so each update gets one attempt: a handle that is 0 or
  // does not resolve uses nothing and is not tried again, unlike the weapons.
  usableChanged_ = false;
  usableCopy_ = m_dsUsableObject.m_hUseableObject.GetValue();
  if (Instance* object = InstanceOfHandle(m_dsUsableObject.m_hUseableObject)) GetNetAINpc().UseObject(npc, *object);
}

}  // namespace zyn
