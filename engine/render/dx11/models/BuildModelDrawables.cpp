/*
 * Turns one model instance into drawables for the current frame and returns how many were made,
 * hair drawables included. The instance is placed in the view once, and that placement then feeds
 * level-of-detail weights, group culling, tessellation choices and sort values. Each group of each
 * visible buffer gets a pass mask, which is split in two: batchable passes are merged with those
 * of neighbouring groups into runs, and the remaining passes get a drawable of their own.
 * Drawables and fade values live in the device's frame memory, so the device must be inside a
 * frame, and nothing here frees them.
 */
#include "engine/render/dx11/models/BuildModelDrawables.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/render/device/ModelPassMasks.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/hair/BuildHairDrawables.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/models/ModelLevelOfDetail.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"
#include "engine/render/dx11/models/PCDX11ModelDrawable.h"
#include "engine/render/dx11/models/PCDX11RenderModelInstance.h"
#include "engine/render/scene/CommonScene.h"

namespace zyn {

namespace {

// Material flags B: the drawable mask bit.
constexpr uint32_t kMaterialMaskBit = 1u << 7;
// Tessellation: the passes that make marked groups shadow casters.
constexpr uint32_t kTessellationCasterPasses = 0xBEBB;
constexpr uint32_t kTranslucentVariant = 1;
constexpr uint32_t kOpaqueVariant = 0;
// Blend words: bit 0 blends (and gives a material separate opaque and translucent masks).
constexpr uint32_t kModelBlendOn = 0x1;
// The tessellation mode that fades translucent groups out, and the pass it adds them to.
constexpr uint32_t kFadingTessellationMode = 0x10000;
constexpr uint32_t kFadePass = 0x800;

/// What drawing asks of a group's material: the Direct3D 11 material's own answers, or the
/// common ones (no tessellation) for any other.
struct MaterialAnswers {
  // Null for a group without a material; the methods that dereference it may be called only once
  // the group is known to have one.
  const CommonMaterial* common;
  // Null when the material is of another class or there is none, since dynamic_cast of a null
  // pointer gives null. The tessellation answers then become 0 or false without touching the
  // common pointer.
  const PCDX11Material* dx11;

  uint32_t PassMask(bool translucent) const {
    if (dx11 != nullptr) return dx11->GetPassMaskOf(translucent);
    return common->GetPassMask(translucent ? kTranslucentVariant : kOpaqueVariant);
  }
  bool Blends() const { return (common->GetBlendState() & kModelBlendOn) != 0; }
  /// Below full opacity: the material's translucent word blends (any material without one).
  bool BlendsTranslucent() const { return dx11 == nullptr || (dx11->GetTranslucentBlendWord() & kModelBlendOn) != 0; }
  float TessellationDistance() const { return dx11 != nullptr ? dx11->GetTessellationDistance() : 0.0f; }
  float TessellationFadeDistance() const { return dx11 != nullptr ? dx11->GetTessellationFadeDistance() : 0.0f; }
  // Rests on GetTessellationMode giving 0 once the distance reaches the fade distance, so this
  // holds only while the group is nearer than that and its mode is the fading one.
  bool FadesOutBeyond(float distance) const {
    return dx11 != nullptr && dx11->GetTessellationMode(distance) == kFadingTessellationMode;
  }
};

struct Vec3 {
  float x, y, z;
};

// Length of a row's first three elements. With the row-vector convention of TransformPoint this is
// the scale the matrix applies along that axis.
float RowLength(const Matrix& m, int r) {
  return std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
}

// Multiplies the point as a row vector with w = 1, so the translation is read from row 3. The
// result is not divided by w, which is enough for world and view matrices but not for a
// projection.
Vec3 TransformPoint(const Matrix& m, const float* p) {
  return {p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0],
          p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1],
          p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + m.m[3][2]};
}

// The sign of the upper 3x3 determinant, computed as row 2 dotted with the cross product of rows 0
// and 1. A scale of (-1, 1, 1) gives -1 and counts as mirrored; flipping two axes gives +1 and
// does not.
bool IsMirrored(const Matrix& m) {
  const float cx = m.m[0][1] * m.m[1][2] - m.m[0][2] * m.m[1][1];
  const float cy = m.m[0][2] * m.m[1][0] - m.m[0][0] * m.m[1][2];
  const float cz = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
  return m.m[2][0] * cx + m.m[2][1] * cy + m.m[2][2] * cz < 0.0f;
}

