/*
 * Draws one mesh group of a model instance on Direct3D 11 and decides which drawables can share a
 * draw. Draw binds default shading, then the instance's matrices, then blend, depth and cull
 * state, and last issues the indexed call. Device state carries over between draws, so
 * BindInstanceState compares with the previous drawable and skips what is already bound.
 * UploadPalette takes an instance index and DrawIndexed an instance count, which lets several
 * merged instances go out in one call.
 */
#include "engine/render/dx11/models/PCDX11ModelDrawable.h"

#include <algorithm>
#include <cstring>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/models/PCDX11RenderModelInstance.h"
#include "engine/render/dx11/scene/PCDX11Scene.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/state/StageBindings.h"
#include "engine/render/dx11/streams/PCDX11StreamDecl.h"
#include "engine/render/dx11/streams/StreamDeclCache.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

constexpr int32_t kPaletteBuffer = 3;
constexpr int32_t kPreviousPaletteBuffer = 7;
constexpr int32_t kRegistersPerInstance = 168;
constexpr int32_t kRegistersPerBone = 4;
constexpr uint32_t kTriangleList = 4;
constexpr uint32_t kPatchList = 35;
constexpr uint32_t kModelIndicesPerTriangle = 3;
constexpr uint32_t kModelCullBack = 1;
constexpr uint32_t kModelCullFront = 2;
constexpr int32_t kLessEqual = 4;
constexpr uint32_t kDrawBlendOn = 0x1;
constexpr uint32_t kAlphaReference = 128;
constexpr uint32_t kColourWritesOff = 1u << 8;
constexpr uint32_t kDrawAllChannels = 15;
constexpr uint32_t kDrawColourOnly = 7;
constexpr uint32_t kWhiteSlot = 0;
constexpr uint32_t kTransparentBlackSlot = 1;
constexpr uint32_t kTextureKeyBits = 0x7;
constexpr uint32_t kDrawFlagByte = 0xFF;
constexpr uint32_t kTriangleShift = 8;
constexpr uint32_t kFirstInstancedCount = 2;

uintptr_t DeviceBufferOf(const PCDX11StaticPoolBuffer* buffer) {
  return buffer != nullptr ? reinterpret_cast<uintptr_t>(buffer->GetD3DBuffer()) : 0;
}

}  // namespace

// The owner must be non-null, as its params and group record are read here. drawWord keeps the low
// 8 bits for flags and the rest for the triangle count: 500 triangles with flags 3 give 500 * 256
// + 3 = 128003.
PCDX11ModelDrawable::PCDX11ModelDrawable(PCDX11RenderModelInstance* owner, uint32_t meshBuffer, uint32_t group,
                                         PCDX11MatrixState* state, float drawAlpha, float distance,
                                         uint32_t triangles, uint32_t drawFlags, bool outsideShadow)
    : instance(owner),
      params(owner->GetParams()),
      buffer(meshBuffer),
      firstGroup(group),
      record(owner->GetGroupRecord(group)),
      matrices(state),
      alpha(drawAlpha),
      viewDistance(distance),
      drawWord((triangles << kTriangleShift) | (drawFlags & kDrawFlagByte)),
      outsideShadowView(outsideShadow) {}

// True only when this drawable is no greater in four keys at once: vertex buffer address, vertex
// stride, texture flag bits and index buffer address. Equal drawables compare true; a missing
// record or buffer counts as 0. The other drawable is cast unchecked, so it must be a
// PCDX11ModelDrawable.
bool PCDX11ModelDrawable::Compare(uint32_t, IRenderDrawable* other) {
  const auto* that = static_cast<const PCDX11ModelDrawable*>(other);
  const PCDX11RenderModel* model = instance->GetRenderModel();
  const PCDX11RenderModel* otherModel = that->instance->GetRenderModel();
  const uint32_t key = record != nullptr ? record->textures.flags & kTextureKeyBits : 0;
  const uint32_t otherKey = that->record != nullptr ? that->record->textures.flags & kTextureKeyBits : 0;
  return DeviceBufferOf(model->GetVertexBuffer(buffer)) <= DeviceBufferOf(otherModel->GetVertexBuffer(that->buffer)) &&
         model->GetVertexFormat(buffer)->stride0 <= otherModel->GetVertexFormat(that->buffer)->stride0 &&
         key <= otherKey && DeviceBufferOf(model->GetIndexBuffer()) <= DeviceBufferOf(otherModel->GetIndexBuffer());
}

