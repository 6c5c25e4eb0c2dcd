// What the scene asks of an instance drawable while it culls and draws: kind flags, pass
// mask, bounds and focus, the skinning submission of large skeletons and the draw with its
// fade, hidden groups and overlay.
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/drawing/ReflectiveSurfaces.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/drawing/SkinningJobs.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

// Object header bits: never drawn (first word); the model is centred on the camera, the
// render passes (second word).
constexpr uint32_t kHeaderNotDrawn = 0x80000;
constexpr uint32_t kHeaderComputedBounds = 0x80000000u;
// Same value as kHeaderNotDrawn, but tested in flagWord instead of headerFlags, so the two must
// not be swapped.
constexpr uint32_t kObjectSecondPass = 0x80000;
constexpr uint32_t kObjectLastPass = 0x40000;
// Kind flags.
constexpr uint32_t kKindSpecial = 0x40;
constexpr uint32_t kKindDrawnFromInstance = 0x1;
constexpr uint32_t kKindFocusable = 0x80;
constexpr uint32_t kKindHasFocusKey = 0x200;
constexpr uint32_t kKindStrongFocus = 0x400;
constexpr uint32_t kKindPlayer = 0x800;
// Tested in the model's own kind word, unlike the flags above, which GetDrawFlags returns.
constexpr int32_t kModelKindFromInstance = 1 << 30;
// Pass mask bits.
constexpr uint32_t kPassSecond = 0x2;
constexpr uint32_t kPassLast = 0x80000000u;
// This bit and the next are inputs, read from the mesh flags and from the placement's
// networkFlags; neither belongs to the returned mask.
constexpr uint32_t kMeshNoSecondPass = 0x1000;
constexpr uint8_t kIntroSecondPass = 0x2;
// The radius of a camera-centred model: everything is inside it.
constexpr float kCameraCentredRadius = 4294967296.0f;
constexpr uint16_t kNoFocusKey = 0xFFFF;
constexpr uint32_t kAllHidden = 0xFFFFFFFFu;
// The player's hair groups: 3 and 4 in the low mask, or 40 and 41 in the high one.
constexpr uint32_t kPlayerHairLow = 0x0C;
// Bit b of the high mask is group 32 + b + 1, so bits 7 and 8 give 40 and 41.
constexpr uint32_t kPlayerHairHigh = 0x180;
// The object data's flag byte 6, bit 0 (in its copy of the first flag word): the object
// lights up in highlight mode.
constexpr uint32_t kObjectDataHighlighted = 0x10000;
// Stencil reference bits and the test that uses them.
constexpr uint32_t kObjectStencilHigh = 0x10000;
// Inverted sense: the low stencil bit is given unless this is set.
constexpr uint32_t kObjectNoStencilLow = 0x20000;
constexpr uint32_t kStencilHigh = 0x80;
constexpr uint32_t kStencilLow = 0x08;
constexpr uint32_t kStencilPlayer = 0x40;
constexpr uint32_t kStencilAlways = 7;
constexpr uint32_t kStencilReplace = 2;
// The extra models' alternative stencil state.
constexpr StencilState kAlternativeStencil = {{0x8080002Fu, 0xFF00000Eu, 0xFF80u}};

// A missing instance or missing object data reads as 0, so every header bit tests as unset and
// callers need no null check of their own.
uint32_t HeaderOf(const Instance* instance) {
  return instance != nullptr && instance->objectData != nullptr ? instance->objectData->headerFlags : 0;
}

uint32_t FlagWordOf(const Instance* instance) {
  return instance != nullptr && instance->objectData != nullptr ? instance->objectData->flagWord : 0;
}

const ObjectSectionData* ObjectDataOf(const Instance* instance) {
  return instance != nullptr && instance->objectData != nullptr ? GetLoadedObjectData(instance->objectData->objectId)
                                                                : nullptr;
}

}  // namespace

