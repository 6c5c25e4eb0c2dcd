/*
 * Keeps one camera component per instance handle and the views that show them. Camera data comes
 * in through RegisterCameraData, which builds a component at once or, for deferred data, parks the
 * pointer in a sorted list until FindOrCreate is asked for that handle. SetViewSource makes a
 * component a source of a keyed view, and the getters read that view's states or resolve its
 * sources back to components. DestroyComponent undoes this in order: waiting data, view source,
 * then the component. The map owns its views through raw pointers, so a view may leave it only by
 * Clear or EraseView, which also destroy its listener.
 */
#include "engine/camera/components/CameraComponentArray.h"

#include <string>

#include "engine/camera/CameraData.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/framing/LookObject.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "platform/registry/SettingsFile.h"

namespace zyn {

CameraComponentArray& CameraComponentArray::Get() {
  // The array is allocated once and not deleted here, so its destructor does not run at program
  // exit and other static objects may still call Get() while they are torn down.
  static CameraComponentArray* array = new CameraComponentArray();
  return *array;
}

CameraComponent* GetInstanceCameraComponent(const Instance* instance) {
  // With create set, this lookup can have side effects: waiting data is used up and a new
  // component gets its first update.
  return instance != nullptr ? CameraComponentArray::Get().FindOrCreate(instance->handle, true) : nullptr;
}

CameraComponentArray::CameraComponentArray() {
  components_.Construct("CameraComponentArray");
  pending_.Reserve(32);
  views_.Rehash(ReadViewMapSize());
}

uint32_t CameraComponentArray::ReadViewMapSize() {
  const std::string path = platform::SettingsFile::DefaultPath();
  uint32_t size = 0;
  // A stored 1543 is taken as it is, while 1544 gives 100: an oversized value is replaced by the
  // default, not clamped to the limit.
  if (path.empty() || !platform::SettingsFile(path).ReadDword(kCameraSettingsKey, kViewMapSizeName, &size))
    return kDefaultViewMapSize;
  // The file is the user's to edit: a size the map cannot sensibly take means the default.
  return size != 0 && size <= kMaxViewMapSize ? size : kDefaultViewMapSize;
}

CameraComponentArray::~CameraComponentArray() { Clear(); }

void CameraComponentArray::Clear() {
  // The nodes keep pointers to deleted views until views_.Clear() runs, so no view may be looked
  // up between this loop and that call.
  for (auto& node : views_) {
    CameraViewListenersSlot().Get().Destroy(node.value->listener);
    delete node.value;
  }
  views_.Clear();
  components_.RemoveAll();
  pending_.Clear();
  for (std::unique_ptr<PlayerControls>& pad : padControls_) pad.reset();
  freeControls_.reset();
  categories_.Clear();
  unitRecorded_.Clear();
  unitReference_.Clear();
  // The request table lives outside this array, so clearing the array drops the filed requests of
  // every instance.
  GetCameraRequestTable().Clear();
  statistics = {};
  cameraCut = 1;
}

// Pending data is ordered by (id, then slot).
CameraComponentArray::PendingData* CameraComponentArray::LowerBound(InstanceHandle instance) {
  // Binary search over the half-open range [low, high): entries before low sort before the handle,
  // entries from high on do not. With ids 3, 5, 9 and a search for 5, middle 1 sets high to 1,
  // middle 0 sets low to 1, and index 1 is returned. A search for 10 ends at end(), as does one in
  // an empty list.
  uint32_t low = 0;
  uint32_t high = pending_.Count();
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    const InstanceHandle at = pending_[middle].instance;
    // An equal handle does not count as before, so the search stops on the entry itself;
    // FindPending and RegisterCameraData both depend on that.
    const bool before = at.uniqueId < instance.uniqueId ||
                        (at.uniqueId == instance.uniqueId && at.slotIndex < instance.slotIndex);
    if (before) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return pending_.begin() + low;
}

CameraComponentArray::PendingData* CameraComponentArray::FindPending(InstanceHandle instance) {
  PendingData* found = LowerBound(instance);
  // LowerBound gives an insertion point even when the handle is absent, so the end test has to
  // precede the dereference and the handle still has to be compared.
  return found != pending_.end() && found->instance == instance ? found : nullptr;
}

CameraComponent* CameraComponentArray::CreateComponent(InstanceHandle instance, const CameraDataHeader* data) {
  CameraComponent* component = components_.Add(instance.slotIndex, instance.uniqueId);
  if (component == nullptr) {
    Log("Camera: no camera component for instance %u (the array is full or it has one)", instance.slotIndex);
    return nullptr;
  }
  if (!component->Initialise(instance, data)) {
    Log("Camera: instance %u gets no camera component: its camera makes no controller", instance.slotIndex);
    // Add has already taken the slot, so a failed Initialise must give it back; otherwise a later
    // Find would hand out a component without a controller.
    components_.Remove(instance.slotIndex);
    return nullptr;
  }
  // One update with the component counted as viewed, so its states hold a camera at once.
  const uint8_t viewed = component->isViewSource;
  component->isViewSource = 1;
  component->Update(0.0f, 0.0f);
  // The component is in no view yet. Left at 1, the flag would send DestroyComponent to
  // RemoveViewSource for a view that does not hold it.
  component->isViewSource = viewed;
  return component;
}

CameraComponent* CameraComponentArray::FindOrCreate(InstanceHandle instance, bool create) {
  if (CameraComponent* found = components_.Find(instance.slotIndex, instance.uniqueId)) return found;
  if (!create) return nullptr;
  PendingData* pending = FindPending(instance);
  if (pending == nullptr) return nullptr;
  const Instance* owner = GetInstance(instance);
  // Returning here leaves the pending entry in the list, where DestroyComponent removes it.
  if (owner == nullptr || owner->IsDying()) return nullptr;
  // The pointer is copied out first because pending points into the array that Erase changes. The
  // entry is gone before creation starts, so a component that fails to initialise is not tried
  // again from this data.
  const CameraDataHeader* data = pending->data;
  pending_.Erase(pending, pending + 1);
  return CreateComponent(instance, data);
}

CameraComponent* CameraComponentArray::RegisterCameraData(InstanceHandle instance, const CameraDataHeader* data) {
  if (data == nullptr) return nullptr;
  if (data->deferred != 0) {
    PendingData* at = LowerBound(instance);
    if (at != pending_.end() && at->instance == instance) {
      // A handle has at most one pending entry; registering again replaces its data and leaves the
      // order alone.
      at->data = data;
    } else {
      const PendingData entry = {instance, data};
      // Inserting at the position LowerBound found keeps the list sorted: id 5 goes to index 1
      // between 3 and 9.
      pending_.Insert(at, &entry, &entry + 1);
    }
    return nullptr;
  }
  return CreateComponent(instance, data);
}

void CameraComponentArray::DestroyComponent(InstanceHandle instance) {
  if (PendingData* pending = FindPending(instance)) pending_.Erase(pending, pending + 1);
  CameraComponent* component = components_.Find(instance.slotIndex, instance.uniqueId);
  if (component == nullptr) return;
  // This has to run while the component still exists, since viewIndex is read from it. It may also
  // delete the whole view, if this was the last source.
  if (component->isViewSource != 0) RemoveViewSource(static_cast<uint32_t>(component->viewIndex), instance);
  components_.Remove(instance.slotIndex);
}

PlayerControls* CameraComponentArray::GetPadControls(int32_t pad, bool create) {
  if (pad < 0 || pad >= kPadCount) return nullptr;
  std::unique_ptr<PlayerControls>& slot = padControls_[pad];
  if (slot == nullptr && create) {
    // A mapping held in freeControls_ is moved into the slot, which leaves freeControls_ null, so
    // one pad at most can take it over. SetPad runs only here, when the slot is filled.
    slot = freeControls_ != nullptr ? std::move(freeControls_) : MakePlayerControls(nullptr);
    slot->SetPad(pad, true);
  }
  return slot.get();
}

CameraView* CameraComponentArray::FindView(uint32_t key) const {
  // The map stores pointers, so a CameraView keeps its address when the map itself is rearranged;
  // only erasing the view or clearing the array ends it.
  CameraView* const* view = views_.FindValue(key);
  return view != nullptr ? *view : nullptr;
}

void CameraComponentArray::EraseView(uint32_t key) {
  CameraView* view = FindView(key);
  if (view == nullptr) return;
  // The key goes first, so a lookup made while the listener is destroyed finds no view instead of
  // one about to be deleted.
  views_.Remove(key);
  CameraViewListenersSlot().Get().Destroy(view->listener);
  delete view;
}

CameraComponent* CameraComponentArray::SetViewSource(uint32_t key, InstanceHandle instance,
                                                     const HandOverOptions* options) {
  const HandOverOptions given = options != nullptr ? *options : HandOverOptions();
  // This may be null, and the instance is still added as a source below. Find and
  // GetViewSourceComponent call FindOrCreate again, so the component can appear later, once its
  // data is there.
  CameraComponent* component = FindOrCreate(instance, true);
  if (CameraView* view = FindView(key)) {
    // Naming the newest source again changes nothing: the options are ignored and a running blend
    // is not restarted.
    if (instance == view->sources.LastAdded()) return component;
    HandOverResult result;
    if (component != nullptr) {
      component->isViewSource = 1;
      // baseState is the hand-over buffer, so it receives the camera the view shows now before
      // AdoptStateAll is called. A new view has no such camera and skips this copy.
      component->baseState = view->currentState;
      component->AdoptStateAll(&given, &result);
    }
    // The blend time is computed after AdoptStateAll because that call receives result to fill in;
    // without a component, result keeps its defaults.
    view->sources.Add(instance, ComputeHandOverTime(given, result), given.curve);
    NotifyCameraComponentChanged(key, instance);
    return component;
  }
  auto* view = new CameraView(key);
  CameraViewListeners& listeners = CameraViewListenersSlot().Get();
  view->listener = listeners.Create(key);
  CameraPlayers& players = CameraPlayersSlot().Get();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const CameraPlayer player = players.Get(i);
    if (player.viewKey == key && view->listener != nullptr) listeners.Attach(view->listener, player.instance);
  }
  // The first source of a new view shows at once, whatever the options say.
  view->sources.Add(instance, 0.0f, kBlendLinear);
  // The view enters the map with its source and listener already set, before the component adopts
  // any state.
  views_.Insert(key, view);
  if (component != nullptr) {
    component->isViewSource = 1;
    HandOverResult result;
    component->AdoptStateAll(&given, &result);
  }
  return component;
}