bool PCDX11ModelDrawable::BindInstanceState(PCDX11StateManager* state, const PCDX11ModelDrawable* previous,
                                            bool skinned, bool previousFrame, uint32_t instanceIndex) const {
  // A previous drawable with a run index above 1, or an instance index above 0, forces the bind
  // even when the matrices are the same.
  const bool changed = previous == nullptr || previous->matrices != matrices || previous->runIndex > 1 ||
                       instanceIndex > 0;
  const bool meshChanged = previous == nullptr || previous->instance->GetRenderModel() != instance->GetRenderModel() ||
                           previous->buffer != buffer;
  // Tells whether this call uploaded the palette; it is also false for a skinned mesh when nothing
  // changed and the upload was skipped.
  const bool paletteBound = skinned && (changed || meshChanged) && UploadPalette(state, previousFrame, instanceIndex);
  const Matrix* replacement = params != nullptr ? params->matrix : nullptr;
  const Matrix* previousReplacement =
      previous != nullptr && previous->params != nullptr ? previous->params->matrix : nullptr;
  if (!changed && !meshChanged && replacement == previousReplacement) return paletteBound;
  // The projection replacement and world matrix are set before the constants are updated, so that
  // the update sees them; with no matrices the world matrix stays as it was.
  state->SetProjectionReplacement(replacement);
  if (matrices != nullptr && matrices->GetCount() > 0) state->SetWorldMatrix(matrices->GetFirstSet()[0]);
  state->UpdateTransformConstants(instanceIndex);
  return paletteBound;
}

bool PCDX11ModelDrawable::UploadPalette(PCDX11StateManager* state, bool previousFrame, uint32_t instanceIndex) const {
  if (matrices == nullptr) return false;
  const MeshBoneList* list = instance->GetRenderModel()->GetBoneList(buffer);
  if (list == nullptr) return false;
  const uint32_t bones = std::min<uint32_t>(list->count, MeshBoneList::kUploadLimit);
  const uint32_t palette = matrices->GetCount();
  const int32_t base = static_cast<int32_t>(instanceIndex) * kRegistersPerInstance;
  // Slot i of the bone list names palette entry e, and registers are numbered by i, not e. For
  // instance 1, slot 2, column 1 the register is 168 + 8 + 1 = 177. The first three registers of a
  // bone hold matrix columns and the fourth its vector.
  const auto upload = [&](int32_t uber, const Matrix* set) {
    const Vector4* vectors = matrices->GetVectors();
    for (uint32_t i = 0; i < bones; ++i) {
      const uint32_t e = list->entries[i];
      if (e >= palette) continue;  // a palette shorter than the list: those bones keep their registers
      for (int c = 0; c < 3; ++c) {
        const float column[4] = {set[e].m[0][c], set[e].m[1][c], set[e].m[2][c], set[e].m[3][c]};
        state->SetUberRegister(uber, base + static_cast<int32_t>(i) * kRegistersPerBone + c, column);
      }
      const float vector[4] = {vectors[e].x, vectors[e].y, vectors[e].z, vectors[e].w};
      state->SetUberRegister(uber, base + static_cast<int32_t>(i) * kRegistersPerBone + 3, vector);
    }
  };
  upload(kPaletteBuffer, matrices->GetFirstSet());
  if (previousFrame) upload(kPreviousPaletteBuffer, matrices->GetSecondSet());
  return true;
}

