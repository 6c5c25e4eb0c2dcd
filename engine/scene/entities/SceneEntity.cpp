/*
 * Keeps an entity's bounds, bins and light links in step with its drawable, matrix, light mode and
 * home group. Setters store a value, refresh what derives from it, then call UpdatePlacement,
 * which drops the lights of a lit entity and either pins it to one bin or hands it to the scene.
 * Update gathers several such changes into one placement. Disabling takes the entity out of its
 * bins and lights, so the setters that follow mostly store values until it is enabled again. Bins
 * and lights hold plain pointers back to the entity, so links are removed on both sides before it
 * goes.
 */
#include "engine/scene/entities/SceneEntity.h"

#include <algorithm>
#include <atomic>

#include "engine/instance/drawing/Drawable.h"
#include "engine/scene/EntityFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellBin.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/entities/SceneLight.h"

namespace zyn {

// The drawable bits are the cull record's bits: "answered its draw distances" is "uses the
// visibility record", "focus on the bounds" is "distance to the bounds".
static_assert(SceneEntity::kHasDrawDistances == EntityCullData::kUsesVisibilityRecord);
// RefreshBounds writes the entity's constants straight into the cull record's bits, so a value
// changed in one header alone has to stop the build.
static_assert(SceneEntity::kFocusOnBounds == EntityCullData::kDistanceToBounds);

namespace {

/// The drawable's bounds as the scene's culling volume.
void ToCullingVolume(const BoundingVolume& bounds, BasicCullingVolume* out) {
  // A box is given by its corners and stored as centre and half extent: minimum (0, 0, 0) and
  // maximum (4, 2, 2) give centre (2, 1, 1) and half (2, 1, 1). An unlisted kind becomes an empty
  // volume.
  switch (bounds.kind) {
    case BoundingVolume::kSphere:
      out->sphere = {bounds.centre.x, bounds.centre.y, bounds.centre.z, bounds.radius};
      out->kind = kVolumeSphere;
      return;
    case BoundingVolume::kBox: {
      const Vector4 centre{(bounds.minimum.x + bounds.maximum.x) * 0.5f, (bounds.minimum.y + bounds.maximum.y) * 0.5f,
                           (bounds.minimum.z + bounds.maximum.z) * 0.5f, 1.0f};
      const Vector4 half{bounds.maximum.x - centre.x, bounds.maximum.y - centre.y, bounds.maximum.z - centre.z, 0.0f};
      OrientedBox::SetFromAabb(&out->box, centre, half);
      out->kind = kVolumeOrientedBox;
      return;
    }
    case BoundingVolume::kUnbounded:
      out->kind = kVolumeUnbounded;
      return;
    default:
      out->kind = kVolumeEmpty;
      return;
  }
}

}  // namespace

// There is no drawable yet, so the placement here only clears the visible bit. The index comes
// from the scene's array and is kept current when other entities are removed.
SceneEntity::SceneEntity(Scene* scene, bool isLight) : scene_(scene), isLight_(isLight), interface_(this) {
  localBounds_.kind = kVolumeEmpty;
  cull_.worldBounds.kind = kVolumeUnbounded;
  index_ = static_cast<int32_t>(scene->AddEntity(this));
  UpdatePlacement(true);
  scene_->NoteEntityBins(this);
  ResetVisibilityState();
}

SceneEntity::~SceneEntity() {
  // The fade list has to drop the entity while the fade record, whose flag says it is listed,
  // still exists.
  if (fadeRecord_ != nullptr && (fadeRecord_->flags & EntityFade::kListed) != 0) scene_->RemoveFromFadeList(this);
  if ((public_.flags & SceneEntityPublicData::kFlagged) != 0) scene_->UnlinkFlagged(this);
  LeaveBinsAndLights();
  // Comes after LeaveBinsAndLights, because that call reports the now empty bin list to the scene
  // once more.
  scene_->ForgetEntityBins(this);
  // The scene may fill the freed slot with another entity. That one takes over this index,
  // otherwise its stored index would point at the wrong slot.
  if (SceneEntity* moved = scene_->RemoveEntity(static_cast<uint32_t>(index_))) moved->index_ = index_;
  if (public_.drawable != nullptr) public_.drawable->Release();
  fadeRecord_.reset();
}

IScene* SceneEntity::GetScene() const { return scene_; }

EntityFade& SceneEntity::MakeFade() {
  if (fadeRecord_ == nullptr) fadeRecord_ = std::make_unique<EntityFade>();
  return *fadeRecord_;
}

void SceneEntity::ResetVisibilityState() {
  viewWords[0] = viewWords[1] = 0;
  viewFlags = static_cast<uint8_t>(viewFlags & ~kViewFlagsReset);
  // Relaxed: the view's jobs have all reported before its state is reset.
  lodDistance.store(0.0f, std::memory_order_relaxed);
  viewLights.Reset();
}

void SceneEntity::UpdateWorldBounds() {
  // Starts from the local bounds each time, so repeated matrix changes don't accumulate in the
  // world volume.
  cull_.worldBounds = localBounds_;
  cull_.worldBounds.Transform(public_.matrix);
  // Only the translation and bounds centre modes derive the focus point here; in the other modes
  // it keeps its value.
  if (FocusMode() == kFocusTranslation) {
    const Vector3 t = public_.matrix.GetTranslation();
    cull_.focusPoint = {t.x, t.y, t.z, 1.0f};
  } else if (FocusMode() == kFocusBoundsCentre) {
    cull_.focusPoint = cull_.worldBounds.GetCenter();
  }
}

void SceneEntity::RefreshBounds() {
  IDrawable* drawable = public_.drawable;
  if (drawable == nullptr) {
    cull_.bits = static_cast<uint8_t>(cull_.bits & ~kHasDrawDistances);
    localBounds_.kind = kVolumeEmpty;
    cull_.worldBounds.kind = kVolumeEmpty;
    return;
  }
  // The old radius has to be read before ToCullingVolume overwrites the local bounds.
  const float r0 = localBounds_.GetRadiusSquared();
  BoundingVolume bounds;
  drawable->GetBoundingVolume(bounds);
  ToCullingVolume(bounds, &localBounds_);
  DrawDistances distances;
  const bool answered = drawable->GetDrawDistances(distances);
  cull_.fadeMinimum = distances.fadeMinimum;
  cull_.fadeMaximum = distances.fadeMaximum;
  cull_.fadeScale = distances.fadeScale;
  cull_.fadeBias = distances.fadeBias;
  cull_.bits = static_cast<uint8_t>((answered ? kHasDrawDistances : 0) |
                                       (distances.focusMode == kFocusDistanceToBounds ? kFocusOnBounds : 0));
  // Focus mode sits in bits 0 to 3, LOD distance mode in bits 4 and 5: modes 3 and 2 pack to 0x23.
  // It is stored before UpdateWorldBounds, which reads the focus mode back from this word.
  cull_.packedWord = (distances.focusMode & 0xFu) | ((distances.lodDistanceMode & 0x3u) << 4);
  if (distances.focusMode == kFocusPoint) cull_.focusPoint = distances.point;
  UpdateWorldBounds();
  // With a squared safe radius of 25, a squared bound radius growing from 4 to 9 leaves 20. A
  // negative radius on either side leaves 0.
  const float r1 = localBounds_.GetRadiusSquared();
  // A bound that grew eats into the distance the entity may move unplaced.
  safeRadiusSq_ = (r0 < 0.0f || r1 < 0.0f) ? 0.0f : std::max(0.0f, safeRadiusSq_ + r0 - r1);
}

void SceneEntity::RefreshFlagsFromDrawable() {
  IDrawable* drawable = public_.drawable;
  if (drawable == nullptr) return;
  cull_.kindFlags = drawable->GetDrawFlags();
  cull_.passMask = drawable->GetLightMask();
  cull_.entityMask = drawable->GetEntityMask();
}

void SceneEntity::SetMatrix(const Matrix& matrix) {
  // An equal matrix returns early, so neither bounds nor light links are touched.
  if (matrix.Equals(public_.matrix)) return;
  public_.matrix = matrix;
  UpdateWorldBounds();
  UpdatePlacement(false);
}

void SceneEntity::SetDrawable(IDrawable* drawable) {
  public_.drawable = drawable;
  RefreshBounds();
  RefreshFlagsFromDrawable();
  UpdatePlacement(false);
}

void SceneEntity::RefreshBoundsAndPlace() {
  RefreshBounds();
  UpdatePlacement(false);
}

void SceneEntity::RefreshAll() {
  RefreshBounds();
  RefreshFlagsFromDrawable();
  UpdatePlacement(false);
}

void SceneEntity::RefreshDrawableFlags() {
  RefreshFlagsFromDrawable();
  if (IsLit()) RelinkLights();
}

void SceneEntity::ApplyLightMode(int32_t mode, bool allowRelink) {
  const bool wasLit = IsLit();
  public_.lightMode = mode;
  const bool lit = IsLit();
  // Going from mode 0 to mode 1 stays lit, so the entity keeps its part of each bin and at most
  // its lights are linked again.
  if (wasLit == lit) {
    if (allowRelink && lit) RelinkLights();
    return;
  }
  if (!lit) UnlinkAllLights();
  for (SceneCellBin* bin : public_.bins) bin->RepositionEntity(this, lit);
  if (lit) {
    for (SceneCellBin* bin : public_.bins) bin->owner->LinkEntityLights(this, bin);
  }
}

void SceneEntity::SetLightMode(int32_t mode) {
  // A disabled entity is in no bins, so there is nothing to reposition or link.
  if (!public_.enabled) {
    public_.lightMode = mode;
    return;
  }
  ApplyLightMode(mode, false);
}

void SceneEntity::SetFlags(uint32_t set, uint32_t clear) {
  const uint32_t before = public_.flags;
  // Set wins over clear when both name a bit: flags 0x10 with set 0x1 and clear 0x10 become 0x1,
  // and a bit in both ends up set.
  public_.flags = set | (before & ~clear);
  const uint32_t changed = before ^ public_.flags;
  // Linking follows the changed bit, not the requested one, so an entity is not linked twice or
  // unlinked when it was not listed.
  if ((changed & SceneEntityPublicData::kFlagged) == 0) return;
  if ((public_.flags & SceneEntityPublicData::kFlagged) != 0) {
    scene_->LinkFlagged(this);
  } else {
    scene_->UnlinkFlagged(this);
  }
}

// Enabling only stores the flag and leaves placement to the caller, which lets Update place once
// after its other changes.
bool SceneEntity::ApplyEnabled(bool on) {
  if (on == public_.enabled) return false;
  public_.enabled = on;
  if (!on) {
    ClearPlacement();
    LeaveBinsAndLights();
  }
  return true;
}

void SceneEntity::SetEnabled(bool on) {
  if (ApplyEnabled(on) && on) UpdatePlacement(true);
}

void SceneEntity::SetHomeGroup(SceneCellGroup* group) {
  if (group == public_.homeGroup) return;
  ClearPlacement();
  public_.homeGroup = group;
  UpdatePlacement(true);
}

// Parts are applied in a fixed order, enabled first, so later steps see the new state. Returns
// true only when a placement was run.
bool SceneEntity::Update(const SceneEntityUpdate& update) {
  bool changed = false, forced = false;
  const uint32_t flags = update.flags;
  if ((flags & SceneEntityUpdate::kEnabled) != 0 && update.enabled != public_.enabled) {
    ApplyEnabled(update.enabled);
    if (update.enabled) changed = forced = true;
  }
  if ((flags & SceneEntityUpdate::kDrawable) != 0 && update.drawable != public_.drawable) {
    public_.drawable = update.drawable;
    changed = true;
  }
  if ((flags & SceneEntityUpdate::kHomeGroup) != 0 && update.homeGroup != public_.homeGroup) {
    public_.homeGroup = update.homeGroup;
    changed = forced = true;
    ClearPlacement();
  }
  if ((flags & SceneEntityUpdate::kMatrix) != 0) {
    public_.matrix = update.matrix;
    // With a bounds refresh also requested, RefreshBounds recomputes the world bounds from the new
    // matrix further down.
    if ((flags & SceneEntityUpdate::kRefreshBounds) == 0) UpdateWorldBounds();
    changed = true;
  }
  if ((flags & SceneEntityUpdate::kLightMode) != 0) {
    if (public_.enabled && public_.drawable != nullptr) {
      // Relinking is allowed only if no placement is due, since UpdatePlacement links the lights
      // again itself.
      ApplyLightMode(update.lightMode, !changed && (flags & SceneEntityUpdate::kRefreshBounds) == 0);
    } else {
      public_.lightMode = update.lightMode;
    }
  }
  // The drawable flag alone is enough, so passing the same drawable again still rereads its
  // bounds.
  if ((flags & (SceneEntityUpdate::kDrawable | SceneEntityUpdate::kRefreshBounds)) != 0) {
    RefreshBounds();
    changed = true;
  }
  if ((flags & (SceneEntityUpdate::kDrawable | SceneEntityUpdate::kRefreshFlags)) != 0) {
    RefreshFlagsFromDrawable();
    // New masks without any other change need no new bins, only fresh light links.
    if (!changed) {
      if (!public_.enabled) return false;
      if (IsLit()) RelinkLights();
    }
  }
  if (public_.enabled && changed) {
    UpdatePlacement(forced);
    return true;
  }
  return false;
}

uint32_t SceneEntity::GetCells(SceneCell** out, uint32_t max) {
  if (!public_.enabled) return 0;
  uint32_t count = 0;
  for (SceneCellBin* bin : public_.bins) {
    SceneCell* cell = bin->owner;
    // The mark filters out cells met through several bins: bins of cells A, A and B give A and B.
    // Marks must be zero on entry, and those set here are cleared before returning.
    if (cell->GetQueryMark() != 0 || count >= max) continue;
    cell->SetQueryMark(1);
    out[count++] = cell;
  }
  for (uint32_t i = 0; i < count; ++i) out[i]->SetQueryMark(0);
  return count;
}

void SceneEntity::ShiftOrigin(const Vector4& delta) {
  public_.matrix.m[3][0] += delta.x;
  public_.matrix.m[3][1] += delta.y;
  public_.matrix.m[3][2] += delta.z;
  // The local bounds are relative to the matrix and need no shift.
  cull_.worldBounds.Translate(delta);
  cull_.focusPoint = {cull_.focusPoint.x + delta.x, cull_.focusPoint.y + delta.y, cull_.focusPoint.z + delta.z, cull_.focusPoint.w};
  if (public_.drawable != nullptr) public_.drawable->ShiftOrigin({delta.x, delta.y, delta.z, 0.0f});
}

bool SceneEntity::HasLight(const SceneLight* light) const {
  return std::find(lights_.begin(), lights_.end(), light) != lights_.end();
}

void SceneEntity::LinkLight(SceneLight* light) {
  lights_.push_back(light);
  light->AddLitEntity(this);
}

void SceneEntity::ForgetLight(const SceneLight* light) {
  const auto it = std::find(lights_.begin(), lights_.end(), light);
  if (it == lights_.end()) return;
  *it = lights_.back();
  // Fills the gap with the last light, so order is not kept: forgetting A in A, B, C leaves C, B.
  lights_.pop_back();
}

void SceneEntity::UnlinkAllLights() {
  for (SceneLight* light : lights_) light->ForgetLitEntity(this);
  lights_.clear();
}

void SceneEntity::RelinkLights() {
  UnlinkAllLights();
  if (!IsLit()) return;
  for (SceneCellBin* bin : public_.bins) bin->owner->LinkEntityLights(this, bin);
}

void SceneEntity::ForgetBin(const SceneCellBin* bin) {
  const auto it = std::find(public_.bins.begin(), public_.bins.end(), bin);
  // Erases in place instead of swapping with the last, because the bins stay sorted by address.
  if (it != public_.bins.end()) public_.bins.erase(it);
  scene_->NoteEntityBins(this);
}

void SceneEntity::LeaveBinsAndLights() {
  for (SceneCellBin* bin : public_.bins) bin->RemoveEntity(this);
  public_.bins.clear();
  scene_->NoteEntityBins(this);
  UnlinkAllLights();
}

void SceneEntity::UpdatePlacement(bool forced) {
  if (!public_.enabled || public_.drawable == nullptr) {
    viewFlags = static_cast<uint8_t>(viewFlags & ~0x01u);
    return;
  }
  // Each path below links lights afresh, so old links go first to avoid duplicates.
  if (IsLit()) UnlinkAllLights();
  SceneCellGroup* home = public_.homeGroup;
  if (home != nullptr && home->IsBuiltIn()) {
    SceneCellBin* pinned = &home->GetCell(0)->GetBin(0);
    // A pinned entity's bin doesn't depend on its position, so an unforced call only renews the
    // lights.
    if (!forced) {
      if (IsLit()) pinned->owner->LinkEntityLights(this, pinned);
      return;
    }
    bool there = false;
    for (SceneCellBin* bin : public_.bins) {
      if (bin == pinned) {
        there = true;
      } else {
        // Only the bin's side is dropped here; the assign below replaces the entity's own list.
        bin->RemoveEntity(this);
      }
    }
    public_.bins.assign(1, pinned);
    scene_->NoteEntityBins(this);
    if (!there) {
      pinned->AddEntity(this);
    } else if (IsLit()) {
      pinned->owner->LinkEntityLights(this, pinned);
    }
    return;
  }
  scene_->PlaceEntity(this);
}

}  // namespace zyn
