/*
 * Ties a replicated object to the game instance it mirrors and reacts to what the session does to
 * it. Remote calls land in the RMC_ methods, which log their arguments through Record; of those
 * here, only RMC_ForcePosition and RMC_TriggerNetSyncNode go on to change other state. Triggers
 * wait in a queue until RunNetSyncTriggers takes the due ones, while persistent node values sit in
 * a dataset that duplicas replay after each update. The instance pointer may be null at almost any
 * time, so most paths test it first.
 */
#include "game/net/instances/NetInstance.h"

#include <cmath>
#include <cstdint>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/net/instances/InstanceGraphs.h"
#include "game/net/instances/NetPersistentDataArray.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/ObjectErrors.h"

namespace zyn {

namespace {

// The set instance variable that keeps the network's position and rotation off a duplica.
constexpr const char* kSkipSynchronizationVariable = "mp_skip_synchronization";
// The bytes of the debugged datasets' fields: three floats, three 16-bit angles, three bytes
// and a float.
constexpr uint32_t kPositionBytes = 3 * sizeof(float);
// 3 x 2 = 6 bytes, against 12 for the position.
constexpr uint32_t kRotationBytes = 3 * sizeof(int16_t);
// 3 x 1 + 4 = 7 bytes: the sum of the fields, without the padding a struct of them could have.
constexpr uint32_t kAnimationBytes = 3 * sizeof(uint8_t) + sizeof(float);

}  // namespace

NetInstance::NetInstance() {
  // Nothing rides on a platform, and no instance of the birth is its parent, until the game says so.
  m_dsPlatformInfo.m_PlatformHandle = Corvane::DOHandle();
  m_dsBirth.m_parentHandle = Corvane::DOHandle();
  // A birth record names nothing until the master binds its instance: no kind, no entry, no
  // slot, no parts.
  m_dsBirth.m_birthFlags = 0;
  m_dsBirth.m_introUniqID = kNoEntry;
  m_dsBirth.m_objectUniqID = 0;
  // The field is signed, so the slot 255 is stored as -1.
  m_dsBirth.m_sectionIndex = static_cast<int8_t>(kNoAttachSlot);
  m_dsBirth.m_sectionsAlive = 0;
  m_dsBirth.m_streamUnitID = 0;
  m_dsBirth.m_origPos = ToNetVector({});
  m_dsBirth.m_origRot = ToNetVector({});
  m_dsBirth.m_streamUnitTr = ToNetVector({});
}

// The class check has to precede the downcast, because a handle can name any kind of duplicated
// object.
NetInstance* NetInstance::Resolve(uint32_t handle) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  return object != nullptr && object->IsAKindOf(StaticClassId()) ? static_cast<NetInstance*>(object) : nullptr;
}

void NetInstance::DetachInstance() {
  if (gameInstance_ == nullptr) return;
  // Cleared before the deletion, both because this object may not exist afterwards and so that
  // OnOperationEnd, should the removal reach it, finds no instance to queue for removal.
  gameInstance_ = nullptr;
  DeleteIfMaster();  // last: the deletion may end this object
}

NetInstance* NetInstance::Find(uint32_t handle) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  if (object == nullptr) {
    Corvane::SignalErrorCode(Corvane::kWarningEmptyReference);
    return nullptr;
  }
  if (!object->IsAKindOf(StaticClassId())) {
    Corvane::SignalErrorCode(Corvane::kErrorWrongClass);
    return nullptr;
  }
  return static_cast<NetInstance*>(object);
}

void NetInstance::OnOperationEnd(Corvane::DOOperation& operation) {
  if (operation.GetID() == Corvane::kOpRemoveFromStore) {
    // On the settled master the instance is not removed along with its replicated object; only a
    // copy's instance goes with it.
    if (IsSettledMaster() || gameInstance_ == nullptr) return;
    Instance* instance = gameInstance_;
    // The object lets go before the removal is queued, so nothing reached from there finds the
    // instance still bound to it.
    gameInstance_ = nullptr;
    QueueInstanceRemoval(*instance);
  } else if (operation.GetID() == Corvane::kOpChangeMasterStation) {
    // After a host change the orphaned copy has nothing to mirror; the deletion may end it.
    if (IsADuplicationMaster() && gameInstance_ == nullptr) DeleteIfMaster();
  }
}

