/*
 * Keeps an instance's camera controllers on a default entry and five layers, and decides which
 * data may be pushed, where a push starts from and which input it gets. Data becomes a controller
 * in CreateControllerFromData, and PushOnLayer then hands it the controls and puts it on a layer
 * with a hand-over. Settings that later controllers need, the controls pointer and the option
 * bytes, are kept in the component, because the setters reach only controllers that exist at the
 * time. Queries go from layer 5 down to the default, so the highest filled layer wins.
 */
#include "engine/camera/components/CameraComponent.h"

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace camera_component {

// The exploration camera's modes that layers 1 and 2 share.
constexpr int32_t kExplorationModes[] = {3, 2, 1};

}  // namespace camera_component

CameraComponent::CameraComponent() : shakePlayer(std::make_unique<CameraShakePlayer>()) {
  defaultEntry.ownsController = 1;
}

CameraComponent::~CameraComponent() {
  GetCameraRequestTable().RemoveInstance(instance);
  DeleteOwnedControls();
  shakePlayer.reset();
  if (defaultEntry.ownsController != 0) delete defaultEntry.controller;
  defaultEntry.controller = nullptr;
  for (CameraStack& layer : layers) layer.Clear();
}

void CameraComponent::DeleteOwnedControls() {
  // Only a mapping made by SetOwnInput is deleted; one passed to SetInput belongs to someone else
  // and is just forgotten.
  if (ownsControls != 0) delete controls;
  controls = nullptr;
  ownsControls = 0;
}

bool CameraComponent::Initialise(InstanceHandle owner, const CameraDataHeader* data) {
  instance = owner;
  // A placement may give its instance a camera of its own in place of its object's.
  const Instance* placed = GetInstance();
  const IntroComponent* intro = placed != nullptr ? GetIntroComponent(placed) : nullptr;
  if (const CameraDataHeader* own = intro != nullptr ? PlacedCameraData(intro->birthParams) : nullptr) data = own;
  cameraData = data;
  ICameraController* controller = CreateControllerFromData(data);
  // On failure the handle and the data pointer are already stored, but there is no new default
  // controller and the input is left as it was.
  if (controller == nullptr) return false;
  // The controller goes in before the input is chosen, because SetInput and SetOwnInput pass the
  // controls only to controllers already in the component.
  SetDefaultController(owner, controller);
  if (data->pad == kCameraPadPlayerControls) {
    SetInput(GetInstancePlayerControls(owner));
  } else if (data->ownControls != 0) {
    SetOwnInput(data->pad);
  } else {
    SetInput(CameraComponentArray::Get().GetPadControls(data->pad, true));
  }
  return true;
}

void CameraComponent::SetDefaultController(InstanceHandle owner, ICameraController* controller) {
  instance = owner;
  // Setting the controller that is already the default must not delete it, hence the pointer
  // comparison.
  if (defaultEntry.ownsController != 0 && defaultEntry.controller != controller) delete defaultEntry.controller;
  defaultEntry.controller = controller;
  defaultEntry.weight = BlendedFloat::At(1.0f);
  defaultEntry.groupId = CameraStackEntry::kNoGroup;
  defaultEntry.updateEnabled = 1;
  defaultEntry.ownsController = 1;
  // The controller works directly on the state inside the entry, so the pointer has to be set
  // before Activate runs.
  controller->state = &defaultEntry.state;
  controller->Activate();
}

void CameraComponent::SetInput(PlayerControls* input) {
  DeleteOwnedControls();
  controls = input;
  ForEachController([input](ICameraController& c) { c.SetInput(input); });
}

void CameraComponent::SetOwnInput(int32_t pad) {
  DeleteOwnedControls();
  // A pad outside the range leaves controls null, and that null is passed on to the controllers
  // below, so none keeps a pointer to the mapping just deleted.
  if (pad >= 0 && pad < CameraComponentArray::kPadCount) {
    std::unique_ptr<PlayerControls> own = MakePlayerControls(GetInstance());
    own->SetPad(pad, true);
    controls = own.release();
    ownsControls = 1;
  }
  PlayerControls* input = controls;
  ForEachController([input](ICameraController& c) { c.SetInput(input); });
}

