#pragma once
// How gear items take their messages: the dispatcher installed as every gear item's state
// handler routes each message to the handler of the item's kind (GearKinds.h); the default
// handler hides and shows, refills, counts, attaches to and detaches from a holder, and uses
// the item (toggle, throw, mark, cooldown, count); the kinds with their own handler
// (Healthpack, Personal Light, Torch, Beartrap, Food, Grapple) take what differs and hand the
// rest to it. A handler answers 0 when it took the message.
//
//   zyn::SetStateHandler(*item, &zyn::GearItem::DispatchMessage, 0);    // GearFamily::Init
//   zyn::Instance::SendMessage(item, zyn::kMsgUseItem, &request);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/components/families/HolderMessage.h"
#include "game/physics/families/PersonalLight.h"

namespace zyn {

class Instance;
struct WeaponShotParams;

/// Gear message ids.
inline constexpr uint32_t kGearMsgHide = 0x1243E3A8;
inline constexpr uint32_t kGearMsgShow = 0x0EA4807A;
inline constexpr uint32_t kGearMsgRefill = 0x080583C8;
inline constexpr uint32_t kGearMsgRefillAlso = 0xF6ED0D0C;
inline constexpr uint32_t kGearMsgClearUsed = 0x080000F0;
inline constexpr uint32_t kGearMsgApplyImpulses = 0xEC230967;
inline constexpr uint32_t kGearMsgLightTimer = 0xAE02FEDC;
inline constexpr uint32_t kGearMsgVariant = 0x85FCBAA3;
inline constexpr uint32_t kGearMsgSaveData = 0x8DBA43B4;
inline constexpr uint32_t kGearMsgBodyWake = 0xB4177285;
inline constexpr uint32_t kGearMsgRemoveItem = 0x31F9CD4D;
inline constexpr uint32_t kGearMsgSwitchOff = 0x5B6D5465;
inline constexpr uint32_t kGearMsgPlayIdle = 0x796FC3B0;
inline constexpr uint32_t kGearMsgSetVelocity = 0x39819B68;
inline constexpr uint32_t kGearMsgSetCount = 0x580AF99F;
inline constexpr uint32_t kGearMsgAttachToHolder = 0x2B0BCDCC;
inline constexpr uint32_t kGearMsgDetachFromHolder = 0x293EC205;
inline constexpr uint32_t kGearMsgReattach = 0x15EAA0C4;
inline constexpr uint32_t kGearMsgUseItem = 0x16E068D0;
inline constexpr uint32_t kGearMsgThrow = 0x85782F0C;
inline constexpr uint32_t kGearMsgHeal = 0x2BE70345;

/// The reattach message's record: the bone and, for the grapple, whether it goes onto the
/// record's instance and which.
using GearReattachMessage = ReattachRecord;
/// The saved data the default handler reads (the bytes of query 23's answer): {count, attached byte}.
struct GearSavedCount {
  int16_t count;
  uint8_t attached;
};

/// The gear-light timer the light-timer message starts.
int32_t& GearLightTimer();

struct GearItem {
  /// The state handler of every gear item: the kind's handler, or the default one.
  static uintptr_t DispatchMessage(Instance* instance, const StateMessage& message);
  static uintptr_t DefaultMessage(Instance* instance, const StateMessage& message);
  /// Throws the item's thrown object for kind 3 (the thrown kinds); null for any other kind
  /// or when nothing could be spawned.
  static Instance* Throw(Instance& instance, WeaponShotParams* request);
  /// Places the item's placed object (the record's object, at its mount) on the ground below
  /// the mount and hides the item; null when nothing could be spawned.
  static Instance* Place(Instance& instance);
  /// A present parent lets go of the item, which then hangs from `to` (when not null) at the bone.
  static void Reattach(Instance& item, Instance* to, int16_t bone);
};

struct HealthpackGear {
  static uintptr_t HandleMessage(Instance* instance, const StateMessage& message);
};
struct PersonalLightGear {
  static uintptr_t HandleMessage(Instance* instance, const StateMessage& message);
  /// Kind 4's per-frame routine: the light's own update (PersonalLight.h).
  static void Process(Instance* instance, void* gameState);
};
struct TorchGear {
  static uintptr_t HandleMessage(Instance* instance, const StateMessage& message);
};
struct BeartrapGear {
  static uintptr_t HandleMessage(Instance* instance, const StateMessage& message);
};
/// The current torch: the torch the player carries, set when the torch is used.
InstanceHandle& CurrentTorch();

}  // namespace zyn
