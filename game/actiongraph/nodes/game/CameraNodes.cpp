// Camera nodes that change what a camera component shows: shake it with a fade-in and a
// fade-out, push and pop camera data on its layers and wait for the blend, and make it the
// source of a screen view.
//
//   29 AGCameraShake      31 AGCamera_ChangeOrResetStack      38 AGCamera_Switch

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/shake/CameraShakeRecord.h"
#include "game/actiongraph/nodes/game/CameraNodesSupport.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

namespace {

/// The one store that carries a running shake slot over a graph rebuild, with its camera's
/// instance and a copy of the record it plays: the graph data the slot read may go with the
/// old graph.
struct CarriedShake {
  int32_t slot = -1;
  InstanceHandle owner = {0, 0};
  CameraShakeRecord record = {};
};
CarriedShake& CarriedShakeStore() {
  static CarriedShake store;
  return store;
}

/// The shake player of an instance's existing camera component, or null.
CameraShakePlayer* ExistingShaker(InstanceHandle owner) {
  CameraComponent* camera = CameraComponentArray::Get().FindOrCreate(owner, false);
  return camera != nullptr ? camera->shakePlayer.get() : nullptr;
}

}  // namespace

/// Shakes an instance's camera with a shake record of its data, fading its strength in and
/// out over the frames.
class AGCameraShake final : public ActionGraphNode {
 public:
  static constexpr uint32_t kRecordOffset = 24;
  static constexpr uint32_t kDataBytes = kRecordOffset + sizeof(CameraShakeRecord);
  static constexpr int32_t kNoSlot = -1;
  enum State : uint8_t { kSteady = 0, kFadingIn = 1, kFadingOut = 2 };

  AGCameraShake(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 0),
        record_(reinterpret_cast<const CameraShakeRecord*>(data + kRecordOffset)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &ref_.introId, Read<uint32_t>(data, 4));
    BindFloatInput(3, &target_, Read<float>(data, 8));
    BindFloatInput(4, &parameter_, Read<float>(data, 12));
    BindFloatInput(5, &fadeIn_, Read<float>(data, 16));
    BindFloatInput(6, &fadeOut_, Read<float>(data, 20));
    AdoptCarriedSlot();
  }
  // A running slot is carried in the store, playing the store's copy of the record; a slot
  // the store held before and nobody adopted stops, as its copy is overwritten.
  ~AGCameraShake() override {
    if (slot_ == kNoSlot) return;
    Instance* instance = Resolve(*this, ref_);
    CameraShakePlayer* shaker = ShakerOf(CameraOf(instance));
    if (shaker == nullptr || !shaker->IsSlotActive(slot_)) return;
    CarriedShake& store = CarriedShakeStore();
    if (CameraShakePlayer* displaced = store.slot != kNoSlot ? ExistingShaker(store.owner) : nullptr) {
      if (displaced->IsSlotActive(store.slot) && displaced->GetSlot(store.slot).data == &store.record) {
        displaced->StopSlotNow(store.slot);
      }
    }
    store.slot = slot_;
    store.owner = instance->handle;
    store.record = *record_;
    shaker->GetSlot(slot_).data = &store.record;
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) Input();
    else if (reason == kActivateUpdate) Fade();
  }

 private:
  CameraShakePlayer* ShakerOf(CameraComponent* camera) const {
    return camera != nullptr ? camera->shakePlayer.get() : nullptr;
  }
  // Only the camera that played the slot adopts it; the adopted slot plays this graph's record
  // again, so the store is free for the next.
  void AdoptCarriedSlot() {
    CarriedShake& store = CarriedShakeStore();
    if (store.slot == kNoSlot) return;
    Instance* instance = Resolve(*this, ref_);
    CameraShakePlayer* shaker = ShakerOf(CameraOf(instance));
    if (shaker == nullptr || instance->handle != store.owner || !shaker->IsSlotActive(store.slot)) return;
    slot_ = store.slot;
    store.slot = kNoSlot;
    store.owner = {0, 0};
    shaker->GetSlot(slot_).data = record_;
  }
  float Step(float seconds) const { return FrameMultiplier(false) / (seconds * 30.0f); }

  void Input() {
    if (Written(*this, 2)) ref_.cached = {0, 0};
    CameraComponent* camera = CameraOf(Resolve(*this, ref_));
    CameraShakePlayer* shaker = ShakerOf(camera);
    if (Written(*this, 0) && shaker != nullptr && slot_ == kNoSlot) {
      if (fadeIn_ > 0.0f) {
        state_ = kFadingIn;
        strength_ = Step(fadeIn_);
        StartUpdates();
      } else {
        strength_ = target_;
      }
      slot_ = shaker->Start(record_, parameter_);
      shaker->SetSlotScale(slot_, strength_);
    } else if (Written(*this, 1) && shaker != nullptr && slot_ != kNoSlot) {
      if (fadeOut_ > 0.0f) {
        strength_ = target_;
        state_ = kFadingOut;
        StartUpdates();
      } else {
        shaker->StopSlotNow(slot_);
        slot_ = kNoSlot;
      }
    } else if (Written(*this, 3) && shaker != nullptr && slot_ != kNoSlot) {
      shaker->SetSlotScale(slot_, target_);
    }
  }

  void Fade() {
    CameraShakePlayer* shaker = ShakerOf(CameraOf(Resolve(*this, ref_)));
    if (shaker == nullptr || slot_ == kNoSlot) return;
    if (state_ == kFadingIn) {
      strength_ += Step(fadeIn_);
      if (strength_ >= target_) {
        strength_ = target_;
        state_ = kSteady;
        StopUpdates();
      }
      shaker->SetSlotScale(slot_, strength_);
    } else if (state_ == kFadingOut) {
      strength_ -= Step(fadeOut_);
      if (strength_ <= 0.0f) {
        strength_ = 0.0f;
        state_ = kSteady;
        StopUpdates();
        shaker->StopSlotNow(slot_);
        slot_ = kNoSlot;
      } else {
        shaker->SetSlotScale(slot_, strength_);
      }
    }
  }

  const CameraShakeRecord* record_;
  AGInstanceRef ref_;
  float target_ = 0.0f;
  float parameter_ = 0.0f;
  float fadeIn_ = 0.0f;
  float fadeOut_ = 0.0f;
  uint8_t state_ = kSteady;
  float strength_ = 0.0f;
  int32_t slot_ = kNoSlot;
};