// Translates the model's kind word into kind flags. Kind word 1 with a focus key and no focus flag
// gives 0x80 | 0x200 = 0x280; on the player's instance it becomes 0xA80. Without a model the kind
// counts as 0, so only the player flag can remain.
uint32_t InstanceDrawable::GetDrawFlags() {
  if (owner == nullptr || (HeaderOf(owner) & kHeaderNotDrawn) != 0 || (flags & kDrawingDisabled) != 0) return 0;
  const RenderModelInstance* model = GetRenderModel();
  const int32_t kind = model != nullptr ? model->KindWord() : 0;
  uint32_t result = 0;
  // The sign bit of the kind word is the flag here, so the word has to stay signed.
  if (kind < 0) result |= kKindSpecial;
  if ((flags & kFromInstance) != 0 && (kind & kModelKindFromInstance) != 0) result |= kKindDrawnFromInstance;
  if ((kind & 1) != 0) {
    result |= kKindFocusable;
    const ObjectSectionData* data = ObjectDataOf(owner);
    if (data != nullptr && data->focusKey != kNoFocusKey) result |= kKindHasFocusKey;
    if (data != nullptr && data->focusFlag != 0) result |= kKindStrongFocus;
  }
  if ((owner->flags & Instance::kPlayerFlag) != 0 || DrawableHighlightsSlot().Get().IsHeldByFirstLocalPlayer(*owner)) {
    result |= kKindPlayer;
  }
  return result;
}

// Starts from all bits and takes passes away. An object that asks for neither extra pass gets
// 0x7FFFFFFD; one without object data gets the same, as its flag word reads as 0.
uint32_t InstanceDrawable::GetLightMask() {
  if ((HeaderOf(owner) & kHeaderNotDrawn) != 0 || (flags & kDrawingDisabled) != 0) return 0;
  uint32_t mask = ~0u;
  const RenderModelInstance* model = GetRenderModel();
  const IntroComponent* intro = owner != nullptr ? GetIntroComponent(owner) : nullptr;
  const IntroRecord* record = intro != nullptr ? intro->placementRecord : nullptr;
  // An instance without a placement record counts as allowed, so only an existing record can
  // refuse the second pass.
  const bool placementAllows = record == nullptr || (record->networkFlags & kIntroSecondPass) != 0;
  const bool objectAsks = (FlagWordOf(owner) & kObjectSecondPass) != 0;
  if ((model != nullptr && (model->MeshFlags() & kMeshNoSecondPass) != 0) || !(placementAllows && objectAsks)) {
    mask &= ~kPassSecond;
  }
  if ((FlagWordOf(owner) & kObjectLastPass) == 0) mask &= ~kPassLast;
  return mask;
}

// A false return leaves radius unwritten, so the caller must test the result before reading it.
// The order of the cases matters: a disabled drawable answers with its transform's radius even
// when its object is camera-centred.
bool InstanceDrawable::GetBoundingSphere(float& radius) const {
  const TransformComponent* transform = TransformComponent::Of(owner);
  if ((flags & kDrawingDisabled) != 0 || (HeaderOf(owner) & kHeaderNotDrawn) != 0) {
    radius = transform != nullptr ? transform->radius : 0.0f;
    return true;
  }
  if ((FlagWordOf(owner) & InstanceDrawable::kObjectCameraCentred) != 0) {
    radius = kCameraCentredRadius;
    return true;
  }
  const ObjectSectionData* data = ObjectDataOf(owner);
  const float objectRadius = data != nullptr ? data->radius : 0.0f;
  // The object data's radius is only tested for zero here; the radius handed out comes from the
  // current model record.
  if (GetRenderModel() != nullptr && (HeaderOf(owner) & kHeaderComputedBounds) == 0 && objectRadius == 0.0f) return false;
  const ObjectModel* record = owner != nullptr ? CurrentModelRecord(*owner) : nullptr;
  radius = record != nullptr ? record->radius : 0.0f;
  return true;
}

// Takes the translation row of the segment the object data names as focus. On false, out keeps its
// old value.
bool InstanceDrawable::GetFocusPosition(Vector3& out) {
  const ObjectSectionData* data = ObjectDataOf(owner);
  if (data == nullptr || data->focusKey == kNoFocusKey) return false;
  Matrix segment;
  if (!FindInstanceSegmentMatrix(owner, kSegmentKey, static_cast<int16_t>(data->focusKey), segment)) return false;
  out = {segment.m[3][0], segment.m[3][1], segment.m[3][2], segment.m[3][3]};
  return true;
}

