#pragma once
// A replicated world instance, over the generated NetInstance, bound to the game's instance
// it mirrors. Its master takes the instance's position and rotation into the datasets and
// sends them when the motion changes character; its duplicas move their instance to what
// arrived. Forced positions, net-sync triggers and persistent node values travel with it;
// the last remote call that arrived is kept (GetLastCall).
//
//   object->SetGameInstance(&crate);
//   master frame:  object->Update(dt); object->PostUpdate();          // position, rotation
//   duplica frame: object->PreUpdate(); object->SynchronizeToInstance(); object->ApplyFromDuplica();

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/net/generated/NetInstance_DO.h"
#include "game/net/instances/NetSyncTriggers.h"
#include "game/net/instances/PositionSendDecision.h"
#include "game/net/objects/NetCallLog.h"
#include "game/net/objects/NetVector3.h"
#include "net/kit/text/String.h"

namespace zyn {

class Instance;

class NetInstance : public Corvane::_DO_NetInstance {
 public:
  using Call = NetCallLog::Call;
  /// Bits of the synchronisation flags: the synchronised axes of the position and of the
  /// rotation, and whether the others come from the base position or rotation.
  static constexpr uint8_t kSyncPositionAxes = 0x07;
  static constexpr uint8_t kKeepBasePosition = 0x08;
  static constexpr uint8_t kSyncRotationAxes = 0x70;
  static constexpr uint8_t kKeepBaseRotation = 0x80;
  static constexpr uint8_t kSyncPosition = kSyncPositionAxes | kKeepBasePosition;
  static constexpr uint8_t kSyncRotation = kSyncRotationAxes | kKeepBaseRotation;
  /// Duplicas are born only in the session's loading and playing states (8 and 9).
  static constexpr uint32_t kBirthStates = 0x300;
  /// Birth kinds (the low three bits of the birth flags): a unit's placement entry, an
  /// object born from its id, a part of the parent's composite object.
  static constexpr uint8_t kBirthIntro = 0x01;
  static constexpr uint8_t kBirthObject = 0x02;
  static constexpr uint8_t kBirthPart = 0x04;
  static constexpr uint8_t kBirthKinds = 0x07;
  /// Birth options handed to the object births: start the scripts, run the birth effects.
  static constexpr uint8_t kBirthStartScripts = 0x10;
  static constexpr uint8_t kBirthRunEffects = 0x20;
  /// The object is born hidden and without collision (a part takes it from its parent).
  static constexpr uint8_t kBirthHidden = 0x40;
  /// The parts the present-parts mask can name.
  static constexpr uint32_t kPartBits = 32;
  /// An attach slot and an entry id that name nothing.
  static constexpr uint8_t kNoAttachSlot = 255;
  static constexpr int32_t kNoEntry = -1;

  NetInstance();

  /// The NetInstance of a handle; null (with the kit's error: an empty reference, or the
  /// wrong class) when it names none.
  static NetInstance* Find(uint32_t handle);
  /// The same without an error: for lookups where a missing object is an ordinary answer.
  static NetInstance* Resolve(uint32_t handle);

  /// The host's replicated instance of `instance`, made, bound (as a part of its parent's
  /// composite, a placement entry of its unit, or an object born from its id, with its
  /// scripts and birth effects) and published; null when the instance has one already or
  /// none could be made.
  static NetInstance* CreateMaster(Instance& instance, bool alwaysUpdate);
  /// Master, right after the kit made the object and before it is published: binds the
  /// instance (which takes the object's handle) and fills the birth record from it (the
  /// kind and options of `birthFlags`, its entry, object id, parent, parts, unit, position
  /// and rotation), the motion datasets and the synchronisation flags of its object data.
  /// False (with the kit's error, nothing bound) for an empty own handle, a part whose parent
  /// has no replicated instance, or a parent of another class.
  bool BindToInstance(Instance& instance, uint8_t birthFlags, bool alwaysUpdate);
  /// Duplica: births the instance the birth record names (a placement entry of its unit, an
  /// object by id, a part of the parent's composite) and binds it; an object that is not
  /// resident is asked for once and the birth waits. A record whose entry, object id, parent
  /// or slot names nothing here births nothing (logged): the object stays pending.
  void Initialize() override;
  /// Master: keeps the birth record's present-parts mask (a negative index: every part, the
  /// ones that exist now when set) and sends the record when the mask changed.
  void SetPartPresent(int32_t partIndex, bool present);
  /// Whether part `partIndex` (0-31) is present; false for any other index.
  bool IsPartPresent(int32_t partIndex) const;
  /// The object id duplicas are born from: the object data's override id off the settled
  /// master (when it has one), else the instance's own object id.
  uint32_t GetSyncObjectId() const;
  /// A duplica whose object was not resident asked for it and waits.
  bool IsBirthAttempted() const { return birthAttempted_; }
  /// Master: lets go of the carrier (locally and on every duplica) and restarts the
  /// position's extrapolation.
  void Detach();
  /// "m_dsPos", "m_dsRot", "m_dsBirth" and "m_dsAnimationState" with their update counters
  /// and sizes into the network debugger's text (on the settled master only).
  void DebugDumpDataSets() override;