/// Where the placed mesh lies in the view: its distance, sort depth and draw flags.
struct Placement {
  Matrix combined;
  // Distance from the eye to the bounding sphere's surface, not its centre. It is negative when
  // the eye is inside: a centre 2 away with radius 3 gives -1.
  float viewDistance;
  float sortDepth;
  uint32_t drawFlags;
};

Placement Place(const PCDX11RenderModel& model, const Matrix& world, const ModelDrawView& view) {
  Placement out;
  MatrixMultiply(&out.combined, view.view, world);
  // The largest axis scale, but never below 1: a world scale of 2 doubles the radius, while 0.5
  // leaves it unchanged.
  const float scale = std::max({1.0f, RowLength(world, 0), RowLength(world, 1), RowLength(world, 2)});
  const MeshHeader& header = *model.GetMeshHeader();
  float centre[3];
  float radius;
  // Skinned meshes use the box centre and the full box diagonal as radius, twice what encloses the
  // box: extents 2, 2, 1 give 3 rather than 1.5. Other meshes use their stored sphere.
  if ((header.flags & MeshHeader::kSkinned) != 0) {
    float diagonal = 0.0f;
    for (int i = 0; i < 3; ++i) {
      centre[i] = (header.boxMinimum[i] + header.boxMaximum[i]) * 0.5f;
      const float extent = header.boxMaximum[i] - header.boxMinimum[i];
      diagonal += extent * extent;
    }
    radius = std::sqrt(diagonal) * scale;
  } else {
    std::copy_n(header.sphereCentre, 3, centre);
    radius = header.sphereRadius * scale;
  }
  const Vec3 v = TransformPoint(out.combined, centre);
  out.viewDistance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) - radius;
  out.sortDepth = v.z + header.sortOffset;
  // The mirror test uses the combined matrix, so a view that itself mirrors flips the result for
  // the instances drawn in it.
  out.drawFlags = (IsMirrored(out.combined) ? PCDX11ModelDrawable::kMirrored : 0) |
                  (view.shadowView ? PCDX11ModelDrawable::kShadowDraw : 0);
  return out;
}

/// Makes drawables in frame memory and submits them.
class DrawableMaker {
 public:
  // Keeps references to the request and the placement, so both must outlive the maker.
  DrawableMaker(PCDX11RenderModelInstance* instance, const ModelDrawRequest& request, const Placement& placement)
      : instance_(instance), request_(request), placement_(placement), device_(instance->GetRenderDevice()) {}

  void Make(uint32_t buffer, uint32_t group, uint32_t triangles, uint32_t mask, uint16_t type, uint16_t order,
            float sortValue, float alpha) {
    void* memory = device_->AllocFrame(sizeof(PCDX11ModelDrawable), 0);
    // Running out of frame memory drops this one drawable and leaves it uncounted; the others are
    // still tried.
    if (memory == nullptr) return;
    auto* drawable = new (memory) PCDX11ModelDrawable(instance_, buffer, group, request_.matrices, alpha,
                                                      placement_.viewDistance, triangles, placement_.drawFlags,
                                                      !request_.view->shadowView);
    // These fields and the mask bits below are set before AddDrawable, so the device receives a
    // finished drawable.
    drawable->type = type;
    drawable->order = order;
    drawable->sortValue = sortValue;
    const PrimitiveGroup& desc = instance_->GetRenderModel()->GetGroups()[group];
    const CommonMaterial* material = drawable->record != nullptr ? drawable->record->material : nullptr;
    if (material != nullptr && (material->GetDataWord7() & kMaterialMaskBit) != 0) {
      drawable->maskA |= PCDX11ModelDrawable::kMaskMaterialBit;
    }
    if ((desc.flags & PrimitiveGroup::kDrawableMaskBit) != 0) drawable->maskA |= PCDX11ModelDrawable::kMaskGroupBit;
    // Counts drawables made, not submitted: with noSubmit set the total still grows.
    ++made_;
    if (!request_.noSubmit) device_->AddDrawable(drawable, mask);
  }
  uint32_t Made() const { return made_; }

 private:
  PCDX11RenderModelInstance* instance_;
  const ModelDrawRequest& request_;
  const Placement& placement_;
  PCDX11RenderDevice* device_;
  uint32_t made_ = 0;
};