void CameraComponent::SetControllerOptions(uint8_t value, bool a, bool b, bool c, bool d) {
  const bool which[kOptionCount] = {a, b, c, d};
  auto apply = [&](ICameraController& controller) {
    if (a) controller.SetPitchInputBlocked(value);
    if (b) controller.SetYawInputBlocked(value);
    if (c) controller.SetInputBlockedC(value);
    if (d) controller.SetInputBlockedD(value);
  };
  // Layer 5 (cinematics, player code) is left alone.
  for (int32_t n = 4; n >= 1; --n) {
    for (CameraStackEntry& entry : Layer(n)) apply(*entry.controller);
  }
  if (defaultEntry.controller != nullptr) apply(*defaultEntry.controller);
  // Kept per option so that CreateControllerFromData can give later controllers the same blocks.
  // With value 1 and only b set, optionBytes[1] becomes 1 and the other three stay as they were.
  for (int32_t i = 0; i < kOptionCount; ++i) {
    if (which[i]) optionBytes[i] = value;
  }
}

void CameraComponent::SetInputBlocks(uint8_t pitch, uint8_t yaw) {
  // One call applies a single value to the chosen options, so two different values take two calls.
  SetControllerOptions(pitch, true, false, false, false);
  SetControllerOptions(yaw, false, true, false, false);
}

ICameraController* CameraComponent::GetActiveController() const {
  for (int32_t n = kLayerCount; n >= 1; --n) {
    if (ICameraController* top = Layer(n).Top()) return top;
  }
  return defaultEntry.controller;
}

int32_t CameraComponent::GetActiveLayer() const {
  for (int32_t n = kLayerCount; n >= 1; --n) {
    if (Layer(n).Top() != nullptr) return n;
  }
  return 0;
}

CameraStackEntry* CameraComponent::FindEntry(const ICameraController* controller) {
  for (int32_t n = kLayerCount; n >= 1; --n) {
    if (CameraStackEntry* entry = Layer(n).FindController(controller)) return entry;
  }
  // The result is not null even for a controller the component does not hold; a caller cannot tell
  // that case from the default controller by the pointer alone.
  return &defaultEntry;
}

ICameraController* CameraComponent::CreateControllerFromData(const CameraDataHeader* data) {
  CameraStatistics& statistics = CameraComponentArray::Get().statistics;
  ICameraController* controller = CreateCameraControllerFromData(instance, data);
  if (controller == nullptr) {
    // The slot after the last kind counts the data that made no controller.
    ++statistics.controllersByKind[kCameraKindCount];
    Log("Camera: camera data of kind %u makes no controller", data != nullptr ? data->kind : 0u);
    return nullptr;
  }
  ++statistics.controllersByKind[data->kind];
  // Data that asks for it moves the whole component to its view while the controller is being
  // built, before the caller has put that controller on a layer.
  if (data->showInView != 0) ShowInView(data->viewKey, 0.0f);
  controller->SetRealTimeFactor(data->realTimeFactor);
  controller->exclusive = data->exclusive;
  controller->SetPitchInputBlocked(optionBytes[0]);
  controller->SetYawInputBlocked(optionBytes[1]);
  controller->SetInputBlockedC(optionBytes[2]);
  controller->SetInputBlockedD(optionBytes[3]);
  return controller;
}

bool CameraComponent::PushOnLayer(int32_t n, const CameraDataHeader* data, int32_t groupId, const CameraState& from,
                                  const HandOverOptions& options) {
  ICameraController* controller = CreateControllerFromData(data);
  if (controller == nullptr) return false;
  // The new controller is not on a layer yet, so an earlier SetInput missed it; it gets the
  // current controls here.
  controller->SetInput(controls);
  CameraStack& layer = Layer(n);
  HandOverResult result;
  layer.Push(CameraStackEntry::Owning(controller, groupId, from), options, &result);
  // The layer takes the group of its newest push, which is what PopLayer compares a non-zero group
  // with.
  layer.groupId = groupId;
  ++CameraComponentArray::Get().statistics.pushes;
  return true;
}

bool CameraComponent::PushCameraData(const CameraDataHeader* data, const HandOverOptions* options) {
  // Null options mean the defaults: fixed time with a time of 0, which is a cut. Unlike the other
  // layers, layer 5 does not ask whether the data's category is enabled.
  const HandOverOptions given = options != nullptr ? *options : HandOverOptions();
  return data != nullptr && PushOnLayer(5, data, CameraStackEntry::kNoGroup, PushSource(), given);
}

