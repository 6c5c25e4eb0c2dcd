// How a replicated instance comes into being: the master fills the birth record from the
// instance it mirrors; a duplica births the same object from that record (a unit's placement
// entry, an object by id, a part of the parent's composite) and binds it. Every index that
// came from a peer is checked against what this station holds before it is used.
#include <cmath>
#include <cstdint>

#include "engine/core/log/Log.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "game/net/components/NetComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/instances/RotationEncoding.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/ObjectErrors.h"

namespace zyn {

namespace {

// Sections past this count have no bit in the mask, so their presence is not replicated.
constexpr uint32_t kPartBits = NetInstance::kPartBits;
// Stands for a whole composite when there is no instance whose sections could be looked up.
constexpr uint32_t kAllParts = 0xFFFFFFFFu;

bool IsFinite(const NetVector3& v) { return FromNetVector(v).IsFinite(); }

// Milliradians beyond it do not fit the integer an angle is brought into one turn with.
constexpr float kLargestMilliradians = 2.0e9f;

// An angle as the rotation dataset stores it, brought into one turn; 0 when not finite.
int16_t Milliradians(float radians) {
  // An angle of 1.5 radians scales to 1500; the cast below then drops any fraction of a
  // milliradian.
  const float scaled = radians * 1000.0f;
  // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
  // Finite values too large for the int32 cast take the same way out.
  if (!(std::fabs(scaled) < kLargestMilliradians)) return 0;
  // The remainder keeps the sign of the angle and is less than one turn in size, so the wrap has
  // at most one turn to correct before the value is narrowed to 16 bits.
  return static_cast<int16_t>(WrapMilliradians(static_cast<int32_t>(scaled) % kTurnMilliradians));
}

// The origin of the loaded unit, zero when it is not loaded or has none.
NetVector3 UnitOrigin(int32_t unitId) {
  const StreamUnit* unit = FindStreamUnit(unitId);
  const StoredVector* origin = unit != nullptr ? GetUnitOrigin(*unit) : nullptr;
  return ToNetVector(origin != nullptr ? Vector3{origin->x, origin->y, origin->z, 0.0f} : Vector3{});
}

// Gives 0 for an instance without a stream component, and that 0 goes into the birth record as its
// unit.
int32_t CurrentUnitOf(const Instance& instance) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  return stream != nullptr ? stream->currentUnitId : 0;
}

// The bits of every part the composite has now (bit i for section i, the first 32 only).
uint32_t PresentParts(const Instance& instance) {
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance);
  if (composite == nullptr) return 0;
  uint32_t mask = 0;
  // The second bound also keeps the shift below 32, past which it would be undefined. With
  // instances in sections 0 and 2 only, the mask is 5.
  for (uint32_t i = 0; i < composite->sections.size() && i < kPartBits; ++i) {
    if (composite->GetSectionInstance(static_cast<int32_t>(i)) != nullptr) mask |= 1u << i;
  }
  return mask;
}

// A group's four bits: the axis switches and the inverted keep switch, or none when off.
uint8_t GroupBits(const ObjectNetSyncGroup& group) {
  // A disabled group returns before the keep switch is read, so its fourth bit stays clear as
  // well.
  if (!group.enabled) return 0;
  uint8_t bits = 0;
  for (uint32_t axis = 0; axis < 3; ++axis) bits |= group.axes[axis] ? static_cast<uint8_t>(1u << axis) : 0;
  // With x and z switched on and keep off, the axis bits are 0x05 and the result is 0x0D; with
  // keep on it stays 0x05.
  return group.keep ? bits : static_cast<uint8_t>(bits | 0x08);
}

// The birth kind a duplica needs to make the same instance.
uint8_t BirthKindOf(const Instance& instance) {
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance.parent);
  // Being a section of the parent's composite is tested first, so an instance that also has a
  // placement record is still born as a part.
  if (composite != nullptr && composite->IndexOfSection(&instance) >= 0) return NetInstance::kBirthPart;
  const IntroComponent* intro = GetIntroComponent(&instance);
  if (intro != nullptr && intro->placementRecord != nullptr) return NetInstance::kBirthIntro;
  return NetInstance::kBirthObject;
}

}  // namespace