void CameraComponentArray::RemoveViewSource(uint32_t key, InstanceHandle instance) {
  CameraView* view = FindView(key);
  if (view == nullptr) return;
  // The look object goes even when other sources remain in the view, and the pointer is nulled so
  // that FindLookObject does not return a deleted object.
  delete view->lookObject;
  view->lookObject = nullptr;
  view->sources.Remove(instance);
  if (view->sources.Count() == 0) EraseView(key);
}

void NotifyCameraComponentChanged(uint32_t key, InstanceHandle instance) {
  EventManager* events = GetEventManager();
  CameraPlayers& players = CameraPlayersSlot().Get();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const CameraPlayer player = players.Get(i);
    Instance* character = GetInstance(player.instance);
    if (player.viewKey != key || character == nullptr || events == nullptr) continue;
    // The payload is the handle's raw bytes, so changing the layout of InstanceHandle changes what
    // the receivers of this event must read.
    events->SendByName("CameraComponentChanged", character, sizeof(instance), &instance, 0);
  }
}

CameraComponent* CameraComponentArray::Find(uint32_t key) {
  const CameraView* view = FindView(key);
  if (view == nullptr || view->sources.Count() == 0) return nullptr;
  // While a view holds several sources, sources[0] and LastAdded() can name different instances,
  // so this and GetViewSourceComponent may give different components during a cross-fade.
  return FindOrCreate(view->sources[0].instance, true);
}

