/*
 * Keeps a light's settings, its render light and its links to cells and entities in step. Setters
 * that change the light's shape store the value, pass it to the render light if there is one,
 * recompute the derived radii and then call UpdateLight, which rebuilds the volume and the cell
 * relations of an enabled light. The radii come first because the cone takes its near radius from
 * them. Cells and lit entities point back at the light, so disabling it, destroying it or crossing
 * the unlit mode takes down both sides of each link.
 */
#include "engine/scene/entities/SceneLight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/resources/IRenderLight.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/LightViewVolumes.h"
#include "engine/scene/visibility/FrameViewVolume.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

/// The smallest outer and inner radius of kinds 3 and 4.
constexpr float kMinimumRadius = 0.01f;
constexpr uint32_t kInnerOuterKindFirst = 3;
constexpr uint32_t kInnerOuterKindLast = 4;

// The last element fills the gap, so the list's order is not kept: taking B from {A, B, C, D}
// leaves {A, D, C}. Only the first match goes, and a value that is not listed is ignored.
template <typename T>
void EraseSwapLast(std::vector<T>& list, const T& value) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

SceneLight::SceneLight(Scene* scene, LightResource* resource) : SceneEntity(scene, true), resource_(resource) {
  SetInterface(static_cast<ISceneLight*>(this));
  name_ = "Light";
  volume_.kind = kVolumeUnbounded;
  // The qualified call runs the entity's part alone, without the unlinking and UpdateLight of the
  // light's own override.
  SceneEntity::SetEnabled(false);
  lightIndex_ = static_cast<int32_t>(scene->AddLightSlot(this));
  if (CommonRenderDevice* device = scene->Device()) renderLight_ = device->CreateRenderLight(resource);
  // Needs the render light to exist already, since the shadow state is read from it.
  RefreshFromResource();
}

// Cells and entities hold plain pointers to the light, so they must drop them before it goes. The
// slot is cleared by the index the constructor was given.
SceneLight::~SceneLight() {
  UnregisterFromAllCells();
  UnlinkAllLitEntities();
  scene_->ClearLightSlot(static_cast<uint32_t>(lightIndex_));
  if (renderLight_ != nullptr) renderLight_->Release();
}

Vector4 SceneLight::Position() const {
  const Matrix& m = public_.matrix;
  return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
}

Vector4 SceneLight::Direction() const {
  const Matrix& m = public_.matrix;
  return {m.m[2][0], m.m[2][1], m.m[2][2], 0.0f};
}

void SceneLight::ComputeDerivedRadii() {
  const float inner = resource_ != nullptr ? resource_->GetParameters().innerRadius : 0.0f;
  if (kind_ == kSpot) {
    derived_[0] = std::tan(coneAngle_ * 0.5f);
    derived_[1] = inner;
  } else if (kind_ >= kInnerOuterKindFirst && kind_ <= kInnerOuterKindLast) {
    // With range 10 and inner radius 4 the pair becomes 6 and 4; with inner radius 12 it becomes
    // 0.01 and 10. The first value thus stays above zero and the second never exceeds the range.
    derived_[0] = std::max(kMinimumRadius, range_ - inner);
    derived_[1] = std::min(std::max(inner, kMinimumRadius), range_);
  } else {
    derived_[0] = derived_[1] = 0.0f;
  }
}

// Range and cone angle are taken only while their flag is set, so a value given to SetRange or
// SetCone survives a refresh; the kind follows the resource each time. The volume and the cells
// are not touched here, which is why RefreshAll calls UpdateLight afterwards.
void SceneLight::RefreshFromResource() {
  if (resource_ == nullptr) return;
  const LightResourceParameters& parameters = resource_->GetParameters();
  kind_ = parameters.kind;
  const bool active = renderLight_ != nullptr && renderLight_->AreShadowsActive();
  shadowsEnabled_ = withinFar_ = withinNear_ = active;
  if ((flags_ & kRangeFromResource) != 0) range_ = parameters.range;
  if ((flags_ & kConeFromResource) != 0) coneAngle_ = parameters.coneAngle;
  ComputeDerivedRadii();
}

