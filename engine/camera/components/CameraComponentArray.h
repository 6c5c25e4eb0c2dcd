#pragma once
// The one camera component array: every camera component (at most 150, one per instance
// that owns a camera), the shared per-pad input mappings, the camera data waiting for its
// instance, the camera views (which component each screen shows), the camera category
// flags and the level units' offsets. UpdateCameras steps it once a frame.
//
//   zyn::CameraComponentArray& cameras = zyn::CameraComponentArray::Get();
//   cameras.RegisterCameraData(player->handle, data);     // at birth
//   zyn::UpdateCameras();                                  // once a frame
//   zyn::CameraState shown;  cameras.GetViewRenderState(&shown, 0);
//   cameras.DestroyComponent(player->handle);              // at removal

#include <cstdint>
#include <memory>

#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/CameraView.h"
#include "engine/core/containers/Array.h"
#include "engine/core/containers/HashTable.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;
class LookObject;
class PlayerControls;
struct CameraDataHeader;

/// The three flags of a camera category: pushes allowed, requests may keep yaw, keep pitch.
struct CameraCategoryFlags {
  bool a = true;
  bool b = true;
  bool c = true;
};

/// Counters of the camera work, for the benchmark's summary.
struct CameraStatistics {
  uint32_t pushes = 0;
  uint32_t pops = 0;
  uint32_t requestsApplied = 0;
  uint32_t shakesStarted = 0;
  uint32_t cuts = 0;
  uint32_t controllersByKind[11] = {};  ///< kinds 0-9, then the ones that could not be made
  double lookYawTurned = 0.0;            ///< radians the look stick turned follow cameras' yaw
  uint32_t lookTurnFrames = 0;           ///< frames in which it did
  uint32_t boomPullInFrames = 0;         ///< frames in which geometry pulled a follow camera's boom in
};

/// Where the camera's settings live in the settings file.
inline constexpr char kCameraSettingsKey[] = "SOFTWARE\\Orrelund\\Vallorn\\Camera";
inline constexpr char kViewMapSizeName[] = "ViewMapSize";

class CameraComponentArray {
 public:
  static constexpr uint32_t kCapacity = 150;
  static constexpr int32_t kPadCount = 4;
  /// The view map's size without a setting, and the largest the setting may ask for.
  static constexpr uint32_t kDefaultViewMapSize = 100;
  static constexpr uint32_t kMaxViewMapSize = 1543;
  /// The view map's size: the settings value kViewMapSizeName under kCameraSettingsKey,
  /// else (absent, 0 or above kMaxViewMapSize) kDefaultViewMapSize.
  static uint32_t ReadViewMapSize();

  /// The array, created on first use.
  static CameraComponentArray& Get();

  CameraComponentArray();
  ~CameraComponentArray();
  CameraComponentArray(const CameraComponentArray&) = delete;
  CameraComponentArray& operator=(const CameraComponentArray&) = delete;

  /// Empties the array as at construction: components, views, pending data, the pads'
  /// mappings, categories, unit offsets, the request table and the counters.
  void Clear();
  /// The instance's component; with create, one made from its pending data (not for an
  /// instance being removed). Null otherwise, and when the array is full.
  CameraComponent* FindOrCreate(InstanceHandle instance, bool create);
  /// Deferred data is only recorded (null); else the component is made, initialised and
  /// updated once. Null when it cannot be made (logged).
  CameraComponent* RegisterCameraData(InstanceHandle instance, const CameraDataHeader* data);
  /// Leaves its view, then destroys the component of the instance (nothing when none); the
  /// instance's pending data goes too.
  void DestroyComponent(InstanceHandle instance);
  /// Number of components.
  uint32_t Count() const { return components_.Count(); }
  /// Calls fn on every component in the used-list order.
  template <class Fn>
  void ForEachComponent(Fn&& fn);

  /// The pad's shared mapping (0-3), made and bound when missing and create is set.
  PlayerControls* GetPadControls(int32_t pad, bool create);

  /// Views.
  CameraView* FindView(uint32_t key) const;
  uint32_t ViewCount() const { return views_.Count(); }
  /// Buckets of the view map in use.
  uint32_t ViewBucketCount() const { return views_.BucketCount(); }
  /// Calls fn on every view.
  template <class Fn>
  void ForEachView(Fn&& fn) const;
  /// Shows the instance's component in a view (a cross-fade when the view shows another).
  CameraComponent* SetViewSource(uint32_t key, InstanceHandle instance, const HandOverOptions* options);
  /// Removes the instance's source from the view (the view goes with its last source).
  void RemoveViewSource(uint32_t key, InstanceHandle instance);
  /// The component of the view's first source, null when no view has the key.
  CameraComponent* Find(uint32_t key);
  /// The view's states (a default state when the key has no view).
  void GetStoredCameraState(CameraState* out, uint32_t key) const;
  void GetViewRenderState(CameraState* out, uint32_t key) const;
  void GetPreviousViewState(CameraState* out, uint32_t key) const;
  /// The component of the view whose first source is nearest the point; null without views.
  CameraComponent* FindNearestViewComponent(const Vector3& position);
  void* GetViewListener(uint32_t key) const;
  uint32_t GetViewSourceCount(uint32_t key) const;
  /// The component of the view's most recently added source.
  CameraComponent* GetViewSourceComponent(uint32_t key);
  LookObject* FindLookObject(uint32_t key) const;
  LookObject* CreateLookObject(uint32_t key);
  void DeleteLookObject(uint32_t key);