void CameraComponentArray::GetStoredCameraState(CameraState* out, uint32_t key) const {
  const CameraView* view = FindView(key);
  *out = view != nullptr ? view->currentState : CameraState();
}

void CameraComponentArray::GetViewRenderState(CameraState* out, uint32_t key) const {
  const CameraView* view = FindView(key);
  *out = view != nullptr ? view->shakenState : CameraState();
}

void CameraComponentArray::GetPreviousViewState(CameraState* out, uint32_t key) const {
  const CameraView* view = FindView(key);
  *out = view != nullptr ? view->previousState : CameraState();
}

CameraComponent* CameraComponentArray::FindNearestViewComponent(const Vector3& position) {
  CameraComponent* nearest = nullptr;
  float best = 0.0f;
  for (auto& node : views_) {
    if (node.value->sources.Count() == 0) continue;
    CameraComponent* component = FindOrCreate(node.value->sources[0].instance, true);
    if (component == nullptr) continue;
    const Vector3& at = component->baseState.position;
    const float dx = at.x - position.x;
    const float dy = at.y - position.y;
    const float dz = at.z - position.z;
    const float distance = dx * dx + dy * dy + dz * dz;
    // Squared distances order the same way as real ones: offsets (3, 4, 0) give 25 and (0, 0, 6)
    // give 36, so the first is nearer. The null test accepts the first candidate although best
    // starts at 0, and a tie keeps the earlier one.
    if (nearest == nullptr || distance < best) {
      nearest = component;
      best = distance;
    }
  }
  return nearest;
}

void* CameraComponentArray::GetViewListener(uint32_t key) const {
  const CameraView* view = FindView(key);
  return view != nullptr ? view->listener : nullptr;
}