// Hands the parameters pointers to the matrices for the coming draw. With a skeleton of 20
// matrices and a root offset of 2, 22 are bound from the root matrix on; with singleMatrix set,
// just the one at current.
void InstanceDrawable::BindMatrices(const Matrix& world, bool previousWanted) {
  const RenderModelInstance* model = GetRenderModel();
  drawParams->SetMatrixCount(model != nullptr ? model->MatrixCount() : 0);
  TransformComponent* transform = TransformComponent::Of(owner);
  if (transform == nullptr || transform->current == nullptr || transform->matrixCount == 0) {
    // Without transform matrices the world matrix stands for both frames, so a caller that wants
    // the previous one sees no movement.
    drawParams->BindMatrices(&world, previousWanted ? &world : nullptr, 1);
    return;
  }
  // An invalid previous set is replaced by the current one, which also reads as no movement
  // instead of a jump from stale matrices.
  const bool previousValid = (transform->flags & TransformComponent::kPreviousInvalid) == 0;
  const Matrix* current = singleMatrix != 0 ? transform->current : transform->RootMatrix();
  const Matrix* previous = previousValid ? (singleMatrix != 0 ? transform->previous : transform->PreviousRootMatrix())
                                         : current;
  const uint32_t count = singleMatrix != 0 ? 1 : transform->matrixCount + transform->rootOffset;
  drawParams->BindMatrices(current, previousWanted ? previous : nullptr, count);
}

// Prepares a large skeleton ahead of Draw, which later waits for the queued job. An undrawn
// instance gets the same drawn marks and count that Draw would give, then returns false as nothing
// was submitted.
bool InstanceDrawable::SubmitSkinning(const Matrix& world, const DrawFrame& frame) {
  if ((flags & kDrawingDisabled) != 0 || (HeaderOf(owner) & kHeaderNotDrawn) != 0) {
    flags |= kDrawn;
    if ((frame.flags & DrawFrame::kCounted) != 0) {
      flags |= kDrawnCounted;
      ++countedDraws_;
    }
    frameWord = frame.frameWord;
    return false;
  }
  if ((flags & kLargeSkeleton) == 0 || drawParams == nullptr) return false;
  BindMatrices(world, false);
  drawParams->SetParamVectors(paramVectors.get(), paramVectorCount);
  DrawableRenderDevice& device = DrawableRenderDeviceSlot().Get();
  // The device may have no record to give. No job is queued then, and Draw sees a null
  // skinningRecord and takes its direct filling path if the parameters are not filled yet. The
  // result is true either way.
  skinningRecord = device.AllocateSkinningRecord();
  if (skinningRecord != nullptr) {
    TransformComponent* transform = TransformComponent::Of(owner);
    const bool hasMatrices = transform != nullptr && transform->current != nullptr;
    *skinningRecord = {hasMatrices ? transform->RootMatrix() : &world, hasMatrices ? transform->PreviousRootMatrix() : nullptr,
                       hasMatrices ? transform->matrixCount + transform->rootOffset : 1, drawParams};
    device.QueueSkinningJob(*skinningRecord);
  }
  return true;
}

