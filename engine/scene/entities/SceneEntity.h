#pragma once
// Anything drawable the scene places in space: the renderable of a game object, a rope, an
// effect, and the base of every scene light. The entity keeps its world bounds and the bins
// of the cells it touches (lit entities first in each bin), and the lights that reach it.
//
//   zyn::SceneEntity* entity = scene.CreateEntity();
//   entity->SetDrawable(drawable);     // bounds from the drawable; placed
//   entity->SetLightMode(0);           // moves to the lit part of its bins, lights linked
//   entity->SetMatrix(moved);          // within the safe radius only the lights are relinked
//
// The scene owns its entities; bins, lights and the scene's lists hold plain pointers that
// the destructor removes. Main thread only; culling jobs read bins and bounds while no entity
// operation runs.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/EntityCullData.h"
#include "engine/scene/entities/ISceneEntity.h"
#include "engine/scene/visibility/EntityViewLights.h"

namespace zyn {

class IDrawable;
class Scene;
class SceneLight;
struct EntityFade;
struct SceneCellBin;

/// The entity's fields game code reads through GetPublicData.
struct SceneEntityPublicData {
  /// The light mode of an entity that takes no scene lights.
  static constexpr int32_t kUnlit = 2;
  /// The flag bit that keeps the entity on the scene's flagged list.
  static constexpr uint32_t kFlagged = 0x10;
  /// Flag bits of the view stages: the drawable is asked whether it is visible before it is
  /// drawn; a view's clip plane decides the entity's mirror flag.
  static constexpr uint32_t kVisibilityCallback = 0x1;
  static constexpr uint32_t kClipTested = 0x2;

  Matrix matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  int32_t lightMode = kUnlit;
  bool enabled = true;
  uint32_t flags = 0;
  IDrawable* drawable = nullptr;
  SceneCellGroup* homeGroup = nullptr;
  std::vector<SceneCellBin*> bins;  ///< sorted by address
  uint32_t userValue = 0;
};

/// The description SceneEntity::Update takes: the parts named by the flags.
struct SceneEntityUpdate {
  static constexpr uint32_t kEnabled = 0x01;
  static constexpr uint32_t kDrawable = 0x02;
  static constexpr uint32_t kHomeGroup = 0x04;
  static constexpr uint32_t kMatrix = 0x08;
  static constexpr uint32_t kLightMode = 0x10;
  static constexpr uint32_t kRefreshBounds = 0x20;
  static constexpr uint32_t kRefreshFlags = 0x40;

  uint32_t flags = 0;
  bool enabled = true;
  IDrawable* drawable = nullptr;
  SceneCellGroup* homeGroup = nullptr;
  Matrix matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  int32_t lightMode = SceneEntityPublicData::kUnlit;
};

class SceneEntity : public ISceneEntity {
 public:
  /// Drawable bits: the drawable answered its distance request; the focus is a point of it.
  static constexpr uint8_t kHasDrawDistances = 0x01;
  static constexpr uint8_t kFocusOnBounds = 0x02;
  /// Focus modes: the matrix translation, the world bounds' centre, a point of the drawable.
  static constexpr uint32_t kFocusTranslation = 0;
  static constexpr uint32_t kFocusBoundsCentre = 1;
  static constexpr uint32_t kFocusDistanceToBounds = 2;
  static constexpr uint32_t kFocusPoint = 3;
  /// The most bins an entity is placed in, and the most one new group adds.
  static constexpr uint32_t kMaxBins = 128;
  static constexpr uint32_t kMaxGroupBins = 80;
  /// Visibility flags the per-view passes keep.
  static constexpr uint8_t kViewFlagsReset = 0x07;

  /// Joins the scene's entity array; placed as soon as it is enabled with a drawable.
  SceneEntity(Scene* scene, bool isLight);
  ~SceneEntity() override;
  SceneEntity(const SceneEntity&) = delete;
  SceneEntity& operator=(const SceneEntity&) = delete;

  bool Update(const SceneEntityUpdate& update) override;
  void SetMatrix(const Matrix& matrix) override;
  const SceneEntityPublicData& GetPublicData() const override { return public_; }
  void SetDrawable(IDrawable* drawable) override;
  IDrawable* GetDrawable() const override { return public_.drawable; }
  void RefreshBoundsAndPlace() override;
  void RefreshDrawableFlags() override;
  void RefreshAll() override;
  void SetLightMode(int32_t mode) override;
  int32_t GetLightMode() const override { return public_.lightMode; }
  void SetFlags(uint32_t set, uint32_t clear) override;
  uint32_t GetFlags() const override { return public_.flags; }
  void SetEnabled(bool on) override;
  bool IsEnabled() const override { return public_.enabled; }
  void SetHomeGroup(SceneCellGroup* group) override;
  SceneCellGroup* GetHomeGroup() const override { return public_.homeGroup; }
  IScene* GetScene() const override;
  uint32_t GetCells(SceneCell** out, uint32_t max) override;
  void GetBounds(BasicCullingVolume* out) const override { *out = cull_.worldBounds; }
  const char* GetName() const override { return name_; }
  void SetName(const char* name) override { name_ = name; }
  void SetUserValue(uint32_t value) override { public_.userValue = value; }
  uint32_t GetUserValue() const override { return public_.userValue; }
  void Release() override { delete this; }
  /// Moves the matrix, the world bounds and the focus point by delta and tells the drawable;
  /// the last placement centre stays.
  virtual void ShiftOrigin(const Vector4& delta);