uint32_t CameraComponentArray::GetViewSourceCount(uint32_t key) const {
  const CameraView* view = FindView(key);
  return view != nullptr ? view->sources.Count() : 0;
}

CameraComponent* CameraComponentArray::GetViewSourceComponent(uint32_t key) {
  const CameraView* view = FindView(key);
  if (view == nullptr || view->sources.Count() == 0) return nullptr;
  return FindOrCreate(view->sources.LastAdded(), true);
}

LookObject* CameraComponentArray::FindLookObject(uint32_t key) const {
  const CameraView* view = FindView(key);
  return view != nullptr ? view->lookObject : nullptr;
}

LookObject* CameraComponentArray::CreateLookObject(uint32_t key) {
  CameraView* view = FindView(key);
  if (view == nullptr) return nullptr;
  // Replacing the look object invalidates pointers obtained earlier from FindLookObject or
  // CreateLookObject for this view.
  delete view->lookObject;
  view->lookObject = new LookObject();
  return view->lookObject;
}

void CameraComponentArray::DeleteLookObject(uint32_t key) {
  CameraView* view = FindView(key);
  if (view == nullptr) return;
  delete view->lookObject;
  view->lookObject = nullptr;
}

void CameraComponentArray::ShiftOrigin(const Vector3& displacement) {
  if (displacement.IsNearZero()) return;
  ForEachComponent([&](CameraComponent& component) { component.ShiftOrigin(displacement); });
  for (auto& node : views_) {
    // All three states move with the components, so a comparison of the previous and current state
    // does not see the origin shift as camera movement.
    node.value->currentState.ShiftOrigin(displacement);
    node.value->shakenState.ShiftOrigin(displacement);
    node.value->previousState.ShiftOrigin(displacement);
  }
}

bool CameraComponentArray::RecordUnitShift(uint32_t unitId, const Vector3& displacement, const Vector3* placement) {
  auto recorded = unitRecorded_.Insert(unitId, displacement);
  // The first shift is stored as it is and later ones are added: (10, 0, 0) then (5, 0, 0) gives
  // (15, 0, 0). The reference below is overwritten, not summed.
  if (!recorded.inserted) (*recorded.iterator).value += displacement;
  if (placement != nullptr) unitReference_.FindOrInsert(unitId) = *placement;
  return false;
}

// Reading an unknown unit adds a zero entry that stays until ForgetUnitOffsets or Clear. A later
// RecordUnitShift then adds to zero, which gives the same result as a first insert.
Vector3 CameraComponentArray::UnitRecordedPosition(uint32_t unitId) { return unitRecorded_.FindOrInsert(unitId); }

Vector3 CameraComponentArray::UnitReferencePosition(uint32_t unitId) { return unitReference_.FindOrInsert(unitId); }

void CameraComponentArray::ForgetUnitOffsets(uint32_t unitId) {
  unitRecorded_.Remove(unitId);
  unitReference_.Remove(unitId);
}

namespace {

// A component whose instance is live and not being removed.
bool IsLiveOwner(const CameraComponent& component) {
  const Instance* owner = GetInstance(component.instance);
  return owner != nullptr && !owner->IsDying();
}

}  // namespace

void CameraComponentArray::OnCameraDataReleased(uint32_t dataId) {
  ForEachComponent([&](CameraComponent& component) {
    if (IsLiveOwner(component)) component.ReleaseCameraData(dataId);
  });
}

void CameraComponentArray::StopShakeResource(uint32_t shakeId) {
  ForEachComponent([&](CameraComponent& component) {
    if (IsLiveOwner(component)) component.shakePlayer->StopNowById(shakeId);
  });
  // This call is made once, whether or not a component was playing the shake.
  CameraRenderServicesSlot().Get().StopViewShakes(shakeId);
}

CameraCategoryFlags CameraComponentArray::GetCategory(uint32_t key) const {
  const CameraCategoryFlags* flags = categories_.FindValue(key);
  return flags != nullptr ? *flags : CameraCategoryFlags();
}

void CameraComponentArray::SetCategoryFlag(uint32_t key, int32_t flag, bool value) {
  // A new key starts with all flags true, so clearing flag 1 on it gives true, false, true. A flag
  // number outside 0 to 2 changes no value.
  CameraCategoryFlags& flags = categories_.FindOrInsert(key);
  if (flag == 0) flags.a = value;
  if (flag == 1) flags.b = value;
  if (flag == 2) flags.c = value;
}

void CameraComponentArray::ResetCameraCategories() {
  // Removing the entries is enough to enable everything, because GetCategory answers all true for
  // a missing key.
  categories_.Clear();
  cameraCut = 1;
}

}  // namespace zyn