// Draws the model, its top overlay and then the extra models. The drawn marks are set before any
// early return, so an instance that turns out faded or fully hidden still counts as drawn.
void InstanceDrawable::Draw(const Matrix& world, const DrawFrame& frame) {
  flags |= kDrawn;
  if ((frame.flags & DrawFrame::kCounted) != 0) {
    flags |= kDrawnCounted;
    ++countedDraws_;
  }
  frameWord = frame.frameWord;
  RenderModelInstance* model = GetRenderModel();
  if (outlineRegistration != 0 && owner != nullptr) {
    const IntroComponent* intro = GetIntroComponent(owner);
    if (intro != nullptr && intro->placementRecord != nullptr) {
      DrawableHighlightsSlot().Get().RegisterOutline(*intro->placementRecord, model, owner->spatialEntry);
    }
  }
  if (owner == nullptr || CurrentModelRecord(*owner) == nullptr || model == nullptr) return;
  float fade = 0.0f;
  uint8_t fadeGroup = 0;
  // May switch the LOD model through SetLodModel, which sets needsReset; the reset below then runs
  // in this same call, before the new model is drawn.
  ComputeFade(frame.lodValue, fade, fadeGroup);
  model = GetRenderModel();  // the LOD choice may have switched it
  if (fade == 0.0f || model == nullptr) return;
  // Brings the model and the cached state back into step: full fade matches currentFade = 1, and
  // clearing stencilSet makes GiveStencil run again below.
  if (needsReset != 0) {
    model->SetFade(1.0f, RenderModelInstance::kAllGroups);
    currentFade = 1.0f;
    lastFadeFlag = 0;
    groupLow = groupHigh = 0;
    model->ResetState();
    stencilSet = 0;
    ApplyMaterialParams();
    skinningRecord = nullptr;
    UpdateLargeSkeletonFlag();
    needsReset = 0;
  }
  model->Advance();
  const MeshComponent* mesh = MeshComponent::Of(owner);
  uint32_t low = explicitLow;
  uint32_t high = explicitHigh;
  // Explicit masks replace the mesh's hidden groups and also bypass the exit for a mesh with all
  // 64 groups hidden.
  if (explicitParams == 0) {
    low = mesh != nullptr ? (mesh->hiddenGroupsLowA | mesh->hiddenGroupsLowB) : 0;
    high = mesh != nullptr ? mesh->hiddenGroupsHigh : 0;
    if (low == kAllHidden && high == kAllHidden) return;
  }
  // Compares with currentFade, so the value stored there must describe what the model really holds
  // after each draw.
  const bool groupFaded = ApplyFade(*model, fade, fadeGroup);
  DrawableRenderDevice& device = DrawableRenderDeviceSlot().Get();
  if ((owner->flags & Instance::kPlayerFlag) != 0) {
    if (device.HidesPlayerHairGroupsLow()) {
      low |= kPlayerHairLow;
    } else {
      high |= kPlayerHairHigh;
    }
  }
  SetGroupMasks(*model, low, high);
  const ObjectSectionData* objectData = ObjectDataOf(owner);
  const bool highlight = device.IsHighlightModeActive() && objectData != nullptr &&
                         (objectData->flags1 & kObjectDataHighlighted) != 0;
  model->SetHighlight(highlight);
  if (stencilSet == 0) {
    GiveStencil(*model);
    stencilSet = 1;
  }

  if (drawParams != nullptr) {
    // A copy, because a camera-centred object keeps its rotation but moves to the camera position.
    Matrix placed = world;
    if ((FlagWordOf(owner) & InstanceDrawable::kObjectCameraCentred) != 0) {
      model->SetCameraCentred(true);
      placed.SetTranslation(device.CameraPosition());
    }
    if (skinningRecord != nullptr) {
      WaitForSkinningJobs();  // the skinning job fills the params
      skinningRecord = nullptr;
    } else if (!drawParams->IsFilled()) {
      BindMatrices(placed, false);
      drawParams->SetParamVectors(paramVectors.get(), paramVectorCount);
      // Has to come before Finish, while the parameters are still open for the reflection's
      // vectors.
      if (objectData != nullptr && objectData->reflectiveSurface != kNotReflective) RegisterReflectiveSurface(*model);
      if (model->MatrixCount() > 1) drawParams->CopySkinningPalette();
      drawParams->Finish();
    }
    model->Draw(*drawParams, 1.0f);
    // Positions are 1-based, so the count is the top entry's position; an empty stack gives 0, for
    // which OverlayAt returns null.
    const DrawableOverlay* top = OverlayAt(static_cast<int32_t>(OverlayCount()));
    if (top != nullptr && top->active) {
      if (!top->keepMasks) SetGroupMasks(*model, top->hiddenLow, top->hiddenHigh);
      // Pass mask and parameter vector 1 are saved and put back around the second draw, else the
      // overlay's values would leak into the next frame's model draw.
      const uint32_t passMask = model->GetPassMask();
      const Vector4 tint = model->GetParamVector(1);
      model->SetPassMask(top->passMask);
      model->SetParamVector(1, top->tint);
      model->SetOverlayValue(top->value);
      model->Draw(*drawParams, 1.0f);
      model->SetOverlayValue(0.0f);
      model->SetPassMask(passMask);
      model->SetParamVector(1, tint);
    }
  }
  // The group's reduced fade is undone on the whole model, and fade follows to 1 so that
  // currentFade stays true to it. The extra models below are thus drawn unfaded.
  if (groupFaded) {
    model->SetFade(1.0f, RenderModelInstance::kAllGroups);
    fade = 1.0f;
  }
  DrawExtraModels(fade, fadeGroup, low, high, highlight);
  currentFade = fade;
  lastFadeFlag = fadeGroup;
}