void PCDX11ModelDrawable::DrawIndexed(PCDX11RenderDevice* device, PCDX11StateManager* state,
                                      PCDX11StreamDecl* streams, bool twoSided, uint32_t instances) const {
  if (streams == nullptr) return;
  const PCDX11RenderModel* model = instance->GetRenderModel();
  const PCDX11StaticVertexBuffer* vertices = model->GetVertexBuffer(buffer);
  const PCDX11StaticIndexBuffer* indices = model->GetIndexBuffer();
  if (vertices == nullptr || indices == nullptr || vertices->GetD3DBuffer() == nullptr ||
      indices->GetD3DBuffer() == nullptr) {
    return;
  }
  const bool mirrored = (drawWord & kMirrored) != 0;
  state->SetFarDepthSlice((model->GetMeshHeader()->flags & MeshHeader::kFarLayer) != 0);
  state->SetIndexBuffer(indices->GetD3DBuffer());
  state->SetVertexBuffer(0, vertices->GetD3DBuffer(), vertices->GetStride());
  streams->Apply(state);
  // Back faces go first and front faces over them, so that blended surfaces layer from behind; a
  // one-sided draw keeps the cull mode its caller set.
  if (twoSided) state->SetCullMode(kModelCullFront, mirrored);
  // Direct3D 11 accepts only patch topologies while a hull shader is bound.
  state->SetPrimitiveTopology(state->GetHullShader() != nullptr ? kPatchList : kTriangleList);
  state->ApplyState();
  const uint32_t count = TriangleCount() * kModelIndicesPerTriangle;
  // The group's offset is added to where the mesh's indices start in the buffer: a start of 6000
  // and a first index of 300 draw from 6300. The device adds the base vertex to each index it
  // reads.
  const uint32_t start = indices->GetStartIndex() + model->GetGroups()[firstGroup].firstIndex;
  const auto base = static_cast<int32_t>(vertices->GetBaseVertex());
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  const auto draw = [&] {
    if (instances >= kFirstInstancedCount) {
      context->DrawIndexedInstanced(count, instances, start, base);
    } else {
      context->DrawIndexed(count, start, base);
    }
  };
  draw();
  if (twoSided) {
    state->SetCullMode(kModelCullBack, mirrored);
    state->ApplyState();
    draw();
  }
}

PCDX11StreamDecl* PCDX11ModelDrawable::BindDefaultShading(PCDX11RenderDevice* device, PCDX11StateManager* state,
                                                           bool skinned) const {
  PCDX11Shader* shader = DefaultMeshVertexShader(skinned);
  state->SetVertexShader(shader != nullptr ? shader->GetD3DShader() : nullptr);
  // The stage keeps a texture that is bound already.
  StageBindings& pixel = state->GetStage(kStagePixel);
  pixel.SetTexture(kWhiteSlot, device->GetDefaultTexture(kDefaultWhite), kLargestFilterCode, false, false);
  pixel.SetTexture(kTransparentBlackSlot, device->GetDefaultTexture(kDefaultTransparentBlack), kLargestFilterCode,
                   false, false);
  if (shader == nullptr) return nullptr;
  // An input layout is matched against a shader's input signature, so the lookup needs both the
  // vertex format and the bytecode.
  return device->GetStreamDeclCache()->GetForFormat(instance->GetRenderModel()->GetVertexFormat(buffer),
                                                    &shader->Bytecode());
}

void PCDX11ModelDrawable::SetSimpleState(PCDX11StateManager* state) const {
  const CommonMaterial* material = record != nullptr ? record->material : nullptr;
  const uint32_t blend = material != nullptr ? material->GetBlendState() : 0;
  state->SetBlendMode(blend, kAlphaReference, 0);
  state->SetCullMode(kModelCullBack, (drawWord & kMirrored) != 0);
  // Blended materials (bit 0 set, as in 5) test depth without writing it, so they do not hide what
  // is drawn later behind them.
  state->SetDepthState(kLessEqual, (blend & kDrawBlendOn) == 0);
  const bool writesOff = record != nullptr && (record->textures.flags & kColourWritesOff) != 0;
  const PCDX11Scene* scene = instance != nullptr ? instance->GetRenderDevice()->GetDrawingScene() : nullptr;
  const uint32_t channels = scene != nullptr && scene->ProtectsAlpha() ? kDrawColourOnly : kDrawAllChannels;
  // A scene that protects alpha gets 7, colour only, instead of 15; a record with writes off gets
  // 0 whatever the scene.
  state->SetColorWriteMask(writesOff ? 0 : channels);
  // Reset because a bias set by an earlier draw would otherwise carry over.
  state->SetDepthBias(0);
  state->SetSlopeScaledDepthBias(0.0f);
}