// Reads the matrix, range, cone angle and derived radii, so these must be current. Kind 0 and
// kinds 3 to 6 get a sphere around the position; a kind above 6 matches no branch and keeps the
// volume it had.
void SceneLight::ComputeVolume() {
  const Vector4 p = Position();
  if (kind_ == kSpot) {
    // The negated test also sends a NaN range to the empty volume, which range_ <= 0 would let
    // through.
    if (!(range_ > 0.0f)) {
      // A spot without reach lights nothing (and a cone needs a length).
      volume_.kind = kVolumeEmpty;
      return;
    }
    const Vector4 d = Direction();
    const Vector4 end{p.x + range_ * d.x, p.y + range_ * d.y, p.z + range_ * d.z, 1.0f};
    // For a cone angle of 90 degrees, range 10 and near radius 1, the far radius is tan(45°) * 10
    // + 1 = 11.
    const float nearRadius = derived_[1];
    // A cone must widen: a closed spot keeps the least spread a float gives.
    const float farRadius = std::max(std::tan(coneAngle_ * 0.5f) * range_ + nearRadius,
                                     std::nextafter(nearRadius, std::numeric_limits<float>::max()));
    volume_.SetCone(p, end, nearRadius, farRadius);
    volume_.kind = kVolumeCone;
  } else if (kind_ == kDirectional) {
    volume_.kind = kVolumeUnbounded;
  } else if (kind_ == 0 || (kind_ >= kInnerOuterKindFirst && kind_ <= kDirectionalSphere)) {
    volume_.sphere = {p.x, p.y, p.z, range_};
    volume_.kind = kVolumeSphere;
  }
}

ViewVolume* SceneLight::MakeViewVolume(Scene* frameMemory) const {
  ViewVolume* volume = frameMemory != nullptr ? NewFrameViewVolume(*frameMemory) : NewHeapViewVolume();
  // A spot whose volume is not a cone, such as one with range 0, falls through to the point
  // volume.
  if (kind_ == kSpot && volume_.kind == kVolumeCone) {
    volume->SetSpot(volume_);
  } else if (kind_ == kDirectional || kind_ == kDirectionalSphere) {
    volume->SetPointOrDirection(Direction(), false);
  } else {
    volume->SetPointOrDirection(Position(), true);
  }
  volume->useCount = 1;
  if (frameMemory != nullptr && frameMemory->HasClipPlane()) {
    volume->userPlane = frameMemory->ClipPlaneAsUserPlane();
    volume->flags |= ViewVolume::kUserPlane;
  }
  return volume;
}

void SceneLight::SetRange(float range) {
  if (range != 0.0f) {
    range_ = range;
    flags_ &= ~kRangeFromResource;
    if (renderLight_ != nullptr) renderLight_->SetRange(range);
  } else {
    flags_ |= kRangeFromResource;
    if (resource_ != nullptr) range_ = resource_->GetParameters().range;
    if (renderLight_ != nullptr) renderLight_->ApplyResourceParams(IRenderLight::kApplyRange);
  }
  ComputeDerivedRadii();
  UpdateLight(false);
}

void SceneLight::SetCone(float inner, float outer) {
  if (outer != 0.0f) {
    coneAngle_ = outer;
    flags_ &= ~kConeFromResource;
    if (renderLight_ != nullptr) renderLight_->SetSpotAngles(inner, outer);
  } else {
    flags_ |= kConeFromResource;
    if (resource_ != nullptr) coneAngle_ = resource_->GetParameters().coneAngle;
    if (renderLight_ != nullptr) renderLight_->ApplyResourceParams(IRenderLight::kApplySpotAngles);
  }
  ComputeDerivedRadii();
  UpdateLight(false);
}

