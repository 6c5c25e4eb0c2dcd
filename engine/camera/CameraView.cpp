/*
 * Keeps a view's sources in order of age and cross-fades towards the newest. Update advances the
 * weights, drops sources that no longer show and then marks the components that remain. Removals
 * go through RemoveAt, which also takes the component out of the view.
 */
#include "engine/camera/CameraView.h"

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/framing/LookObject.h"

namespace zyn {

namespace {

// A component that no longer feeds the view: not a view source, its shakes stopped.
void LeaveView(InstanceHandle instance) {
  CameraComponent* component = CameraComponentArray::Get().FindOrCreate(instance, true);
  if (component == nullptr) return;
  component->isViewSource = 0;
  component->shakePlayer->StopAllNow();
}

}  // namespace

CameraView::~CameraView() { delete lookObject; }

void CameraViewSourceList::Add(InstanceHandle instance, float time, int32_t curve) {
  // Only the latest handle is compared: after A and B, adding A again appends a second A source.
  if (instance == lastAdded_) return;
  CameraViewSource& source = sources_.PushBack(CameraViewSource{});
  source.instance = instance;
  source.weight = BlendedFloat::At(0.0f);
  source.weight.SetTarget(1.0f, time, curve);
  lastAdded_ = instance;
}

void CameraViewSourceList::RemoveAt(uint32_t index) {
  const InstanceHandle instance = sources_[index].instance;
  sources_.EraseAt(index);
  LeaveView(instance);
}

bool CameraViewSourceList::Remove(InstanceHandle instance) {
  for (uint32_t i = 0; i < sources_.Count(); ++i) {
    if (sources_[i].instance == instance) {
      RemoveAt(i);
      return true;
    }
  }
  return false;
}

void CameraViewSourceList::Update(float realDt) {
  for (CameraViewSource& source : sources_) source.weight.Advance(realDt);
  for (uint32_t i = sources_.Count(); i-- > 0;) {
    // The target is tested too, because a source just added also has weight 0 but is on its way to
    // 1.
    if (sources_[i].weight.GetValue() == 0.0f && sources_[i].weight.target == 0.0f) RemoveAt(i);
  }
  for (uint32_t i = sources_.Count(); i-- > 0;) {
    // A source at full weight hides the older ones: weights 1, 0.4, 1, 0.2 become 1, 0.2.
    if (sources_[i].weight.GetValue() != 1.0f) continue;
    while (i > 0) {
      RemoveAt(0);
      --i;
    }
    break;
  }
  // Runs after the removals, so an instance that lost one of two sources gets its flag back.
  for (CameraViewSource& source : sources_) {
    if (source.live == 0) continue;
    CameraComponent* component = CameraComponentArray::Get().FindOrCreate(source.instance, true);
    if (component == nullptr) continue;
    component->isViewSource = 1;
    component->viewWeight = source.weight.GetValue();
  }
}

}  // namespace zyn
