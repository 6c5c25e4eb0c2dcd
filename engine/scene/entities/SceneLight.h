#pragma once
// A scene entity with a light volume, a render light and a place in the cells. Static lights
// (light mode 2) are registered in the cells their volume touches; dynamic ones are carried
// from their home cell through cell links and open portals, leaving a light record in every
// cell they reach, from which the entities of the covered bins are linked to the light.
//
//   zyn::SceneLight* light = scene.CreateSceneLight(resource);   // disabled, light mode 2
//   light->SetMatrix(world);
//   light->SetLightMode(0);                                      // dynamic: propagated
//   light->SetEnabled(true);                                     // updated, forced
//
// The world drives it through ISceneLight. The scene owns its lights; cells and entities hold
// plain pointers, removed when the light is unregistered or destroyed. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/world/lights/LightScene.h"

namespace zyn {

class IRenderLight;
class LightResource;
struct LightResourceParameters;
struct PolytopeBlock;
struct ViewVolume;

class SceneLight final : public SceneEntity, public ISceneLight {
 public:
  /// Kinds of light resource.
  static constexpr uint32_t kSpot = 1;
  static constexpr uint32_t kDirectional = 2;
  static constexpr uint32_t kDirectionalSphere = 6;
  /// Flags: range and cone angle come from the resource.
  static constexpr uint32_t kRangeFromResource = 0x04;
  static constexpr uint32_t kConeFromResource = 0x08;
  /// Scopes: cells of the home group only, the home cell only, the listed cell ids.
  static constexpr uint32_t kScopeOwnGroup = 1;
  static constexpr uint32_t kScopeHomeCell = 2;
  static constexpr uint32_t kScopeListedCells = 3;
  /// The most cells a light is registered in by one query.
  static constexpr uint32_t kMaxCells = 80;

  /// A disabled light of the resource, with its render light from the scene's device.
  SceneLight(Scene* scene, LightResource* resource);
  ~SceneLight() override;

  // The entity operations a light answers itself.
  bool Update(const SceneEntityUpdate& update) override;
  void SetMatrix(const Matrix& matrix) override;
  void RefreshAll() override;
  void SetLightMode(int32_t mode) override;
  void SetEnabled(bool on) override;
  void SetHomeGroup(SceneCellGroup* group) override;
  void SetName(const char* name) override;
  void ShiftOrigin(const Vector4& delta) override;

  LightResource* GetResource() const { return resource_; }
  /// Non-zero: this range; zero: the resource's.
  void SetRange(float range) override;
  float GetRange() const { return range_; }
  /// Outer non-zero: these angles; zero: the resource's cone angle.
  void SetCone(float inner, float outer);
  void SetShadowsEnabled(bool on);
  void SetShadowDistances(bool distanceBased, float nearDistance, float farDistance);
  /// For a dynamic light with distance-based shadows: the within-far and within-near bytes
  /// from the viewer plane (normal, distance in w).
  void UpdateShadowDistance(const Vector4& viewerPlane);
  void SetNoShadowOverride(bool on) { noShadowOverride_ = on; }
  IRenderLight* GetRenderLight() const override { return renderLight_; }
  /// The world's record of the light (its settings), or null for a light made without one;
  /// the record outlives the light (the world removes the light before the record goes).
  LightRecord* GetLightSettings() const override { return settings_; }
  void SetLightSettings(LightRecord* settings) { settings_ = settings; }
  /// Appends the registered cells of an enabled light (at most `max`); their count.
  uint32_t GetCells(SceneCell** out, uint32_t max) override;
  uint32_t GetLightMask() const { return lightMask_; }
  void SetLightMask(uint32_t mask) { lightMask_ = mask; }
  uint32_t GetShadowMask() const { return shadowMask_; }
  void SetShadowMask(uint32_t mask) { shadowMask_ = mask; }
  void SetForcedCell(SceneCell* cell);
  SceneCell* ForcedCell() const { return forcedCell_; }
  void SetScope(uint32_t scope) { scope_ = scope; }
  /// The ids are kept, not copied.
  void SetCellIdList(const uint16_t* ids, uint32_t count) {
    cellIds_ = ids;
    cellIdCount_ = count;
  }
  void SetLinksObjects(bool on);

  // ISceneLight, as the world drives it.
  void SetTransform(const Matrix& matrix) override { SetMatrix(matrix); }
  void Move(const Vector3& offset) override { ShiftOrigin({offset.x, offset.y, offset.z, 0.0f}); }
  void SetActive(bool active) override { SetEnabled(active); }
  bool IsActive() const override { return IsEnabled(); }
  void SetIntensity(float intensity) override;
  void SetColour(const Vector4& colour) override;
  void SetView(const void* view) override { view_ = view; }
  float ShapeDistance(const Vector3& from) const override;
  void PlaceInCellGroup(void* cellGroup) override { SetHomeGroup(static_cast<SceneCellGroup*>(cellGroup)); }
  void SetParameters(const SceneLightParameters& parameters) override;
  void SetDescription(const LightDescription&) override {}

  /// Rebuilds the light volume and the light's cell relations.
  void UpdateLight(bool forced);
  /// The first view volume the light carries (one use, on the heap, or in the frame memory
  /// of `frameMemory`, where it takes the scene's clip plane): a spot's pyramid, a direction
  /// volume for directional kinds, else a point volume at the light.
  ViewVolume* MakeViewVolume(Scene* frameMemory = nullptr) const;
  /// Kind and range, cone angle and the derived radii from the resource.
  void RefreshFromResource();