  /// Moves every component and view by a world origin shift (nothing for a tiny one).
  void ShiftOrigin(const Vector3& displacement);
  /// A relocated level unit: its recorded position grows by the displacement; its reference
  /// position becomes the placement's when given. Returns false.
  bool RecordUnitShift(uint32_t unitId, const Vector3& displacement, const Vector3* placement);
  /// The unit's recorded and reference positions (zero when the unit is missing, then added).
  Vector3 UnitRecordedPosition(uint32_t unitId);
  Vector3 UnitReferencePosition(uint32_t unitId);
  void ForgetUnitOffsets(uint32_t unitId);
  /// Released camera data: every live component lets go of it.
  void OnCameraDataReleased(uint32_t dataId);
  /// A released shake: every live component stops the slots playing it.
  void StopShakeResource(uint32_t shakeId);

  /// Category flags (true for a key never set).
  CameraCategoryFlags GetCategory(uint32_t key) const;
  void SetCategoryFlag(uint32_t key, int32_t flag, bool value);
  /// Every category enabled again, cameraCut set.
  void ResetCameraCategories();

  /// True when the last update cut (the world's views then update before the cameras).
  bool WantsViewsBeforeCameras() const { return cameraCut != 0; }

  /// The per-frame update (12.103's UpdateCameras).
  void Update();

  uint8_t cameraCut = 1;
  CameraStatistics statistics;

 private:
  struct PendingData {
    InstanceHandle instance;
    const CameraDataHeader* data;
  };
  /// The first pending entry not ordered before the handle (by id, then slot).
  PendingData* LowerBound(InstanceHandle instance);
  PendingData* FindPending(InstanceHandle instance);
  /// Makes, initialises and updates once the instance's component; null when it cannot.
  CameraComponent* CreateComponent(InstanceHandle instance, const CameraDataHeader* data);
  /// Blends the view's sources into its states; true when the view cut this frame.
  bool BuildViewCamera(CameraView& view, float dt);
  void EraseView(uint32_t key);

  std::unique_ptr<PlayerControls> padControls_[kPadCount];
  std::unique_ptr<PlayerControls> freeControls_;
  SparseArray<CameraComponent, kCapacity> components_;
  Array<PendingData> pending_;
  HashMap<uint32_t, CameraView*> views_;
  HashMap<uint32_t, CameraCategoryFlags> categories_;
  HashMap<uint32_t, Vector3> unitRecorded_;
  HashMap<uint32_t, Vector3> unitReference_;
};

template <class Fn>
void CameraComponentArray::ForEachComponent(Fn&& fn) {
  for (uint16_t slot = components_.FirstUsedSlot(); slot != kNoLink; slot = components_.NextUsedSlot(slot)) {
    fn(*components_.FindUnchecked(slot));
  }
}

template <class Fn>
void CameraComponentArray::ForEachView(Fn&& fn) const {
  for (auto& node : views_) fn(*node.value);
}

/// Tells every player on the view that it now shows the instance's camera.
void NotifyCameraComponentChanged(uint32_t key, InstanceHandle instance);
/// CameraComponentArray::Get().
inline CameraComponentArray& GetCameraComponentArray() { return CameraComponentArray::Get(); }
/// The instance's camera component, made from its waiting camera data when it has none yet
/// (the array is made on first use); null for no instance, or without component and data.
CameraComponent* GetInstanceCameraComponent(const Instance* instance);
/// The per-frame camera update.
void UpdateCameras();

/// Category flag access by key (scripts and nodes).
struct CameraCategory {
  static bool GetFlagA(uint32_t key) { return CameraComponentArray::Get().GetCategory(key).a; }
  static bool GetFlagB(uint32_t key) { return CameraComponentArray::Get().GetCategory(key).b; }
  static bool GetFlagC(uint32_t key) { return CameraComponentArray::Get().GetCategory(key).c; }
  static void SetFlagA(uint32_t key, bool value) { CameraComponentArray::Get().SetCategoryFlag(key, 0, value); }
  static void SetFlagB(uint32_t key, bool value) { CameraComponentArray::Get().SetCategoryFlag(key, 1, value); }
  static void SetFlagC(uint32_t key, bool value) { CameraComponentArray::Get().SetCategoryFlag(key, 2, value); }
};

}  // namespace zyn