void NetInstance::DebugDescribe() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetDebugger* debugger = manager != nullptr ? manager->GetNetDebugger() : nullptr;
  if (debugger == nullptr) return;
  const char* name = gameInstance_ != nullptr ? gameInstance_->GetObjectName() : nullptr;
  AppendNetDebugText(debugger->text, "(Updates %s) (%s)", updatesEnabled_ ? "Enabled" : "Disabled",
                     name != nullptr ? name : "");
}

void NetInstance::DebugDumpDataSets() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetDebugger* debugger = manager != nullptr ? manager->GetNetDebugger() : nullptr;
  // Only the settled master writes the datasets out, so the counters are shown there alone.
  if (debugger == nullptr || !IsSettledMaster()) return;
  NetDebugText& text = debugger->text;
  AppendNetDebugText(text, "\n    m_dsPos(%u) size(%u)", m_dsPos.Statistics().GetUpdateTotal(), kPositionBytes);
  AppendNetDebugText(text, "\n    m_dsRot(%u|%d) size(%u)", m_dsRot.Statistics().GetUpdateTotal(), 0, kRotationBytes);
  AppendNetDebugText(text, "\n    m_dsBirth(%u)", m_dsBirth.Statistics().GetUpdateTotal());
  AppendNetDebugText(text, "\n    m_dsAnimationState(%u) size(%u)", m_dsAnimationState.Statistics().GetUpdateTotal(), kAnimationBytes);
}

// The instance is dereferenced unchecked: call this only while one is bound.
bool NetInstance::SkipsSynchronization() const {
  return VariableRef::MakeInstanceVariable(*gameInstance_, kSkipSynchronizationVariable).GetBool();
}

// The trigger's graph and node belong to this object's instance, while its handle names another
// object whose instance id becomes the node's value. The target is looked up again when the
// trigger is due, since it may have left the session or lost its instance since it was queued;
// such a trigger does nothing.
void NetInstance::RunNetSyncTriggers() {
  netSyncTriggers_.Process([this](const NetSyncTrigger& trigger) {
    NetInstance* target = Find(trigger.targetHandle);
    Instance* targetInstance = target != nullptr ? target->GetGameInstance() : nullptr;
    if (gameInstance_ == nullptr || targetInstance == nullptr) return;
    ActivateNetSyncNode(*gameInstance_, trigger.graphIndex, trigger.nodeIndex, targetInstance->uniqueId);
  });
}

// The dataset belongs to this object, but the graphs may be another instance's: the owner's handle
// is stored with each entry so that the receiving station can find them. The key is turned into a
// graph position and node index here, as those are what the entry holds.
bool NetInstance::SetPersistentNodeValue(const Instance& graphOwner, uint64_t nodeKey, int32_t value) {
  if (!IsSettledMaster() || graphOwner.netHandle == 0) return false;
  uint8_t graphIndex = 0;
  uint16_t nodeIndex = 0;
  if (!FindGraphNode(graphOwner, nodeKey, graphIndex, nodeIndex)) return false;
  return StorePersistentNodeValue(graphIndex, nodeIndex, graphOwner.netHandle, value);
}