NetInstance* NetInstance::CreateMaster(Instance& instance, bool alwaysUpdate) {
  // A non-zero handle means the instance is already bound; binding it again would overwrite the
  // handle its present object is found by.
  if (instance.netHandle != 0) return nullptr;
  NetInstance* object = Create(kWaitForTwinObjectId);
  if (object == nullptr) return nullptr;
  const auto flags = static_cast<uint8_t>(BirthKindOf(instance) | kBirthStartScripts | kBirthRunEffects);
  // Publishing comes last because it needs the birth record that binding fills; when binding
  // fails, nothing is published.
  if (object->BindToInstance(instance, flags, alwaysUpdate) && object->Publish(0)) return object;
  // Binding may have written the handle before publishing failed. Clearing it and the back pointer
  // leaves the instance unbound, so a later call gets past the check at the top.
  instance.netHandle = 0;
  object->gameInstance_ = nullptr;
  object->DeleteMain();  // never seen by another station
  return nullptr;
}

// Both failure returns come before the instance or the datasets are touched, so a refused binding
// leaves no half-filled birth record. The handle must already exist, since it is copied into the
// instance.
bool NetInstance::BindToInstance(Instance& instance, uint8_t birthFlags, bool alwaysUpdate) {
  const Corvane::DOHandle own = GetHandle();
  if (own.IsEmpty()) {
    Corvane::SignalErrorCode(Corvane::kErrorInvalidHandleOrState);
    return false;
  }
  uint8_t flags = birthFlags;
  Corvane::DOHandle parent;
  uint8_t slot = kNoAttachSlot;
  if ((flags & kBirthPart) != 0) {
    // A part is born with its parent: the parent's replicated instance must exist first.
    const NetInstance* parentObject = instance.parent != nullptr ? Find(instance.parent->netHandle) : nullptr;
    if (parentObject == nullptr) return false;
    const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance.parent);
    const int32_t index = composite != nullptr ? composite->IndexOfSection(&instance) : -1;
    // An index that does not fit below kNoAttachSlot is recorded as no slot, which BirthPart on a
    // duplica then refuses instead of picking a wrong section.
    slot = index >= 0 && index < kNoAttachSlot ? static_cast<uint8_t>(index) : kNoAttachSlot;
    parent = parentObject->GetHandle();
    // A part takes over its parent's hidden state, so that Initialize hides both.
    if ((static_cast<uint8_t>(parentObject->m_dsBirth.m_birthFlags) & kBirthHidden) != 0) flags |= kBirthHidden;
  } else if ((flags & kBirthObject) != 0 && instance.spawner != nullptr && instance.spawner->netHandle != 0) {
    // For an object birth the parent is the replicated spawner; BirthObject attaches the new
    // instance to it when it can be resolved.
    parent = Corvane::DOHandle(instance.spawner->netHandle);
  }

  gameInstance_ = &instance;
  instance.netHandle = own.GetValue();
  const ObjectNetProperties* net = instance.objectData != nullptr ? instance.objectData->netProperties : nullptr;
  const uint32_t objectId = instance.objectData != nullptr ? instance.objectData->objectId : 0;
  m_dsBirth.m_birthFlags = static_cast<int8_t>(flags);
  m_dsBirth.m_introUniqID = kNoEntry;
  // A non-zero override id from the net properties goes out in place of the object's own id, so a
  // duplica can be born from a different object than the master's.
  m_dsBirth.m_objectUniqID = static_cast<int32_t>(net != nullptr && net->overrideObjectId != 0 ? net->overrideObjectId : objectId);
  m_dsBirth.m_parentHandle = parent;
  m_dsBirth.m_sectionIndex = static_cast<int8_t>(slot);
  m_dsBirth.m_sectionsAlive = PresentParts(instance);
  if ((flags & kBirthIntro) != 0) {
    const IntroComponent* intro = GetIntroComponent(&instance);
    if (intro != nullptr && intro->placementRecord != nullptr)
      m_dsBirth.m_introUniqID = static_cast<int32_t>(intro->placementRecord->uniqueId);
  }
  m_dsBirth.m_streamUnitID = CurrentUnitOf(instance);
  // Read from the unit id stored just above, so the two assignments must keep their order.
  m_dsBirth.m_streamUnitTr = UnitOrigin(m_dsBirth.m_streamUnitID);

  m_dsAnimationState.m_State = 0;
  UpdateDataSet(&m_dsAnimationState);
  m_dsDynamicMarkup.m_bEnabled = 0;
  UpdateDataSet(&m_dsDynamicMarkup);

  m_dsPos.m_x = instance.position.x;
  m_dsPos.m_y = instance.position.y;
  m_dsPos.m_z = instance.position.z;
  // Rounded to milliradians once and used twice: for the rotation dataset and, decoded again, for
  // the birth rotation. A duplica thus starts at exactly the angles the dataset decodes to,
  // without a small jump.
  const int16_t stored[3] = {Milliradians(instance.rotation.x), Milliradians(instance.rotation.y),
                             Milliradians(instance.rotation.z)};
  m_dsRot.m_x = stored[0];
  m_dsRot.m_y = stored[1];
  m_dsRot.m_z = stored[2];
  // This dataset takes the z angle in radians, without the milliradian rounding.
  m_dsRotMin.m_z = instance.rotation.z;
  m_dsBirth.m_origPos = ToNetVector(instance.position);
  m_dsBirth.m_origRot.m_x = DecodeMilliradians(stored[0]);
  m_dsBirth.m_origRot.m_y = DecodeMilliradians(stored[1]);
  m_dsBirth.m_origRot.m_z = DecodeMilliradians(stored[2]);
  // PostUpdate reads this to keep an instance updating while it hangs on a parent.
  alwaysUpdate_ = alwaysUpdate;
  ReadSynchronizationFlags();
  return true;
}