  uint32_t Kind() const { return kind_; }
  uint32_t Scope() const { return scope_; }
  bool ListsCellId(int16_t id) const;
  bool LinksObjects() const { return linksObjects_; }
  bool IsStatic() const { return !IsLit(); }
  bool WithinNearShadow() const { return withinNear_; }
  bool WithinFarShadow() const { return withinFar_; }
  bool ShadowsEnabled() const { return shadowsEnabled_; }
  const BasicCullingVolume& Volume() const { return volume_; }
  /// The light's position (matrix translation) and direction (its third row).
  Vector4 Position() const;
  Vector4 Direction() const;
  SceneCell* HomeCell() const { return homeCell_; }
  SceneCell* SecondCell() const { return secondCell_; }
  uint64_t UpdateStamp() const { return updateStamp_; }
  const std::vector<SceneCell*>& Cells() const { return cells_; }
  const std::vector<SceneEntity*>& LitEntities() const { return litEntities_; }

  /// Per-view flags of the culled view: the light may light it, is on the view's light list,
  /// reaches the view, casts shadows in it, lies within its near shadow distance.
  static constexpr uint8_t kViewLights = 0x01;
  static constexpr uint8_t kViewListed = 0x02;
  static constexpr uint8_t kViewReached = 0x04;
  static constexpr uint8_t kViewCastsShadows = 0x08;
  static constexpr uint8_t kViewNear = 0x10;
  uint8_t viewLightFlags = 0;
  /// The light's masks as the scene's light mask leaves them for the view.
  uint32_t viewLightMask = 0;
  uint32_t viewShadowMask = 0;
  /// Every lit entity casts into the light's shadow map without a test.
  bool unculledShadows = false;
  /// The volume that can cast shadows into the view, flattened into the frame arena; null
  /// until first asked for in a frame.
  const PolytopeBlock* viewShadowVolume = nullptr;
  uint32_t viewShadowVolumeBytes = 0;
  /// A copy of it moved by the offset, null until first asked for in a frame.
  const PolytopeBlock* viewMovedShadowVolume = nullptr;
  Vector4 viewMovedShadowOffset{0.0f, 0.0f, 0.0f, 0.0f};
  /// Sets the per-view state afresh on the first call of a frame (by the scene's frame
  /// counter): masks, whether it lights the view and whether it casts shadows in it.
  void UpdateForView(const Scene& scene);
  bool IsDirectional() const { return kind_ == kDirectional || kind_ == kDirectionalSphere; }
  bool DistanceBasedShadows() const { return distanceShadows_; }
  float NearShadowDistance() const { return nearShadow_; }
  float FarShadowDistance() const { return farShadow_; }
  bool ShadowSetUp() const { return noShadowOverride_; }
  /// For a spot: the tangent of half the cone angle and the near radius.
  const float* DerivedRadii() const { return derived_; }
  bool HasCell(const SceneCell* cell) const;
  /// Light list ends of the entity and cell relations.
  void AddLitEntity(SceneEntity* entity) { litEntities_.push_back(entity); }
  void ForgetLitEntity(const SceneEntity* entity);
  void AddCell(SceneCell* cell) { cells_.push_back(cell); }
  /// Takes the cell out of the light's list; a home cell that goes leaves the second as home.
  void RemoveCell(const SceneCell* cell);
  /// Removes the light from every registered cell and empties the list.
  void UnregisterFromAllCells();
  /// Unlinks every lit entity.
  void UnlinkAllLitEntities();
  /// A cell group became available: an unbounded static light joins its cells.
  void AddToGroup(SceneCellGroup& group);
  /// The position is in two cells: the cell on the other side.
  void SetSecondCell(SceneCell* cell) { secondCell_ = cell; }

 private:
  uint32_t viewLightFrame_ = 0xFFFFFFFFu;
  void ComputeVolume();
  void ComputeDerivedRadii();
  bool RegisterInCells();
  void RegisterInCell(SceneCell* cell);

  int32_t lightIndex_ = -1;
  LightResource* resource_;
  IRenderLight* renderLight_ = nullptr;
  bool shadowsEnabled_ = false;
  bool noShadowOverride_ = false;
  bool distanceShadows_ = false;
  bool linksObjects_ = true;
  uint32_t lightMask_ = 0xFFFFFFFFu;
  uint32_t shadowMask_ = 0xFFFFFFFFu;
  float range_ = 1.0f;
  float coneAngle_ = 0.0f;
  float nearShadow_ = 0.0f;
  float farShadow_ = 0.0f;
  uint32_t flags_ = kRangeFromResource | kConeFromResource;
  std::vector<SceneCell*> cells_;
  SceneCell* forcedCell_ = nullptr;
  uint32_t scope_ = 0;
  const uint16_t* cellIds_ = nullptr;
  uint32_t cellIdCount_ = 0;
  uint32_t kind_ = 0;
  float derived_[2] = {0.0f, 0.0f};
  bool withinFar_ = false;
  bool withinNear_ = false;
  BasicCullingVolume volume_;
  SceneCell* homeCell_ = nullptr;
  SceneCell* secondCell_ = nullptr;
  uint64_t updateStamp_ = 0;
  std::vector<SceneEntity*> litEntities_;
  const void* view_ = nullptr;
  LightRecord* settings_ = nullptr;
};

}  // namespace zyn