// The render light has the last word: the state read back from it is stored, not the one asked
// for. If that state equals the old one, no update runs. Both distance flags restart from it until
// UpdateShadowDistance measures again.
void SceneLight::SetShadowsEnabled(bool on) {
  if (on == shadowsEnabled_ || renderLight_ == nullptr) return;
  renderLight_->SetShadowsEnabled(on);
  const bool active = renderLight_->AreShadowsActive();
  const bool changed = active != shadowsEnabled_;
  shadowsEnabled_ = withinFar_ = withinNear_ = active;
  if (changed) UpdateLight(true);
}

// Stores the distances without an update; withinFar_ and withinNear_ keep their values until the
// next UpdateShadowDistance.
void SceneLight::SetShadowDistances(bool distanceBased, float nearDistance, float farDistance) {
  if (renderLight_ != nullptr) renderLight_->SetFade(distanceBased, nearDistance, farDistance);
  distanceShadows_ = distanceBased;
  nearShadow_ = nearDistance;
  farShadow_ = farDistance;
}

void SceneLight::UpdateShadowDistance(const Vector4& viewerPlane) {
  if (!IsLit() || !distanceShadows_ || !shadowsEnabled_) return;
  Vector4 interval{0.0f, 0.0f, 0.0f, 0.0f};
  volume_.ProjectOntoAxis(&interval, {viewerPlane.x, viewerPlane.y, viewerPlane.z, 0.0f});
  // An interval.x of 30 and a plane distance of 10 give d = 20: with a near distance of 15 and a
  // far one of 50, the light is within far but not within near.
  const float d = interval.x - viewerPlane.w;
  withinFar_ = d <= farShadow_;
  const bool withinNear = d <= nearShadow_;
  // Only a change of the near state rebuilds the cell relations; withinFar_ is just stored.
  if (withinNear != withinNear_) {
    withinNear_ = withinNear;
    UpdateLight(false);
  }
}

uint32_t SceneLight::GetCells(SceneCell** out, uint32_t max) {
  if (!IsEnabled()) return 0;
  const auto count = static_cast<uint32_t>(std::min<size_t>(cells_.size(), max));
  std::copy_n(cells_.begin(), count, out);
  return count;
}

void SceneLight::SetForcedCell(SceneCell* cell) {
  if (cell == forcedCell_) return;
  forcedCell_ = cell;
  UpdateLight(true);
}

void SceneLight::SetLinksObjects(bool on) {
  if (on == linksObjects_) return;
  linksObjects_ = on;
  UpdateLight(false);
}

bool SceneLight::ListsCellId(int16_t id) const {
  for (uint32_t i = 0; i < cellIdCount_; ++i) {
    // Listed ids are unsigned and cell ids signed, so the cast lets a listed 0xFFFF match a cell
    // id of -1.
    if (static_cast<int16_t>(cellIds_[i]) == id) return true;
  }
  return false;
}

void SceneLight::SetIntensity(float intensity) {
  if (renderLight_ != nullptr) renderLight_->SetIntensity(intensity);
}

void SceneLight::SetColour(const Vector4& colour) {
  if (renderLight_ != nullptr) renderLight_->SetColor(colour);
}

