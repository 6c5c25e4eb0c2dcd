#pragma once
// The camera component of an instance that views the world: a default controller and five
// layered stacks of further controllers (layers 1-2 blend into the base state, 3-5 into the
// overlay), each frame blended into the states a camera view shows. Pushes blend a new
// camera in over a hand-over; pops blend the layer out and let the camera below adopt the
// outgoing state. The CameraComponentArray owns every component.
//
//   CameraComponent* c = zyn::CameraComponentArray::Get().RegisterCameraData(handle, data);
//   c->SwitchCamera(dataId, &options);            // layer 3
//   c->PopLayer(3, dataId, &options);
//   each frame (UpdateCameras): c->Update(dt, realDt);

#include <cstdint>
#include <memory>

#include "engine/camera/CameraRequest.h"
#include "engine/camera/CameraStack.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/HandOver.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class CameraShakePlayer;
class ICameraController;
class Instance;
class PlayerControls;
struct CameraDataHeader;

class CameraComponent final : public ISavableComponent {
 public:
  static constexpr int32_t kLayerCount = 5;
  /// Layers 1-2 make the base blend, 3-5 the overlay.
  static constexpr int32_t kFirstOverlayLayer = 3;
  static constexpr int32_t kOptionCount = 4;

  CameraComponent();
  /// Drops the instance's camera requests, the owned controls, the shake player and every
  /// controller.
  ~CameraComponent() override;

  /// Stores the data and handle, builds the default controller from the data and picks the
  /// input. False (nothing built) when the data's controller cannot be made.
  bool Initialise(InstanceHandle owner, const CameraDataHeader* data);
  /// Makes the controller the default (full weight, updated) and activates it.
  void SetDefaultController(InstanceHandle owner, ICameraController* controller);
  /// Uses controls owned elsewhere for every controller.
  void SetInput(PlayerControls* input);
  /// Gives the component its own mapping bound to a pad (0-3; other pads: none).
  void SetOwnInput(int32_t pad);
  /// For each flag set, the matching input-block setter on every controller but layer 5's;
  /// the value is kept for later pushes.
  void SetControllerOptions(uint8_t value, bool a, bool b, bool c, bool d);
  void SetInputBlocks(uint8_t pitch, uint8_t yaw);

  /// The top of layer 5, else 4, 3, 2, 1, else the default controller.
  ICameraController* GetActiveController() const;
  /// 5..1 for the layer of GetActiveController, 0 for the default.
  int32_t GetActiveLayer() const;
  /// The entry holding the controller (layers 5 to 1), else the default entry.
  CameraStackEntry* FindEntry(const ICameraController* controller);
  /// Layer n (1-5).
  CameraStack& Layer(int32_t n) { return layers[n - 1]; }
  const CameraStack& Layer(int32_t n) const { return layers[n - 1]; }

  /// Pushes a camera on layer 5 (cinematics, player code): false when no controller is made.
  bool PushCameraData(const CameraDataHeader* data, const HandOverOptions* options);
  bool PushCameraDataById(uint32_t dataId, const HandOverOptions* options);
  /// Pushes a camera on layer 3, unless its category is disabled.
  bool SwitchCamera(uint32_t dataId, const HandOverOptions* options);
  /// Pushes of layers 1, 2 and 4; nothing when the data is missing or its category disabled.
  bool PushLayer1CameraData(uint32_t dataId, const HandOverOptions& options);
  bool PushLayer2CameraData(uint32_t dataId, const HandOverOptions& options, bool clear, bool syncDistances,
                            bool syncOffsets);
  bool PushLayer4CameraData(uint32_t dataId, const HandOverOptions& options);
  bool PopLayer1CameraData(const HandOverOptions& options) { return PopLayer(1, 0, &options); }
  bool PopLayer4CameraData(const HandOverOptions& options) { return PopLayer(4, 0, &options); }
  /// Pops layer n (1-5) when it holds entries and group is 0 or its group; the outgoing state
  /// is handed to the camera below. Layer 2's freeze stops its entries' updates.
  bool PopLayer(int32_t n, int32_t group, const HandOverOptions* options, bool freeze = false);
  /// Lets go of controllers built from released camera data (not of its own data).
  void ReleaseCameraData(uint32_t dataId);
  /// The free mode (the player's skew-gravity cheat): a free camera pushed on layer 5 where
  /// the camera is, flown with `input` (the component's controls when null); asking again
  /// while it is on changes nothing. SetNormalMode blends it out to the camera below; false
  /// when the free mode is not on (a cinematic's push above is left alone).
  bool SetFreeMode(PlayerControls* input);
  bool SetNormalMode();
  /// The top of layer 5 is the free mode's camera.
  bool IsInFreeMode() const;
  /// Copies distances and offsets between exploration cameras of layers 1 and 2.
  void SyncExplorationModes(bool distances, bool offsets);