bool CameraComponent::PushCameraDataById(uint32_t dataId, const HandOverOptions* options) {
  return PushCameraData(FindCameraData(dataId), options);
}

bool CameraComponent::SwitchCamera(uint32_t dataId, const HandOverOptions* options) {
  const CameraDataHeader* data = FindCameraData(dataId);
  if (data == nullptr || !CameraComponentArray::Get().GetCategory(data->category).a) return false;
  // Layer 4 cameras already on their way out stop updating; those still fully in use go on.
  for (CameraStackEntry& entry : Layer(4)) {
    if (entry.IsFadingOut()) entry.updateEnabled = 0;
  }
  CameraState from = PushSource();
  CameraPlayer player;
  // For a player with a registered camera the blend starts from the state stored for that player's
  // view, which may come from another component than this one.
  if (IsOwnerPlayer() && FindCameraPlayer(instance, &player)) {
    CameraComponentArray::Get().GetStoredCameraState(&from, player.viewKey);
  }
  const HandOverOptions given = options != nullptr ? *options : HandOverOptions();
  return PushOnLayer(3, data, static_cast<int32_t>(dataId), from, given);
}

namespace {

// The data of a push of layers 1, 2 and 4: null when missing or its category is disabled.
const CameraDataHeader* PushableData(uint32_t dataId) {
  const CameraDataHeader* data = FindCameraData(dataId);
  if (data == nullptr || !CameraComponentArray::Get().GetCategory(data->category).a) return nullptr;
  return data;
}

}  // namespace

bool CameraComponent::PushLayer1CameraData(uint32_t dataId, const HandOverOptions& options) {
  const CameraDataHeader* data = PushableData(dataId);
  return data != nullptr && PushOnLayer(1, data, static_cast<int32_t>(dataId), PushSource(), options);
}

bool CameraComponent::PushLayer2CameraData(uint32_t dataId, const HandOverOptions& options, bool clear,
                                           bool syncDistances, bool syncOffsets) {
  const CameraDataHeader* data = PushableData(dataId);
  if (data == nullptr) return false;
  // Runs before the push, so that the default camera and the older layer 2 entries freeze while
  // the new entry keeps its updates.
  if (clear) {
    defaultEntry.updateEnabled = 0;
    for (CameraStackEntry& entry : Layer(2)) entry.updateEnabled = 0;
  }
  if (!PushOnLayer(2, data, static_cast<int32_t>(dataId), PushSource(), options)) return false;
  // Has to follow the push: the copy goes to the top of layer 2, which is now the new camera.
  SyncExplorationModes(syncDistances, syncOffsets);
  return true;
}

bool CameraComponent::PushLayer4CameraData(uint32_t dataId, const HandOverOptions& options) {
  const CameraDataHeader* data = PushableData(dataId);
  return data != nullptr && PushOnLayer(4, data, static_cast<int32_t>(dataId), PushSource(), options);
}

void CameraComponent::ReleaseCameraData(uint32_t dataId) {
  const CameraDataRef released = {dataId, FindCameraData(dataId)};
  // The default controller was built from the component's own data, so that data is not let go
  // here.
  if (released.data != nullptr && released.data == cameraData) return;
  for (int32_t n = kLayerCount; n >= 1; --n) {
    for (CameraStackEntry& entry : Layer(n)) {
      if (!entry.controller->UsesCameraData(released)) continue;
      // A pop from layer 4 lets the camera below keep the outgoing yaw and pitch; from the other
      // layers it returns to its own angles. The time is 0 in both cases.
      const int32_t angleMode = n == 4 ? HandOverOptions::kKeepOutgoing : HandOverOptions::kOwnAngle;
      const HandOverOptions options = ImmediateHandOver(0, angleMode, angleMode);
      // Group 0 matches whatever group the layer has, so one pop covers the layer and the walk
      // over its entries ends at the first match.
      PopLayer(n, 0, &options);
      break;
    }
  }
}