// The previous drawable must be null or a PCDX11ModelDrawable, since it is cast unchecked. The
// one-sided DrawIndexed relies on the cull mode from SetSimpleState, so that call must come before
// it.
void PCDX11ModelDrawable::Draw(uint32_t, IRenderDrawable* previous) {
  PCDX11RenderDevice* device = instance->GetRenderDevice();
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  const bool skinned = (instance->GetRenderModel()->GetMeshHeader()->flags & MeshHeader::kSkinned) != 0;
  PCDX11StreamDecl* streams = BindDefaultShading(device, state, skinned);
  BindInstanceState(state, static_cast<const PCDX11ModelDrawable*>(previous), skinned, false, 0);
  SetSimpleState(state);
  DrawIndexed(device, state, streams, false, 1);
}

// Says whether two drawables are alike enough for one instanced draw, while their matrices and
// partial alpha may differ. Function sets other than 1, 2, 4 and 10 never merge, and neither does
// a run already at kRunLimit; set 2 counts its runs in a field of its own.
bool CanMergeModelDrawables(uint32_t functionSet, const PCDX11ModelDrawable* a, const PCDX11ModelDrawable* b) {
  if (a == nullptr || b == nullptr) return false;
  switch (functionSet) {
    case 2:
      if (a->runIndexOwnSet >= PCDX11ModelDrawable::kRunLimit) return false;
      break;
    case 4:
      if (a->lightSet != nullptr || b->lightSet != nullptr) return false;
      [[fallthrough]];
    case 1:
    case 10:
      if (std::max<uint32_t>(a->runIndex, 1) >= PCDX11ModelDrawable::kRunLimit) return false;
      break;
    default:
      return false;
  }
  if (a->instance->GetRenderModel() != b->instance->GetRenderModel() || a->record == nullptr || b->record == nullptr) {
    return false;
  }
  const GroupTextureSet& x = a->record->textures;
  const GroupTextureSet& y = b->record->textures;
  // Alpha must fall in the same band, not be equal: 0.3 and 0.7 match, 0.7 and 1 do not.
  const bool sameSides = (a->alpha >= 1.0f) == (b->alpha >= 1.0f) && (a->alpha <= 0.0f) == (b->alpha <= 0.0f);
  // Overrides match by content, so two separate copies with the same words still merge.
  const bool sameOverride =
      (x.materialOverride == nullptr) == (y.materialOverride == nullptr) &&
      (x.materialOverride == nullptr ||
       std::memcmp(x.materialOverride, y.materialOverride, GroupTextureSet::kOverrideWordCount * sizeof(uint32_t)) == 0);
  const auto ownsStates = [](const PCDX11ModelDrawable* d) {
    return (d->instance->GetFlags() & CommonRenderModelInstance::kOwnsGroupStates) != 0;
  };
  const auto hasMatrix = [](const PCDX11ModelDrawable* d) { return d->params != nullptr && d->params->matrix != nullptr; };
  // An equal drawWord also means equal triangle count and flags. A projection replacement is set
  // for a draw as a whole, so a drawable that has one stays on its own.
  return sameSides && x.value == 1.0f && y.value == 1.0f && a->drawWord == b->drawWord && a->buffer == b->buffer &&
         a->firstGroup == b->firstGroup && a->outsideShadowView == b->outsideShadowView &&
         a->record->material == b->record->material && x.flags == y.flags && x.lowValue == y.lowValue &&
         x.highValue == y.highValue && sameOverride && !hasMatrix(a) && !hasMatrix(b) && !ownsStates(a) &&
         !ownsStates(b);
}

}  // namespace zyn