  /// A controller built from the data for this component: its view, real-time factor,
  /// exclusive byte and option bytes applied. Null (logged) for a kind it cannot make.
  ICameraController* CreateControllerFromData(const CameraDataHeader* data);
  /// Shows the component in a view with a hand-over from the data's default angles.
  void ShowInView(uint32_t viewKey, float time);
  /// Moves the component to a view (refused, null, when it already feeds another view).
  CameraComponent* SetView(uint32_t viewIndex, const HandOverOptions* options);
  /// Every controller (default first, then layers 1-5 oldest first) takes baseState.
  void AdoptStateAll(const HandOverOptions* options, HandOverResult* result);

  /// The per-frame update (UpdateCameras).
  void Update(float dt, float realDt);
  void UpdateBaseLayers(float dt, float realDt);
  void UpdateOverlayLayers(float dt, float realDt);
  /// Picks this frame's camera request and shake (Update calls it).
  void UpdateCameraRequests(float dt);
  /// Pushes a request's camera on layer 2 (id 0: pops it) and clears the pending switch.
  void ApplyCameraRequest(int32_t dataId, HandOverOptions options, bool switchC, bool switchA, bool switchB);

  /// The owning instance, null when the handle is stale.
  Instance* GetInstance() const;
  /// The owner is live and its object is a player.
  bool IsOwnerPlayer() const;
  /// The screen point of a world point through the output state; false behind the near plane.
  bool ProjectToScreen(Vector3* out, const Vector3& point) const;
  /// overlayState while the overlay shows, else baseState.
  const CameraState& OutputState() const { return overlayWeight > 0.0f ? overlayState : baseState; }
  /// Moves every controller and the six states by the displacement.
  void ShiftOrigin(const Vector3& displacement);
  /// Calls fn on every controller: the default, then layers 1-5 oldest first.
  template <class Fn>
  void ForEachController(Fn&& fn);

  CameraState baseStateShaken;
  CameraState baseState;
  CameraState previousBaseState;
  CameraState overlayStateShaken;
  CameraState overlayState;
  CameraState previousOverlayState;
  float overlayWeight = 0.0f;
  std::unique_ptr<CameraShakePlayer> shakePlayer;
  int32_t requestShakeId = 0;
  int16_t requestShakeSlot = -1;
  float viewWeight = 1.0f;
  uint8_t isViewSource = 0;
  InstanceHandle instance = {0, 0};
  Vector4 frustumPlanes[CameraState::kFrustumPlaneCount] = {};
  int32_t viewIndex = 0;
  const CameraDataHeader* cameraData = nullptr;
  uint8_t ownsControls = 0;
  PlayerControls* controls = nullptr;
  CameraStackEntry defaultEntry;
  CameraStack layers[kLayerCount];
  int32_t switchDataId = 0;
  int32_t requestFrames = 0;
  CameraRequest currentRequest;
  struct PendingRequest {
    float delay = 0.0f;
    uint8_t pending = 0;
    int32_t dataId = 0;
    float blendTime = 0.0f;
    int32_t curve = 0;
    uint8_t flags = 0;
  } pendingRequest;
  uint8_t overlayActive = 0;
  uint8_t layer5Active = 0;
  uint8_t overlayOnTop = 0;
  uint8_t optionBytes[kOptionCount] = {};
  uint8_t handOverPending = 0;
  HandOverOptions pendingHandOver;

  // Two flags scripts reach (the camera component natives): the first they read, the second
  // they write; the camera itself does not use them.
  uint8_t scriptFlagA = 0;
  uint32_t scriptFlagB = 0;

 private:
  /// The state a new entry starts from: overlayState while the overlay shows, else baseState.
  const CameraState& PushSource() const { return OutputState(); }
  /// Builds an entry for a layer push; null controller when the data makes none.
  bool PushOnLayer(int32_t n, const CameraDataHeader* data, int32_t groupId, const CameraState& from,
                   const HandOverOptions& options);
  /// The hand-over of a pop: the outgoing state to the highest camera left below.
  void HandOverBelow(int32_t popped, const CameraState& outgoing, const HandOverOptions* options,
                     HandOverResult* result);
  void DeleteOwnedControls();
  /// The camera part of the request choice: confirmation frame, delay, push on layer 2.
  void ChooseRequestCamera(CameraRequest* camera, float dt);
  /// The shake part: the chosen request's shake (none: no shake) replaces the one a request
  /// started.
  void UpdateRequestShake(const CameraRequest* shake);
  /// One blend of entries (oldest first) into out / outShaken; the overlay's 1 - weight product.
  float BlendEntries(CameraStackEntry** entries, uint32_t count, bool overlay, float dt, float realDt,
                     CameraState* out, CameraState* outShaken);
  /// The fast fade-outs of layers 5 and 4 when the player moves or aims away.
  void FastFadeOuts(float dt, const Vector3& rememberedPosition, bool moving);
};

template <class Fn>
void CameraComponent::ForEachController(Fn&& fn) {
  if (defaultEntry.controller != nullptr) fn(*defaultEntry.controller);
  for (CameraStack& layer : layers) {
    for (CameraStackEntry& entry : layer) fn(*entry.controller);
  }
}

}  // namespace zyn