void CameraComponent::SyncExplorationModes(bool distances, bool offsets) {
  ICameraController* first = Layer(1).Top();
  ICameraController* second = Layer(2).Top();
  // Nothing is copied unless the default, layer 1 and layer 2 cameras all exist and are all
  // exploration cameras, since the modes have a meaning only between them.
  if (defaultEntry.controller == nullptr || first == nullptr || second == nullptr) return;
  if (defaultEntry.controller->GetKind() != ICameraController::kExplorationKind || first->GetKind() != ICameraController::kExplorationKind ||
      second->GetKind() != ICameraController::kExplorationKind) {
    return;
  }
  for (int32_t mode : camera_component::kExplorationModes) {
    if (distances) second->SetModeDistance(mode, first->GetModeDistance(mode), 0.0f, kBlendLinear);
    if (offsets) {
      Vector3 from = {};
      Vector3 kept = {};
      first->GetModeOffset(&from, mode);
      second->GetModeOffset(&kept, mode);
      // Only x is taken over; the layer 2 camera keeps its own y and z. From (0.4, 1, 2) and (0,
      // 1.5, 3) comes (0.4, 1.5, 3).
      kept.x = from.x;
      second->SetModeOffset(mode, &kept, 0.0f, kBlendLinear);
    }
  }
}

void CameraComponent::ShowInView(uint32_t viewKey, float time) {
  HandOverOptions options;
  options.time = time;
  options.yawMode = HandOverOptions::kDataDefault;
  options.pitchMode = HandOverOptions::kDataDefault;
  SetView(viewKey, &options);
}

CameraComponent* CameraComponent::SetView(uint32_t view, const HandOverOptions* options) {
  // A component that feeds a view may be set to that same view again, for instance with new
  // options, but not to a different one.
  if (isViewSource != 0 && static_cast<int32_t>(view) != viewIndex) return nullptr;
  viewIndex = static_cast<int32_t>(view);
  // Reads the aspect ratio through viewIndex, so the index must be stored first.
  baseState.aspectRatio = CameraRenderServicesSlot().Get().GetAspectRatio(viewIndex);
  return CameraComponentArray::Get().SetViewSource(view, instance, options);
}

void CameraComponent::AdoptStateAll(const HandOverOptions* options, HandOverResult* result) {
  // The copy gives each controller the same starting state, whatever AdoptState does to the
  // component meanwhile. They all share one result, so a later controller can overwrite what an
  // earlier one reported.
  const CameraState from = baseState;
  ForEachController([&](ICameraController& c) {
    *c.state = from;
    c.AdoptState(options, result);
  });
}

Instance* CameraComponent::GetInstance() const { return zyn::GetInstance(instance); }

bool CameraComponent::IsOwnerPlayer() const {
  const Instance* owner = GetInstance();
  return owner != nullptr && owner->objectData != nullptr &&
         (owner->objectData->flagWord & ObjectData::kPlayerObject) != 0;
}

bool CameraComponent::ProjectToScreen(Vector3* out, const Vector3& point) const {
  const CameraState& shown = OutputState();
  const float(&m)[4][4] = shown.viewTransform.m;
  float v[3];
  // The point is a row vector, with the translation in the matrix's fourth row; v[2] is the depth
  // in front of the camera. The output is written only after this, so out may point at the input
  // point.
  for (int i = 0; i < 3; ++i) v[i] = point.x * m[0][i] + point.y * m[1][i] + point.z * m[2][i] + m[3][i];
  // A rejected point leaves out untouched.
  if (CameraRenderServicesSlot().Get().GetNearPlane(-1) > v[2]) return false;
  // This is the cotangent of the field of view over the depth. With a tangent of 0.5, a depth of 2
  // and an aspect ratio of 2, c is 1, and a view-space point (1, 0.5, 2) lands at (0.5, 0.5) with
  // its depth kept in z.
  const float c = Cos(shown.fieldOfView) / (Sin(shown.fieldOfView) * v[2]);
  *out = {v[0] * c / shown.aspectRatio, v[1] * c, v[2], 0.0f};
  return true;
}

void CameraComponent::ShiftOrigin(const Vector3& displacement) {
  ForEachController([&](ICameraController& c) { c.ShiftOrigin(displacement); });
  // The previous states move along with the current ones, so that both stay in the same
  // coordinates; otherwise the shift would look like camera motion between two frames.
  for (CameraState* s : {&baseStateShaken, &baseState, &previousBaseState, &overlayStateShaken, &overlayState,
                         &previousOverlayState}) {
    s->ShiftOrigin(displacement);
  }
}

}  // namespace zyn