/// Pushes camera data onto a layer of an instance's camera (or pops the layer) and reports
/// when the blend has finished or another camera took over.
class AGCamera_ChangeOrResetStack final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 73;
  static constexpr uint32_t kOperations = 6;

  AGCamera_ChangeOrResetStack(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, Read<uint32_t>(data, 0) % 2 == 0 ? 5 : 4, 4),
        operation_(Read<uint32_t>(data, 0)),
        timeMode_(Read<int32_t>(data, 4)),
        floats_{Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16)},
        block_(Read<GraphHandOverBlock>(data, 20)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 56));
    if (IsPush()) {
      BindUnsignedInput(1, &dataId_, Read<uint32_t>(data, 60));
      BindSignalInput(2);
      BindFloatInput(3, &floats_[0], floats_[0]);
      BindBoolInput(4, &onlyWhenDifferent_, Flag(data, 72));
    } else {
      BindSignalInput(1);
      BindFloatInput(2, &floats_[0], floats_[0]);
      BindUnsignedInput(3, &dataId_, Read<uint32_t>(data, 68));
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, IsPush() ? 2 : 1)) Apply();
    else if (reason == kActivateUpdate) Watch();
  }

 private:
  // Operations 0, 2, 4 push; 1, 3, 5 pop; each pair acts on layers 1, 3 and 4.
  bool IsPush() const { return operation_ % 2 == 0; }
  int32_t LayerOf() const {
    constexpr int32_t kLayers[3] = {1, 3, 4};
    return kLayers[(operation_ / 2) % 3];
  }

  void Apply() {
    if (operation_ >= kOperations) return;
    Instance* instance = Resolve(*this, ref_);
    CameraComponent* camera = CameraOf(instance);
    if (camera == nullptr) return;
    const int32_t layer = LayerOf();
    const HandOverOptions options = MakeGraphHandOverOptions(timeMode_, floats_, block_);
    if (IsPush()) {
      if (dataId_ == 0) return;
      if (onlyWhenDifferent_ != 0 && camera->Layer(layer).groupId == static_cast<int32_t>(dataId_)) return;
      if (layer == 1) camera->PushLayer1CameraData(dataId_, options);
      else if (layer == 3) camera->SwitchCamera(dataId_, &options);
      else camera->PushLayer4CameraData(dataId_, options);
      pushed_ = camera->Layer(layer).Top();
    } else if (!camera->PopLayer(layer, static_cast<int32_t>(dataId_), &options)) {
      return;
    }
    SendUnsigned(*this, 0, instance->uniqueId);
    Signal(*this, 1);
    StartUpdates();
  }

  void Watch() {
    if (operation_ >= kOperations) return;
    CameraComponent* camera = CameraOf(Resolve(*this, ref_));
    if (camera == nullptr) return;
    CameraStack& layer = camera->Layer(LayerOf());
    if (IsPush()) {
      if (layer.Top() == pushed_) {
        const CameraStackEntry* entry = layer.TopEntry();
        if (entry == nullptr || entry->weight.GetValue() != 1.0f) return;
        Finish(2);
      } else {
        Finish(3);
      }
    } else if (layer.IsEmpty()) {
      Finish(2);
    } else if (layer.Top() != nullptr) {
      Finish(3);
    }
  }
  void Finish(uint32_t output) {
    Signal(*this, output);
    StopUpdates();
  }

  uint32_t operation_;
  int32_t timeMode_;
  float floats_[3];
  GraphHandOverBlock block_;
  AGInstanceRef ref_;
  uint32_t dataId_ = 0;
  uint8_t onlyWhenDifferent_ = 0;
  const ICameraController* pushed_ = nullptr;
};