bool NetInstance::StorePersistentNodeValue(uint8_t graphIndex, uint16_t nodeIndex, uint32_t ownerHandle,
                                           int32_t value) {
  if (!IsSettledMaster()) return false;
  Corvane::DDLClassMetaType<Corvane::NetPersistentNodeData> entry;
  entry.value.m_iGraphIndex = graphIndex;
  entry.value.m_iNodeIndex = nodeIndex;
  entry.value.m_iNetHandle = ownerHandle;
  entry.value.m_iDataValue = value;
  // Graph position, node index and owner handle together identify an entry; the value takes no
  // part in the comparison.
  auto& entries = m_dsPersistentDataArray.m_Vec;
  for (uint32_t i = 0; i < entries.Size(); ++i) {
    const Corvane::NetPersistentNodeData& held = entries[i].value;
    if (held.m_iGraphIndex == entry.value.m_iGraphIndex && held.m_iNodeIndex == entry.value.m_iNodeIndex &&
        held.m_iNetHandle == entry.value.m_iNetHandle) {
      entries.Erase(i);
      // One match is enough: each store erases the earlier entry before adding its own, so a key
      // appears at most once.
      break;
    }
  }
  // Appending keeps the list in order of last change, which is the order of replay. With A = 1 and
  // B = 7 held, storing A = 3 leaves B = 7, A = 3.
  entries.PushBack(entry);
  UpdateDataSet(&m_dsPersistentDataArray);
  return true;
}

// Replays the whole list, not just what changed, so a node can be activated again with a value it
// has already received.
void NetInstance::ApplyPersistentNodeData() const {
  const auto& entries = m_dsPersistentDataArray.m_Vec;
  for (uint32_t i = 0; i < entries.Size(); ++i) {
    const Corvane::NetPersistentNodeData& entry = entries[i].value;
    // Find signals the kit's error for an owner this station does not have; the loop then goes on
    // to the next entry.
    NetInstance* owner = Find(entry.m_iNetHandle);
    const Instance* instance = owner != nullptr ? owner->GetGameInstance() : nullptr;
    if (instance == nullptr) continue;
    // The signed value is passed as its raw 32 bits, so -1 arrives at the node as 0xFFFFFFFF.
    ActivateNetSyncNode(*instance, entry.m_iGraphIndex, entry.m_iNodeIndex, static_cast<uint32_t>(entry.m_iDataValue));
  }
}

// Runs after an operation on the dataset and passes on only updates that reached a duplica. The
// master is left out because it holds the values as the writer, and the class check guards the
// downcast below.
void NetPersistentDataArray::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  Corvane::DuplicatedObject* target = operation.GetTarget();
  if (target == nullptr || target->IsADuplicationMaster() || !target->IsAKindOf(NetInstance::StaticClassId())) return;
  static_cast<NetInstance*>(target)->ApplyPersistentNodeData();
}

void NetInstance::RMC_BreakDestructible(bool breakChildren) { Record("RMC_BreakDestructible").flag = breakChildren; }

void NetInstance::RMC_EnableDynamicMarkup(const NetVector3& endPos, uint32_t iHandle) {
  // Record returns the log entry for this call, and each method fills only the fields its
  // arguments need. Which field holds what therefore depends on the method.
  Call& call = Record("RMC_EnableDynamicMarkup");
  call.vector = {endPos.m_x, endPos.m_y, endPos.m_z};
  call.first = iHandle;
}

// The call is logged before the position is checked, so GetLastCall shows even a position that was
// refused.
void NetInstance::RMC_ForcePosition(const NetVector3& pos, bool zeroVelocity) {
  Call& call = Record("RMC_ForcePosition");
  call.vector = {pos.m_x, pos.m_y, pos.m_z};
  call.flag = zeroVelocity;
  const Vector3 position = {pos.m_x, pos.m_y, pos.m_z, 0.0f};
  // A NaN or infinite coordinate is dropped whole, leaving any earlier forced position pending.
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
  forcedPosition_ = position;
  // Set before the instance is tested, so a position that arrives while no instance is bound stays
  // pending. A later call overwrites it: only the newest position is kept.
  forcedPending_ = true;
  teleport_ = zeroVelocity;
  if (gameInstance_ == nullptr) return;
  // The master moves its instance at once. A duplica that takes its position from the network
  // leaves the move to its frame's SynchronizeToInstance; one with position synchronisation off is
  // moved here instead.
  if (IsSettledMaster()) {
    SetInstancePosition(*gameInstance_, position);
  } else if (!IsPositionFromNetwork()) {
    SynchronizeToInstance();
  }
}