  /// Lets the instance go: the master deletes the object from the session (which may end
  /// the object itself); the instance is unbound either way.
  void DetachInstance();

  uint32_t GetEventMask() override { return kBirthStates; }
  /// A copy that leaves the store queues its instance for removal and lets it go; a copy
  /// that became the master without an instance deletes itself from the session.
  void OnOperationEnd(Corvane::DOOperation& operation) override;
  /// Master frame: publishes the rotation and runs the due net-sync triggers.
  void PostUpdate() override;
  /// Duplica frame: runs the due net-sync triggers.
  void PreUpdate() override;
  /// "(Updates Enabled|Disabled) (object name)" into the network debugger's text.
  void DebugDescribe() override;

  /// Master: the position update of one frame of `dt`; sends the position when the motion
  /// changed character (or a forced position was pending). A position that is not finite
  /// is not taken.
  void Update(float dt);
  /// Master: takes the position and sends it, whether or not updates are enabled.
  void LateUpdate();
  /// Master: the rotation update (the dead band and reset of the 16-bit encoding).
  void SendState();
  /// Duplica: moves the instance to the received (extrapolated) position, or the forced one.
  void SynchronizeToInstance();
  /// Duplica: turns the instance to the received rotation.
  void ApplyFromDuplica();

  uint8_t GetSynchronizationFlags() const { return syncFlags_; }
  void SetSynchronizationFlags(uint8_t flags) { syncFlags_ = flags; }
  bool IsPositionSynchronized() const { return (syncFlags_ & kSyncPosition) != 0; }
  bool IsRotationSynchronized() const { return (syncFlags_ & kSyncRotation) != 0; }
  /// False on the settled master and when that synchronisation is off.
  bool IsPositionFromNetwork() const { return !IsSettledMaster() && IsPositionSynchronized(); }
  bool IsRotationFromNetwork() const { return !IsSettledMaster() && IsRotationSynchronized(); }
  bool AreUpdatesEnabled() const { return updatesEnabled_; }
  void SetAlwaysUpdate(bool always) { alwaysUpdate_ = always; }
  bool IsForcedPositionPending() const { return forcedPending_; }

  /// Master: the persistent value of the node of `nodeKey` in one of `graphOwner`'s graphs
  /// replaces that node's earlier entry for the owner and the dataset goes out at once; false
  /// (nothing kept) off the master, for an owner without a replicated object, or a node none
  /// of its graphs holds.
  bool SetPersistentNodeValue(const Instance& graphOwner, uint64_t nodeKey, int32_t value);
  /// Master: the entry of {graph position, node index, owner's handle} takes the value (the
  /// earlier one erased, the new one appended) and the dataset goes out; false off the master.
  bool StorePersistentNodeValue(uint8_t graphIndex, uint16_t nodeIndex, uint32_t ownerHandle, int32_t value);
  /// Hands every entry, oldest first, to its node as a net-sync activation with its value;
  /// entries whose owner, graph or node this station lacks are skipped.
  void ApplyPersistentNodeData() const;
  std::size_t GetPendingNetSyncTriggers() const { return netSyncTriggers_.Count(); }
  // The caller's stubs.
  using Corvane::_DO_NetInstance::RMC_Detach;
  using Corvane::_DO_NetInstance::RMC_EnableDynamicMarkup;
  using Corvane::_DO_NetInstance::RMC_ForceAttach;
  using Corvane::_DO_NetInstance::RMC_ForcePosition;
  using Corvane::_DO_NetInstance::RMC_PauseAnimation;
  using Corvane::_DO_NetInstance::RMC_PlayAnimation;
  using Corvane::_DO_NetInstance::RMC_PlayBark;
  using Corvane::_DO_NetInstance::RMC_SendAdaptationEvent;
  using Corvane::_DO_NetInstance::RMC_SendEvent;
  using Corvane::_DO_NetInstance::RMC_SendEventBool;
  using Corvane::_DO_NetInstance::RMC_SendEventFloat;
  using Corvane::_DO_NetInstance::RMC_SendEventInt;
  using Corvane::_DO_NetInstance::RMC_SendEventString;
  using Corvane::_DO_NetInstance::RMC_SendEventUint;
  using Corvane::_DO_NetInstance::RMC_SendEventVector;
  using Corvane::_DO_NetInstance::RMC_SetAnimationTime;
  using Corvane::_DO_NetInstance::RMC_StopAnimation;
  using Corvane::_DO_NetInstance::RMC_TriggerNetSyncNode;
  using Corvane::_DO_NetInstance::RMC_UnpauseAnimation;