float SceneLight::ShapeDistance(const Vector3& from) const {
  if (volume_.kind != kVolumeSphere) {
    const Vector4 p = Position();
    const float dx = from.x - p.x, dy = from.y - p.y, dz = from.z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  const Vector4& s = volume_.sphere;
  const float dx = from.x - s.x, dy = from.y - s.y, dz = from.z - s.z;
  // Measured to the sphere's surface, and zero inside it: a point 5 away from the centre gives 3
  // for radius 2 and 0 for radius 6.
  return std::max(0.0f, std::sqrt(dx * dx + dy * dy + dz * dz) - s.w);
}

// A null name keeps the current one, and a zero range goes back to the resource's. SetRange is the
// step that runs UpdateLight.
void SceneLight::SetParameters(const SceneLightParameters& parameters) {
  SetColour(parameters.colour);
  SetIntensity(parameters.intensity);
  if (parameters.name != nullptr) SetName(parameters.name);
  SetRange(parameters.range);
  // The render flag words carry the mode bits the views' light filters select by.
  SetLightMask(parameters.flagWords[0]);
  SetShadowMask(parameters.flagWords[1]);
}

bool SceneLight::Update(const SceneEntityUpdate& update) {
  const bool changed = SceneEntity::Update(update);
  if (update.flags != 0) UpdateLight(true);
  return changed;
}

void SceneLight::SetMatrix(const Matrix& matrix) {
  // An equal matrix returns early, which spares the light from being unlinked and searched into
  // its cells again.
  if (matrix.Equals(public_.matrix)) return;
  SceneEntity::SetMatrix(matrix);
  if (renderLight_ != nullptr) renderLight_->SetMatrix(matrix);
  UpdateLight(false);
}

void SceneLight::RefreshAll() {
  SceneEntity::RefreshAll();
  RefreshFromResource();
  UpdateLight(false);
}

void SceneLight::SetLightMode(int32_t mode) {
  // True only when the mode goes into or out of kUnlit, that is, when the light changes between
  // registration and propagation. A change between two other modes keeps all links.
  const bool crosses = (mode == SceneEntityPublicData::kUnlit) != (public_.lightMode == SceneEntityPublicData::kUnlit);
  if (crosses) {
    UnregisterFromAllCells();
    UnlinkAllLitEntities();
  }
  SceneEntity::SetLightMode(mode);
  // Forced because the links are already gone: an unforced update of a static light whose home
  // group is built in would not register it again.
  if (IsEnabled() && crosses) UpdateLight(true);
}

// Setting the state the light already has does no cell work. The entity's part runs before
// UpdateLight, which returns at once for a disabled light.
void SceneLight::SetEnabled(bool on) {
  const bool was = IsEnabled();
  SceneEntity::SetEnabled(on);
  if (was && !on) {
    UnregisterFromAllCells();
    UnlinkAllLitEntities();
    homeCell_ = secondCell_ = nullptr;
  } else if (!was && on) {
    UpdateLight(true);
  }
}

void SceneLight::SetHomeGroup(SceneCellGroup* group) {
  SceneEntity::SetHomeGroup(group);
  UpdateLight(true);
}

void SceneLight::SetName(const char* name) {
  SceneEntity::SetName(name);
  if (renderLight_ != nullptr) renderLight_->SetName(name);
}

void SceneLight::ShiftOrigin(const Vector4& delta) {
  SceneEntity::ShiftOrigin(delta);
  // The volume is moved along instead of rebuilt, and the cell list stays as it is, since no
  // UpdateLight runs here.
  volume_.Translate(delta);
  if (renderLight_ != nullptr) renderLight_->SetMatrix(public_.matrix);
}

// Changes the light's list alone; the entity is not told.
void SceneLight::ForgetLitEntity(const SceneEntity* entity) {
  EraseSwapLast(litEntities_, const_cast<SceneEntity*>(entity));
}

void SceneLight::RemoveCell(const SceneCell* cell) {
  EraseSwapLast(cells_, const_cast<SceneCell*>(cell));
  if (homeCell_ == cell) {
    homeCell_ = secondCell_;
    secondCell_ = nullptr;
  } else if (secondCell_ == cell) {
    secondCell_ = nullptr;
  }
}

void SceneLight::UnregisterFromAllCells() {
  // Each cell forgets the light and its record; the list empties as they go.
  std::vector<SceneCell*> cells;
  // The loop runs over a swapped-out copy, so its iterators stay valid even if RemoveLight calls
  // back into RemoveCell, which erases from cells_.
  cells.swap(cells_);
  for (SceneCell* cell : cells) cell->RemoveLight(this);
}

void SceneLight::UnlinkAllLitEntities() {
  // This loop walks the live list, so ForgetLight must not call ForgetLitEntity on this light,
  // which would erase from it.
  for (SceneEntity* entity : litEntities_) entity->ForgetLight(this);
  litEntities_.clear();
}

}  // namespace zyn