void NetInstance::ReadSynchronizationFlags() {
  const ObjectNetProperties* net =
      gameInstance_ != nullptr && gameInstance_->objectData != nullptr ? gameInstance_->objectData->netProperties : nullptr;
  // Without net properties the flags keep the value they had.
  if (net == nullptr) return;
  // Position takes the low four bits and rotation the high four. Position on all axes with keep on
  // is 0x07, rotation on z alone with keep off is 0x0C, and together they give 0xC7. The motion
  // code tests the same layout with 1 and 0x10 shifted by the axis.
  syncFlags_ = static_cast<uint8_t>(GroupBits(net->position) | (GroupBits(net->rotation) << 4));
}

uint32_t NetInstance::GetSyncObjectId() const {
  const ObjectData* data = gameInstance_ != nullptr ? gameInstance_->objectData : nullptr;
  if (data == nullptr) return 0;
  // Only a station that is not the settled master answers with the override; the master reports
  // the id of the object it really has.
  if (!IsSettledMaster() && data->netProperties != nullptr && data->netProperties->overrideObjectId != 0)
    return data->netProperties->overrideObjectId;
  return data->objectId;
}

// A negative index addresses the whole composite, and an index of 32 or more is ignored because
// the mask has no bit for it.
void NetInstance::SetPartPresent(int32_t partIndex, bool present) {
  if (partIndex >= static_cast<int32_t>(kPartBits)) return;
  const uint32_t before = m_dsBirth.m_sectionsAlive;
  uint32_t mask = before;
  if (partIndex < 0) {
    // Marking everything present looks the sections up again, so empty ones stay clear; all bits
    // are set only when no instance is bound. Marking everything absent gives 0.
    mask = present && gameInstance_ != nullptr ? PresentParts(*gameInstance_) : (present ? kAllParts : 0);
  } else if (present) {
    mask |= 1u << partIndex;
  } else {
    mask &= ~(1u << partIndex);
  }
  m_dsBirth.m_sectionsAlive = mask;
  // The record is sent only when a bit really changed. Clearing part 2 in mask 7 gives 3 and
  // sends; clearing it again sends nothing.
  if (mask != before) UpdateDataSet(&m_dsBirth);
}