/// A run of neighbouring groups batched under one mask and cascade mask.
struct Run {
  uint32_t first = 0;
  uint32_t triangles = 0;
  uint32_t batched = 0;
  // Only compared to decide where a run ends; it is not handed to the drawable.
  uint32_t cascade = 0;
  // Tells a run that has not begun from one whose groups have nothing to batch, as both have a
  // batched mask of 0.
  bool open = false;
};

}  // namespace

ModelDrawView CurrentModelDrawView(const CommonRenderDevice& device) {
  ModelDrawView view;
  const auto* scene = static_cast<const CommonScene*>(device.GetCurrentScene());
  // Without a current scene the caller gets a default-constructed view.
  if (scene == nullptr) return view;
  view.view = *scene->GetViewMatrix();
  view.shadowView = (scene->GetFlags() & CommonScene::kShadowViewFlag) != 0;
  return view;
}

uint32_t BuildModelDrawables(PCDX11RenderModelInstance* instance, const ModelDrawRequest& request) {
  PCDX11RenderModel* model = instance->GetRenderModel();
  PCDX11RenderDevice* device = instance->GetRenderDevice();
  const ModelDrawView& view = *request.view;
  // IsDrawable is tested before the mesh header is dereferenced, and a matrix set must exist
  // because its first matrix places the model further down.
  if (request.alpha == 0.0f || !device->IsInFrame() || !model->IsDrawable() || request.matrices == nullptr ||
      request.matrices->GetCount() == 0) {
    return 0;
  }
  const MeshHeader& header = *model->GetMeshHeader();
  if ((header.flags & (view.shadowView ? MeshHeader::kNotInShadowViews : MeshHeader::kNotInOtherViews)) != 0) return 0;
  const bool pipeline = instance->GetPipelineFlag();
  // The request brings no shadow lights of its own: a pipeline instance loses the third mask.
  const uint32_t instanceMask = device->GetModelPassMasks().InstancePasses(instance->GetPassMask(), pipeline);
  if (instanceMask == 0) return 0;
  // Comes after the visibility and mask tests, so an instance rejected by them is not marked as
  // drawn this frame.
  instance->MarkDrawn(device->GetFrameIndex());

  const Placement placement = Place(*model, request.matrices->GetFirstSet()[0], view);
  // Fade values: 0 the instance alpha, k fade group k.
  const uint32_t fades = header.fadeCount;
  // One entry more than there are fade groups. The weights are written from index 1, so a buffer
  // with fadeIndex 0 reads the instance alpha and one with fadeIndex k reads the weight of fade
  // group k.
  auto* fade = static_cast<float*>(device->AllocFrame((fades + 1) * sizeof(float), 0));
  if (fade == nullptr) return 0;
  fade[0] = request.alpha;
  if (fades != 0) {
    const ModelParamBlock* params = instance->GetParams();
    device->ComputeLodWeights(fade + 1, model->GetFadeGroups(), fades, placement.combined, view.lodScale,
                              params != nullptr ? params->paramA : 1.0f, params != nullptr ? params->paramB : 0.0f,
                              1.0f);
  }

  DrawableMaker maker(instance, request, placement);
  const bool farLayer = (header.flags & MeshHeader::kFarLayer) != 0;
  const MeshLodTable* lod = model->GetLodTable();
  const PrimitiveGroup* groups = model->GetGroups();
  // Counts groups across all buffers, because the records and states are indexed that way. A
  // skipped buffer must still advance it: skipping a first buffer of 3 groups makes the next one
  // start at group 3.
  uint32_t group = 0;
  for (uint32_t b = 0; b < model->GetBufferCount(); ++b) {
    const MeshBuffer& buffer = model->GetBuffers()[b];
    const float bufferAlpha = fade[buffer.fadeIndex];
    if (bufferAlpha == 0.0f) {
      group += buffer.groupCount;
      continue;
    }
    Run run;
    const auto closeRun = [&] {
      // A run without batched passes is dropped here. Batched masks A, A, 0, A thus give two
      // drawables, one for the first two groups and one for the last.
      if (run.open && run.batched != 0) {
        maker.Make(b, run.first, run.triangles, run.batched & request.outerMask, PCDX11ModelDrawable::kModelType, 0,
                   0.0f, request.alpha);
      }
      run = Run{};
    };
    for (uint32_t i = 0; i < buffer.groupCount; ++i, ++group) {
      const PrimitiveGroup& desc = groups[group];
      const GroupRecord* record = instance->GetGroupRecord(group);
      const GroupState* state = instance->GetGroupState(group);
      const CommonMaterial* material = record != nullptr ? record->material : nullptr;
      const MaterialAnswers answers{material, dynamic_cast<const PCDX11Material*>(material)};
      // Below 1 this selects the material's translucent mask: a buffer weight of 0.5 and a record
      // value of 0.8 give 0.4.
      const float v = bufferAlpha * (record != nullptr ? record->textures.value : 1.0f);
      uint32_t mask = 0;
      uint32_t cascade = state != nullptr ? state->secondWord : 0;
      const bool excluded = (desc.flags & (view.shadowView ? PrimitiveGroup::kNotInShadowViews
                                                           : PrimitiveGroup::kNotInOtherViews)) != 0;
      // Everything that later dereferences the material or the state depends on this test: when it
      // fails the mask stays 0 and those branches are not entered.
      bool drawn = v != 0.0f && !excluded && material != nullptr && state != nullptr;
      if (drawn && lod != nullptr && lod->levelCount != 0) {
        drawn = IsGroupInLod({request.tessellation, lod, model->GetLevelMask(), desc.lodRow, group,
                              &request.matrices->GetFirstSet()[0], answers.TessellationDistance(),
                              answers.TessellationFadeDistance(), placement.viewDistance});
      }
      float sortDepth = placement.sortDepth;
      if (drawn) {
        mask = answers.PassMask(v < 1.0f) & state->word;
        if (request.tessellation) {
          if ((desc.flags & PrimitiveGroup::kTessellationMarkA) != 0 && (mask & kTessellationCasterPasses) != 0) {
            mask |= kModelShadowPass;
          }
          // Runs after the mark A step, so a group with both marks ends up with no passes.
          if ((desc.flags & PrimitiveGroup::kTessellationMarkB) != 0) mask = cascade = 0;
        }
        // Applied after the shadow pass is added, so an instance that lacks that pass loses it
        // again.
        mask &= instanceMask;
        // Outside the pipeline the mask only says whether to draw at all; its bits are replaced by
        // either the translucent or the simple set.
        if (!pipeline && mask != 0) {
          const bool translucent = answers.Blends() || (v < 1.0f && answers.BlendsTranslucent()) || state->value != 0.0f;
          mask = translucent ? kModelTranslucentPasses : kModelSimplePass;
        }
        // The fade pass joins after the instance mask was applied, so only the request's outer
        // mask can still remove it.
        if ((mask & kModelTranslucentPasses) != 0 && answers.FadesOutBeyond(placement.viewDistance)) mask |= kFadePass;
        if ((header.flags & MeshHeader::kSortByGroupCentre) != 0 && mask != 0) {
          sortDepth = TransformPoint(placement.combined, desc.centre).z + header.sortOffset;
        }
      }
      const uint32_t batched =
          mask != 0 && material->IsOpaqueForGroup(record->textures) ? mask & kModelBatchPasses : 0;
      // Must happen before this group's triangles are added, or they would count towards the run
      // that just ended.
      if (run.open && (batched != run.batched || cascade != run.cascade)) closeRun();
      if (!run.open) run = {group, 0, batched, cascade, true};
      run.triangles += desc.triangleCount;
      // A group can have both parts: its batched passes go out with the run, and the rest in a
      // drawable that carries the group's own alpha, order and sort value.
      const uint32_t rest = mask & ~batched;
      // Hair groups are drawn by the hair drawables, which take their strands from the hair records.
      if (rest != 0 && (desc.flags & PrimitiveGroup::kHair) == 0) {
        const float sortValue = state->value + sortDepth + (farLayer ? kFarLayerSortOffset : 0.0f);
        maker.Make(b, group, desc.triangleCount, rest & request.outerMask,
                   pipeline ? PCDX11ModelDrawable::kModelType : PCDX11ModelDrawable::kSimpleType, desc.order,
                   sortValue, v);
      }
    }
    // Ends the run with its buffer, since a drawable names a single buffer.
    closeRun();
  }
  return maker.Made() + BuildHairDrawables(instance, request, request.matrices->GetFirstSet()[0]);
}

}  // namespace zyn