  void RMC_BreakDestructible(bool breakChildren);
  void RMC_Detach();
  void RMC_EnableDynamicMarkup(const NetVector3& endPos, uint32_t iHandle);
  void RMC_ForceAttach(uint32_t attachToHandle, int8_t segment, const NetVector3& pos);
  void RMC_ForcePosition(const NetVector3& pos, bool zeroVelocity);
  void RMC_PauseAnimation();
  void RMC_PlayAnimation(uint16_t animType, uint16_t animReference, bool loop);
  void RMC_PlayBark(uint16_t vocals, int8_t bark, bool useObj);
  void RMC_SendAdaptationEvent(uint32_t event, const Corvane::AdaptationEvent& eventData);
  void RMC_SendEvent(uint32_t event);
  void RMC_SendEventBool(uint32_t event, bool eventData);
  void RMC_SendEventFloat(uint32_t event, float eventData);
  void RMC_SendEventInt(uint32_t event, int32_t eventData);
  void RMC_SendEventString(uint32_t event, const Corvane::String& eventData);
  void RMC_SendEventUint(uint32_t event, uint32_t eventData);
  void RMC_SendEventVector(uint32_t event, const NetVector3& eventData);
  void RMC_SetAnimationTime(float elapsedTime);
  void RMC_StopAnimation();
  void RMC_TriggerNetSyncNode(uint8_t graphIndex, uint16_t index, uint32_t iHandle);
  void RMC_UnpauseAnimation();

  const Call& GetLastCall() const { return calls_.GetLastCall(); }
  uint32_t GetCallCount() const { return calls_.GetCallCount(); }

  /// The game's instance this object mirrors (null until the game that made or received the
  /// object names it): the components' calls reach that instance's components through it.
  Instance* GetGameInstance() const { return gameInstance_; }
  void SetGameInstance(Instance* instance) { gameInstance_ = instance; }

 protected:
  /// Starts the record of a call that reached the object (its own or a derived class's).
  Call& Record(const char* method) { return calls_.Record(method); }

 private:
  /// The synchronised axes of the instance's position into the position dataset; false
  /// (nothing taken) when the position is not finite.
  bool TakePosition();
  /// Sets the send decision's kind on the position dataset, advanced as writes would.
  void ApplyPositionDecision(float dt);
  /// Activates each due net-sync trigger's node on the instance's graphs.
  void RunNetSyncTriggers();
  /// The instance the birth record names, born or found here; null while it cannot be.
  Instance* BirthFromRecord();
  Instance* BirthPart();
  Instance* BirthPlacement();
  Instance* BirthObject();
  /// The synchronisation flags of the instance's object data (all on without network values).
  void ReadSynchronizationFlags();
  /// The master frame's check of the carrier: detaches from one that is gone or destroyed.
  void CheckCarrier();
  /// Moves the instance onto the carrier's segment at the offset and hangs it there.
  void AttachToCarrier(uint32_t carrierHandle, int8_t segment, const Vector3& offset);
  /// Takes the instance off its parent and puts it back into the physics world.
  void DetachLocally();
  /// The instance's script variable "mp_skip_synchronization".
  bool SkipsSynchronization() const;

  Instance* gameInstance_ = nullptr;
  NetCallLog calls_;
  Vector3 basePosition_ = {};
  Vector3 baseRotation_ = {};
  PositionSendState positionSend_;
  NetSyncTriggers netSyncTriggers_;
  Vector3 forcedPosition_ = {};
  uint8_t syncFlags_ = 0xFF;
  bool alwaysUpdate_ = false;
  bool updatesEnabled_ = true;
  bool rotating_ = false;
  bool forcedPending_ = false;
  bool teleport_ = false;
  bool birthAttempted_ = false;
};

}  // namespace zyn