  Scene* OwnerScene() const { return scene_; }
  int32_t GetIndex() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }
  bool IsLight() const { return isLight_; }
  /// The public interface: the entity itself, or a light's ISceneLight part.
  void* Interface() const { return interface_; }
  void SetInterface(void* face) { interface_ = face; }
  bool IsLit() const { return public_.lightMode != SceneEntityPublicData::kUnlit; }
  const BasicCullingVolume& WorldBounds() const { return cull_.worldBounds; }
  const BasicCullingVolume& LocalBounds() const { return localBounds_; }
  const Vector4& FocusPoint() const { return cull_.focusPoint; }
  uint32_t KindFlags() const { return cull_.kindFlags; }
  uint32_t PassMask() const { return cull_.passMask; }
  uint32_t EntityMask() const { return cull_.entityMask; }
  uint8_t DrawableBits() const { return cull_.bits; }
  /// The fields the culling jobs test, in one record inside the entity, so that a job reads
  /// them in place.
  const EntityCullData& CullData() const { return cull_; }
  uint32_t FocusMode() const { return cull_.packedWord & 0xFu; }
  uint32_t LodDistanceMode() const { return (cull_.packedWord >> 4) & 0x3u; }
  float SafeRadiusSquared() const { return safeRadiusSq_; }
  const Vector4& LastPlacementCentre() const { return lastPlacement_; }
  /// The safe radius a placement or a new group leaves.
  void SetPlacement(const Vector4& centre, float safeRadiusSq) {
    lastPlacement_ = centre;
    safeRadiusSq_ = safeRadiusSq;
  }
  void LowerSafeRadius(float radiusSq) {
    if (radiusSq < safeRadiusSq_) safeRadiusSq_ = radiusSq;
  }
  std::vector<SceneCellBin*>& Bins() { return public_.bins; }

  /// The lights that reach the entity.
  const std::vector<SceneLight*>& Lights() const { return lights_; }
  bool HasLight(const SceneLight* light) const;
  /// Appends each to the other's list (the light's lit entities, the entity's lights).
  void LinkLight(SceneLight* light);
  /// Removes the light from the entity's list (the light's side is its caller's).
  void ForgetLight(const SceneLight* light);
  /// Unlinks every light from the entity and the entity from every light.
  void UnlinkAllLights();
  /// Unlinks every light, then links the lights of each bin's cell again.
  void RelinkLights();
  /// The light stamp of the last light update that looked at the entity, and its bytes:
  /// linked to that light, touched by its volume.
  uint64_t lightStamp = 0;
  uint8_t stampLinked = 0;
  uint8_t stampTouched = 0;

  /// Takes the entity out of the bin's list only (a cell that goes forgets its bins).
  void ForgetBin(const SceneCellBin* bin);

  /// Placement: the bins of the entity's bounds, or its home group's, or group 0's.
  void UpdatePlacement(bool forced);
  void ResetVisibilityState();

  /// The entity's fade record, made on first use; deleted with the entity.
  EntityFade* Fade() const { return fadeRecord_.get(); }
  EntityFade& MakeFade();
  SceneEntity* flaggedPrevious = nullptr;
  SceneEntity* flaggedNext = nullptr;

  /// Per-view state of the culling passes: two words, the view flags (bit 0 visible, bit 1
  /// listed, bit 2 touched) and the LOD distance (further down, beside the culling part),
  /// which culling jobs of one view store (two jobs that test the entity store the same value).
  static constexpr uint8_t kViewVisible = 0x01;
  static constexpr uint8_t kViewListed = 0x02;
  static constexpr uint8_t kViewTouched = 0x04;
  uint32_t viewWords[2] = {0, 0};
  uint8_t viewFlags = 0;
  /// The view's lights and shadow lights of the entity and its links to them.
  EntityViewLights viewLights;
  /// The entity's place in the scene's list of entities without bins, or -1.
  int32_t unbinnedIndex = -1;

 protected:
  /// Stores the flag and leaves or re-places as SetEnabled does; true when it changed.
  bool ApplyEnabled(bool on);
  /// Stores the mode; moves the entity between the lit and unlit parts when it crosses 2.
  void ApplyLightMode(int32_t mode, bool allowRelink);
  void UpdateWorldBounds();
  void RefreshBounds();
  void RefreshFlagsFromDrawable();
  void LeaveBinsAndLights();
  void ClearPlacement() { SetPlacement({0.0f, 0.0f, 0.0f, 0.0f}, 0.0f); }

  Scene* scene_;
  int32_t index_ = -1;
  const char* name_ = "Entity";
  bool isLight_;
  void* interface_;
  SceneEntityPublicData public_;
  BasicCullingVolume localBounds_;
  EntityCullData cull_{.worldBounds = {},
                       .focusPoint = {0.0f, 0.0f, 0.0f, 1.0f},
                       .kindFlags = 0,
                       .passMask = 0,
                       .entityMask = 0,
                       .fadeMinimum = 0.0f,
                       .fadeMaximum = 1e20f,
                       .fadeScale = 1.0f,
                       .fadeBias = 0.0f,
                       .bits = 0,
                       .packedWord = 0};
  Vector4 lastPlacement_{0.0f, 0.0f, 0.0f, 0.0f};
  float safeRadiusSq_ = 0.0f;

 public:
  /// The LOD distance the view's culling jobs store of what passes their tests. It shares
  /// the line of the culling part's tail and the light list, which the jobs and the view's
  /// serial walks fetch ahead, so reading it costs no fetch of its own.
  std::atomic<float> lodDistance{0.0f};

 protected:
  std::vector<SceneLight*> lights_;
  std::unique_ptr<EntityFade> fadeRecord_;
};

}  // namespace zyn
