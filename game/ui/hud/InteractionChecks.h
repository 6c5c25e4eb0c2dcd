#pragma once
// What the HUD asks of the gameplay components before it calls a target interactable or usable:
// the interact profile of a player's inventory and its checks, an object's usable test and its
// load state, the health record's refusal of an aim target and its occupied parts, the portable
// record's refusal of a user, the user's weapon range and whether a game rule forbids using a
// target of flag 2. The least checks know no profile, refuse nothing and call every object
// usable, loaded and unoccupied; every weapon reaches any distance.
//
//   if (zyn::GetInteractionChecks().IsUsable(*target)) ...

#include <cstdint>
#include <cstring>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// What the player's senses keep of the target she aims at (five words): its flag byte and the
/// value the reticle is handed (its opacity, a float).
struct HudAimTarget {
  static constexpr uint8_t kUseOnly = 0x01;
  static constexpr uint8_t kRefused = 0x02;  ///< refuses aiming in some game modes
  static constexpr uint8_t kProfileFlag = 0x04;
  static constexpr uint8_t kInteractFlag = 0x08;
  static constexpr uint8_t kPromptFlag = 0x10;
  static constexpr uint8_t kBowTargetFlags = 0x30;
  uint32_t words[5] = {};
  uint8_t Flags() const { return static_cast<uint8_t>(words[0] & 0xFF); }
  /// The flags from bit 7 up, handed to the reticle.
  uint32_t ReticleFlags() const { return words[0] >> 7; }
  float ReticleValue() const {
    float value = 0.0f;
    std::memcpy(&value, &words[3], sizeof value);
    return value;
  }
};

/// A use record the player's senses offer for a target: its kind and two flag bytes.
struct HudUseRecord {
  static constexpr int32_t kUseKind = 1;
  static constexpr uint8_t kUsable = 0x01;
  static constexpr uint8_t kNotByPlayer = 0x40;
  static constexpr uint8_t kSecondRefused = 0x01;
  int32_t kind = 0;
  uint8_t flags = 0;
  uint8_t secondFlags = 0;
};

class InteractionChecks {
 public:
  virtual ~InteractionChecks() = default;
  /// The player has an inventory with an interact profile.
  virtual bool HasInteractProfile(const Instance& player) = 0;
  /// The profile's check of a default interaction request with the second byte given.
  virtual bool ProfileAllowsRequest(const Instance& player, uint8_t secondByte) = 0;
  /// The profile's check of an aim target.
  virtual bool ProfileAllowsAimTarget(const Instance& player, const HudAimTarget& aim) = 0;
  /// The profile forbids the player any use of targets.
  virtual bool ProfileForbidsUse(const Instance& player) = 0;
  /// The object's load state (2: still loading).
  virtual int32_t ObjectLoadState(const Instance& target) = 0;
  virtual bool IsUsable(const Instance& target) = 0;
  /// The health record refuses the aim target, or is empty.
  virtual bool HealthRefuses(const Instance& target, const HudAimTarget& aim) = 0;
  /// The health record has more than one part and one of its occupied slots is active.
  virtual bool HasActiveOccupiedPart(const Instance& target) = 0;
  virtual bool PortableRefuses(const Instance& target, const Instance& player) = 0;
  /// The reach of the user's weapon.
  virtual float WeaponRange(const Instance& user) = 0;
  /// In a network game, a game rule forbids using a target of flag 2.
  virtual bool RuleForbidsRefusedTargets() = 0;
};

class LeastInteractionChecks final : public InteractionChecks {
 public:
  bool HasInteractProfile(const Instance&) override { return false; }
  bool ProfileAllowsRequest(const Instance&, uint8_t) override { return true; }
  bool ProfileAllowsAimTarget(const Instance&, const HudAimTarget&) override { return true; }
  bool ProfileForbidsUse(const Instance&) override { return false; }
  int32_t ObjectLoadState(const Instance&) override { return 0; }
  bool IsUsable(const Instance&) override { return true; }
  bool HealthRefuses(const Instance&, const HudAimTarget&) override { return false; }
  bool HasActiveOccupiedPart(const Instance&) override { return false; }
  bool PortableRefuses(const Instance&, const Instance&) override { return false; }
  float WeaponRange(const Instance&) override { return kAnyDistance; }
  bool RuleForbidsRefusedTargets() override { return false; }
  static constexpr float kAnyDistance = 3.4e38f;
};

ServiceSlot<InteractionChecks>& InteractionChecksSlot();
inline InteractionChecks& GetInteractionChecks() { return InteractionChecksSlot().Get(); }

/// The inputs of the target tests beyond the checks: the player's inventory, the game.
struct TargetTestFacts {
  bool hasInventory = false;
  bool networkGame = false;
  int32_t equippedItemType = -1;
  /// The trait each weapon in hand needs to use a target (item type 1, 2, 14, and 14's second).
  uint16_t useTraits[4] = {};
};
/// CanInteractWithTarget: whether the player may interact with the target she aims at.
bool CanInteractWithTarget(const Instance* player, const Instance* target, const HudAimTarget& aim,
                           const TargetTestFacts& facts, InteractionChecks& checks);
/// CanUseTarget: whether the user may use the target through the use record at the distance.
bool CanUseTarget(const Instance& user, const Instance& target, const HudUseRecord& use, float distance,
                  const TargetTestFacts& facts, InteractionChecks& checks, bool (*hasTrait)(const Instance&, uint16_t));

}  // namespace zyn