/// Makes an instance's camera the source of a screen view and reports when it alone shows
/// the view, or when another camera took the view.
class AGCamera_Switch final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 72;

  AGCamera_Switch(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 4),
        timeMode_(Read<int32_t>(data, 0)),
        floats_{Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12)},
        block_(Read<GraphHandOverBlock>(data, 16)) {
    BindIntInput(0, &viewKey_, Read<int32_t>(data, 52));
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 56));
    BindSignalInput(2);
    BindFloatInput(3, &floats_[0], floats_[0]);
    BindUnsignedInput(4, &dataId_, Read<uint32_t>(data, 68));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 2)) Switch();
    else if (reason == kActivateUpdate) Watch();
  }

 private:
  void Switch() {
    Instance* instance = Resolve(*this, ref_);
    CameraComponent* camera = CameraOf(instance);
    if (camera == nullptr) return;
    if (dataId_ != 0) camera->PushLayer1CameraData(dataId_, MakeGraphBlendHandOverOptions(0.0f, block_));
    const HandOverOptions options = MakeGraphHandOverOptions(timeMode_, floats_, block_);
    camera->SetView(static_cast<uint32_t>(viewKey_), &options);
    SendUnsigned(*this, 0, instance->uniqueId);
    Signal(*this, 1);
    StartUpdates();
  }
  void Watch() {
    CameraComponent* camera = CameraOf(Resolve(*this, ref_));
    if (camera == nullptr) return;
    CameraComponentArray& cameras = CameraComponentArray::Get();
    const auto key = static_cast<uint32_t>(viewKey_);
    if (cameras.Find(key) == camera && cameras.GetViewSourceCount(key) == 1) {
      Signal(*this, 2);
      StopUpdates();
    } else if (CameraComponent* latest = cameras.GetViewSourceComponent(key); latest != nullptr && latest != camera) {
      Signal(*this, 3);
      StopUpdates();
    }
  }

  int32_t timeMode_;
  float floats_[3];
  GraphHandOverBlock block_;
  int32_t viewKey_ = 0;
  AGInstanceRef ref_;
  uint32_t dataId_ = 0;
};

namespace {

const int32_t kCameraRegistered[] = {
    Add<AGCameraShake>(29),
    Add<AGCamera_ChangeOrResetStack>(31),
    Add<AGCamera_Switch>(38),
};

}  // namespace

}  // namespace zyn::nodes