// An index outside the mask reads as absent, including a section past the first 32 that does
// exist.
bool NetInstance::IsPartPresent(int32_t partIndex) const {
  if (partIndex < 0 || partIndex >= static_cast<int32_t>(kPartBits)) return false;
  return (m_dsBirth.m_sectionsAlive & (1u << partIndex)) != 0;
}

void NetInstance::Initialize() {
  // A master was bound beforehand and skips the birth; a duplica has to be born here before
  // anything below can use the instance.
  if (gameInstance_ == nullptr && BirthFromRecord() == nullptr) return;  // stays pending
  Instance& instance = *gameInstance_;
  // Both values are checked before either is taken, so the base place is never half replaced. The
  // motion code falls back on it for axes that are not synchronized.
  if (IsFinite(m_dsBirth.m_origPos) && IsFinite(m_dsBirth.m_origRot)) {
    basePosition_ = FromNetVector(m_dsBirth.m_origPos);
    baseRotation_ = FromNetVector(m_dsBirth.m_origRot);
  }
  const Vector3 position = {m_dsPos.m_x, m_dsPos.m_y, m_dsPos.m_z, 0.0f};
  if (position.IsFinite()) SetInstancePosition(instance, position);
  // Needs the bound instance, whose object data holds the switches, so it cannot run before the
  // birth.
  ReadSynchronizationFlags();
  NetObject::Initialize();
  if ((static_cast<uint8_t>(m_dsBirth.m_birthFlags) & kBirthHidden) != 0) {
    InstanceActivationParts& parts = InstanceActivationPartsSlot().Get();
    parts.HideDrawable(instance);
    parts.SwitchCollision(instance, false);
  }
  const uint32_t carrier = m_dsPlatformInfo.m_PlatformHandle.GetValue();
  // Runs after the position was set above, because attaching places the instance again, relative
  // to the carrier. Players are left out here, as they are in CheckCarrier.
  if (carrier != 0 && (instance.flags & Instance::kPlayerFlag) == 0)
    AttachToCarrier(carrier, m_dsPlatformInfo.m_Segment, FromNetVector(m_dsPlatformInfo.m_vOffset));
  ApplyPersistentNodeData();
}

Instance* NetInstance::BirthFromRecord() {
  if (FindStreamUnit(m_dsBirth.m_streamUnitID) == nullptr) return nullptr;  // its unit is not here yet
  Instance* instance = nullptr;
  // The mask strips the option bits, such as hidden or start scripts, so that only the kind
  // selects the birth.
  switch (static_cast<uint8_t>(m_dsBirth.m_birthFlags) & kBirthKinds) {
    case kBirthPart:
      instance = BirthPart();
      break;
    case kBirthIntro:
      instance = BirthPlacement();
      break;
    case kBirthObject:
      instance = BirthObject();
      break;
    default:
      Log("NetInstance %08x: birth kind %d names no birth", PeekHandle().GetValue(), m_dsBirth.m_birthFlags & kBirthKinds);
      return nullptr;
  }
  if (instance == nullptr) return nullptr;
  // Set only on success. After a null return the instance pointer stays empty and Initialize can
  // try the birth again.
  gameInstance_ = instance;
  instance->netHandle = PeekHandle().GetValue();
  return instance;
}

// Creates nothing: the parent's composite already holds the section's instance, which is only
// looked up and given this object's handle.
Instance* NetInstance::BirthPart() {
  const NetInstance* parent = Find(m_dsBirth.m_parentHandle.GetValue());
  Instance* parentInstance = parent != nullptr ? parent->GetGameInstance() : nullptr;
  if (parentInstance == nullptr) return nullptr;  // the parent is born first
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(parentInstance);
  // The dataset field is signed, so the cast restores large slots: 200 is stored as -56 and read
  // back as 200.
  const auto slot = static_cast<uint8_t>(m_dsBirth.m_sectionIndex);
  Instance* part = composite != nullptr && slot != kNoAttachSlot ? composite->GetSectionInstance(slot) : nullptr;
  if (part == nullptr) {
    Log("NetInstance %08x: the parent has no part %u", PeekHandle().GetValue(), slot);
    return nullptr;
  }
  // Written before the callbacks run, so they already find the handle on the part; BirthFromRecord
  // sets it only after this method returns.
  part->netHandle = PeekHandle().GetValue();
  if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->RunInstanceCallbacks(part);
  return part;
}

