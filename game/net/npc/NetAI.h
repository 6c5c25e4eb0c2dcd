#pragma once
// A replicated NPC, over the generated NetAI. The host runs the NPC's AI and its master copies
// the few values the other stations need into nine datasets once a frame; every other station
// keeps a driven duplica whose NPC takes its targets, weapons, state-control transitions,
// facing, move speed, jump time and used object from them. Position and rotation travel in the
// replicated instance's datasets.
//
//   zyn::NetAI* npc = zyn::NetAI::CreateForInstance(instance);   // host, with a session
//   npc->SetTurnAngle(radians, false);                             // master setters
//   master frame:  npc->PostUpdate();     duplica frame:  npc->PreUpdate();

#include <cstdint>
#include <vector>

#include "game/net/generated/NetAI_DO.h"
#include "game/net/npc/NetAITransitionQueue.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

class Instance;

class NetAI : public Corvane::_DO_NetAI {
 public:
  /// Birth kinds the master binds with: a part of its parent's composite, or a placed one.
  static constexpr uint8_t kBirthAttachedPart = 4;
  static constexpr uint8_t kBirthPlaced = 1;
  /// The transitions a duplica keeps queued: older ones are dropped.
  static constexpr uint32_t kDuplicaQueuedTransitions = 16;
  /// A transition index flagged so: the next one belongs to the same frame.
  static constexpr uint16_t kGroupFlag = 0x4000;
  static constexpr uint16_t kTransitionIndexMask = 0x3FFF;
  /// The weapon slots the inventory dataset carries.
  static constexpr uint32_t kWeaponSlots = 3;
  /// Orient modes the master copies from the mover.
  static constexpr uint32_t kOrientAlongMovement = 1;
  static constexpr uint32_t kOrientNone = 2;
  /// Dead bands of the often-changing values: turns in 2-degree steps, speeds in units/s.
  static constexpr int32_t kTurnDeadBandSteps = 5;
  static constexpr float kSpeedDeadBand = 5.0f;

  /// A cover point: its index in its world unit.
  struct CoverPoint {
    uint32_t index = 0;
    uint32_t unitID = 0;
  };
  /// A station's last word on whether it sees the NPC.
  struct SeenBy {
    uint32_t station = 0;
    bool seen = false;
  };

  NetAI() = default;
  using Corvane::_DO_NetAI::RMC_CoverPointActive;
  using Corvane::_DO_NetAI::RMC_SeenOnStation;

  /// The host's replicated object of an NPC instance, bound and published; null without a
  /// session or when the kit refuses.
  static NetAI* CreateForInstance(Instance& instance);
  /// The NetAI of a handle; null when it names none.
  static NetAI* Resolve(uint32_t handle);

  // --- Master setters: nothing unless this station is the settled master ---
  /// The game copies of the targets and the used object: the instance's network handle when it
  /// resolves to a replicated instance, else 0.
  void SetBestTarget(const Instance* instance);
  void SetCurrentTarget(const Instance* instance);
  void SetUsableObject(const Instance* instance);
  /// Radians into 2-degree steps; sent beyond the dead band, or forced at one step.
  void SetTurnAngle(float radians, bool force);
  /// Sent beyond the dead band, or forced when not nearly equal.
  void SetDesiredMoveSpeed(float speed, bool force);
  /// A state-control transition taken this frame, sent with the frame's group.
  void QueueTransition(uint16_t index);
  /// The NPC's slots or current weapon changed: the inventory goes out with the next step.
  void MarkInventoryChanged() { inventoryChanged_ = true; }
  void SetJumpTimeInAir(float seconds) { jumpTimeCopy_ = seconds; }
  void SetNavHelperSubtype(uint16_t subtype) { navSubtypeCopy_ = subtype; }
  void SetOrientMode(uint32_t mode) { orientModeCopy_ = mode; }
  void SetRangedAttackDirection(uint32_t direction) { rangedDirectionCopy_ = direction; }
  void SetHeroAttackEnabled(bool on) { heroAttackCopy_ = on; }
  void SetDebugMe(bool on) { debugCopy_ = on; }
  void SetMarkupBraced(bool on) { bracedCopy_ = on; }
  /// The cover point's use starts or ends: every duplica is told (0x204).
  bool SendCoverPointActive(uint32_t coverPointIndex, uint32_t coverPointUnitID, bool active);
  /// Drops the reports of stations that left, then whether any station sees the NPC.
  bool IsSeenByAnyStation();

  // --- Duplica side ---
  /// A change of this station's view goes to the master (0x404).
  void ReportSeen(bool seen);

  // --- Remote calls as they arrive ---
  void RMC_CoverPointActive(uint32_t coverPointIndex, uint32_t coverPointUnitID, bool bActivating);
  void RMC_SeenOnStation(Corvane::DOHandle hStation, bool bSeen);

  // --- The replicated-object life cycle ---
  /// Three empty weapon slots, then the instance's set-up.
  void OnSetUp() override;
  /// A new duplica takes what arrived with its birth.
  void Initialize() override;
  /// The instance's duplica step, then the NPC follows what arrived.
  void PreUpdate() override;
  /// The instance's master step, then the NPC's changed values go out.
  void PostUpdate() override;
  /// A dataset of this class arrived on a duplica (its index, 9 to 17).
  void OnDataSetReceived(uint8_t index);

  // --- What tests and the debugger read ---
  const std::vector<SeenBy>& GetSeenBy() const { return seenBy_; }
  /// Null while the NPC uses no cover point.
  const CoverPoint* GetCoverPoint() const { return hasCoverPoint_ ? &coverPoint_ : nullptr; }
  const NetAITransitionQueue& GetTransitions() const { return transitions_; }
  bool IsInventoryChanged() const { return inventoryChanged_; }
  bool IsUsableObjectChanged() const { return usableChanged_; }

 private:
  /// The master's steps, in the frame's order.
  void PublishTargets();
  void PublishBools();
  void PublishTransitions();
  void PublishInventory();
  void PublishNavHelper();
  void PublishUsableObject();
  void PublishJumpTime();
  /// The duplica's steps.
  void ApplyQueuedTransitions(Instance& npc);
  void ApplyInventory(Instance& npc);
  void ApplyUsableObject(Instance& npc);
  /// The received datasets on the duplica NPC.
  void ApplyTargets(Instance& npc);
  void ApplyBools(Instance& npc);
  void ApplyNavHelper(Instance& npc, bool forceOrient);
  void ApplyTurnAngle(Instance& npc);
  void ApplyJumpTime(Instance& npc);
  void ApplyReceivedTransitions();
  /// The duplica's NPC instance; null on the master or before the birth.
  Instance* DrivenNpc() const;

  std::vector<SeenBy> seenBy_;  ///< master, sorted by station handle
  NetAITransitionQueue transitions_;
  CoverPoint coverPoint_;
  // Game copies the master step compares with the datasets.
  uint32_t bestTargetCopy_ = 0;
  uint32_t currentTargetCopy_ = 0;
  uint32_t usableCopy_ = 0;
  uint32_t orientModeCopy_ = 0;
  uint32_t rangedDirectionCopy_ = 0;
  float jumpTimeCopy_ = 0.0f;
  uint16_t navSubtypeCopy_ = 0;
  bool heroAttackCopy_ = false;
  bool debugCopy_ = false;
  bool bracedCopy_ = false;
  bool lastSeen_ = false;
  bool inventoryChanged_ = false;
  bool usableChanged_ = false;
  bool hasCoverPoint_ = false;
};

}  // namespace zyn