// Requires loaded object data, which Draw has checked before the call; the surface byte is read
// through it unguarded.
void InstanceDrawable::RegisterReflectiveSurface(const RenderModelInstance& model) {
  const IntroComponent* intro = GetIntroComponent(owner);
  const ReflectiveSurfaceData surface = ReflectiveSurfaceOf(
      owner->handle, intro != nullptr ? intro->placementRecord : nullptr, ObjectDataOf(owner)->reflectiveSurface);
  // The instance's slot names its model: one surface id per drawn instance.
  ReflectiveSurfacesSlot().Get().Register(surface, drawParams, &model, static_cast<int32_t>(owner->handle.slotIndex));
}

// Runs when stencilSet is 0, not on each draw, so a changed highlight shows only after that flag
// is cleared. A flag word of 0 gives reference 0x08; with the high bit 0x88, and for a highlighted
// player part 0xC8. Reference 0 leaves the model's stencil alone.
void InstanceDrawable::GiveStencil(RenderModelInstance& model) {
  const uint32_t flagWord = FlagWordOf(owner);
  uint32_t reference = 0;
  if ((flagWord & kObjectStencilHigh) != 0) reference |= kStencilHigh;
  if ((flagWord & kObjectNoStencilLow) == 0) reference |= kStencilLow;
  if (DrawableHighlightsSlot().Get().IsHighlightedPlayerPart(*owner)) reference |= kStencilPlayer;
  if (reference == 0) return;
  const StencilState state = DrawableRenderDeviceSlot().Get().PackStencil(kStencilAlways, kStencilReplace, reference);
  model.SetStencil(&state);
}

// Draws the extras with the main model's parameters, which must be filled by then. Their hidden
// groups and fade are set before each draw and undone after it, so no state needs caching per
// extra model.
void InstanceDrawable::DrawExtraModels(float fade, uint8_t fadeGroup, uint32_t low, uint32_t high, bool highlight) {
  if (drawParams == nullptr) return;
  const uint64_t hidden = (static_cast<uint64_t>(high) << 32) | low;
  for (uint32_t e = 0; e < extraModelCount; ++e) {
    RenderModelInstance& extra = *extraModels[e].model;
    // A fade meant for one group is not applied here, since its number belongs to the main model.
    const bool faded = fade != 1.0f && fadeGroup == 0;
    if (faded) extra.SetFade(fade, RenderModelInstance::kAllGroups);
    for (uint32_t bit = 0; bit < 64; ++bit) {
      // Groups count from 1: bit 7 of the high mask is bit 39 here and hides group 40.
      if ((hidden >> bit) & 1u) extra.SetGroupHidden(bit + 1, true);
    }
    extra.SetHighlight(highlight);
    extra.SetStencil(extra.WantsAlternativeStencil() ? &kAlternativeStencil : nullptr);
    extra.Draw(*drawParams, 1.0f);
    for (uint32_t bit = 0; bit < 64; ++bit) {
      if ((hidden >> bit) & 1u) extra.SetGroupHidden(bit + 1, false);
    }
    if (faded) extra.SetFade(1.0f, RenderModelInstance::kAllGroups);
  }
}

// Extra models are captured even when there is no current model.
void InstanceDrawable::Capture(CapturedModel* model, const Matrix& world) {
  if (model == nullptr) return;
  if (RenderModelInstance* current = GetRenderModel()) current->Capture(model, world);
  for (uint32_t i = 0; i < extraModelCount; ++i) extraModels[i].model->Capture(model, world);
}

}  // namespace zyn