Instance* NetInstance::BirthPlacement() {
  // Must precede the unsigned cast below, which would turn a negative entry into a huge id.
  if (m_dsBirth.m_introUniqID < 0) {
    Log("NetInstance %08x: placement entry %d names nothing", PeekHandle().GetValue(), m_dsBirth.m_introUniqID);
    return nullptr;
  }
  IntroRecord* record = FindUnitIntro(m_dsBirth.m_streamUnitID, static_cast<uint32_t>(m_dsBirth.m_introUniqID));
  if (record == nullptr) {
    Log("NetInstance %08x: unit %d has no placement entry %d", PeekHandle().GetValue(), m_dsBirth.m_streamUnitID,
        m_dsBirth.m_introUniqID);
    return nullptr;
  }
  const NetBirthRecord net = {PeekHandle().GetValue(), NetBirthRecord::kAdoptHandle};
  return BirthIntroInstance(record, static_cast<uint16_t>(m_dsBirth.m_streamUnitID), true, &net);
}

Instance* NetInstance::BirthObject() {
  const auto objectId = static_cast<uint32_t>(m_dsBirth.m_objectUniqID);
  const ObjectRecord* record = objectId != 0 ? IsObjectResident(objectId) : nullptr;
  // An object with no record but a known name is not an error; it goes on to be loaded below.
  if (record == nullptr && (objectId == 0 || PeekObjectName(objectId) == nullptr)) {
    Log("NetInstance %08x: the object list has no object %d", PeekHandle().GetValue(), m_dsBirth.m_objectUniqID);
    return nullptr;
  }
  // A record alone is not enough: its state must also say resident before its facts are used for a
  // birth.
  if (record == nullptr || record->state != kObjectResident) {
    // Asked for once; the network manager offers the object again every frame until it arrives.
    if (!birthAttempted_) LoadObject(objectId);
    birthAttempted_ = true;
    return nullptr;
  }
  const auto options = static_cast<uint8_t>(m_dsBirth.m_birthFlags);
  const bool startScripts = (options & kBirthStartScripts) != 0;
  const bool runEffects = (options & kBirthRunEffects) != 0;
  const NetBirthRecord net = {PeekHandle().GetValue(), NetBirthRecord::kAdoptHandle};
  const NetInstance* parent = Resolve(m_dsBirth.m_parentHandle.GetValue());
  Instance* parentInstance = parent != nullptr ? parent->GetGameInstance() : nullptr;
  // With no parent, or one that has no instance here, the birth goes on at the recorded place
  // instead.
  if (parentInstance != nullptr)
    return BirthObjectInstanceAttached(parentInstance, &record->facts, 0, runEffects, startScripts, &net);
  // Checked only on this path, because an attached birth does not use the recorded place.
  if (!IsFinite(m_dsBirth.m_origPos) || !IsFinite(m_dsBirth.m_origRot)) {
    Log("NetInstance %08x: a birth place that is not finite", PeekHandle().GetValue());
    return nullptr;
  }
  const Euler rotation = {m_dsBirth.m_origRot.m_x, m_dsBirth.m_origRot.m_y, m_dsBirth.m_origRot.m_z,
                          kEulerOrderDefault};
  return BirthObjectInstanceAt(static_cast<uint16_t>(m_dsBirth.m_streamUnitID), FromNetVector(m_dsBirth.m_origPos), rotation,
                               nullptr, &record->facts, 0, runEffects, startScripts, &net);
}

}  // namespace zyn