void NetInstance::RMC_PauseAnimation() { Record("RMC_PauseAnimation"); }

void NetInstance::RMC_PlayAnimation(uint16_t animType, uint16_t animReference, bool loop) {
  Call& call = Record("RMC_PlayAnimation");
  call.first = animType;
  call.second = animReference;
  call.flag = loop;
}

void NetInstance::RMC_PlayBark(uint16_t vocals, int8_t bark, bool useObj) {
  Call& call = Record("RMC_PlayBark");
  call.first = vocals;
  // The bark index is signed and goes into the integer field, whereas the vocals id goes into the
  // unsigned first.
  call.integer = bark;
  call.flag = useObj;
}

void NetInstance::RMC_SendAdaptationEvent(uint32_t event, const Corvane::AdaptationEvent& eventData) {
  Call& call = Record("RMC_SendAdaptationEvent");
  call.first = event;
  // The event's type goes into integer and its adaptation id into second, because first already
  // holds the event id.
  call.integer = eventData.eventType;
  call.second = eventData.adaptationID;
}

void NetInstance::RMC_SendEvent(uint32_t event) { Record("RMC_SendEvent").first = event; }

void NetInstance::RMC_SendEventBool(uint32_t event, bool eventData) {
  Call& call = Record("RMC_SendEventBool");
  call.first = event;
  call.flag = eventData;
}

void NetInstance::RMC_SendEventFloat(uint32_t event, float eventData) {
  Call& call = Record("RMC_SendEventFloat");
  call.first = event;
  call.number = eventData;
}

void NetInstance::RMC_SendEventInt(uint32_t event, int32_t eventData) {
  Call& call = Record("RMC_SendEventInt");
  call.first = event;
  call.integer = eventData;
}

void NetInstance::RMC_SendEventString(uint32_t event, const Corvane::String& eventData) {
  Call& call = Record("RMC_SendEventString");
  call.first = event;
  call.text = eventData;
}

void NetInstance::RMC_SendEventUint(uint32_t event, uint32_t eventData) {
  Call& call = Record("RMC_SendEventUint");
  call.first = event;
  // Unsigned data is kept in second, not in integer as RMC_SendEventInt does, so values above
  // 0x7FFFFFFF keep their sign-free reading.
  call.second = eventData;
}

void NetInstance::RMC_SendEventVector(uint32_t event, const NetVector3& eventData) {
  Call& call = Record("RMC_SendEventVector");
  call.first = event;
  call.vector = {eventData.m_x, eventData.m_y, eventData.m_z};
}

void NetInstance::RMC_SetAnimationTime(float elapsedTime) { Record("RMC_SetAnimationTime").number = elapsedTime; }
void NetInstance::RMC_StopAnimation() { Record("RMC_StopAnimation"); }

void NetInstance::RMC_TriggerNetSyncNode(uint8_t graphIndex, uint16_t index, uint32_t iHandle) {
  Call& call = Record("RMC_TriggerNetSyncNode");
  call.first = graphIndex;
  call.second = index;
  // The handle is logged as a signed number with the same bits; cast it back to uint32_t to
  // compare it with a handle.
  call.integer = static_cast<int32_t>(iHandle);
  // A trigger is refused on arrival when this object has no instance or the handle names no
  // NetInstance here. The target need not have an instance yet, as RunNetSyncTriggers tests that
  // when the trigger is due.
  if (gameInstance_ == nullptr || Find(iHandle) == nullptr) return;
  netSyncTriggers_.Queue(graphIndex, index, iHandle);
}

void NetInstance::RMC_UnpauseAnimation() { Record("RMC_UnpauseAnimation"); }

}  // namespace zyn
