/*
 * Draws model primitive groups through Direct3D 9 by two paths that share SetupTransforms and
 * DrawGroups. DrawInPass applies the material for a pass and draws with the declaration it
 * returns; Draw sets built-in shaders and fixed states itself and draws with the mesh's own
 * declaration. Transforms go to the device first, then the material or states, then the buffers
 * and draw calls. The previous drawable serves only to skip uploads whose sources are the same
 * objects, so matrices must not change between two draws that share them.
 */
#include "engine/render/dx9/drawables/PCModelDrawable.h"

#include <utility>

#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/device/PCMatrixState.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCBlendModes.h"
#include "engine/render/dx9/drawables/PCDrawableMaterials.h"
#include "engine/render/dx9/drawables/PCNormalPassHook.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/materials/PCMaterialPassContext.h"
#include "engine/render/dx9/materials/PCMaterialPassState.h"
#include "engine/render/dx9/passes/PCPassScene.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/ResultCodes.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kDefaultAlphaReference = 128;
constexpr uint32_t kInstanceConstantsRegister = 25;
constexpr uint32_t kInstanceConstantsCount = 3;
constexpr uint32_t kVertexRegisters = 256;
const Vector4 kErrorRed{kDrawErrorColour[0], kDrawErrorColour[1], kDrawErrorColour[2], kDrawErrorColour[3]};

constexpr uint32_t kNormalPass = 12;
const Matrix kIdentityBone = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

uintptr_t AddressOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

const void* D3DVertexBufferOf(const PCModelDrawable& d) {
  return d.mesh != nullptr && d.mesh->vertices != nullptr ? d.mesh->vertices->GetD3DBuffer() : nullptr;
}

}  // namespace

// Packs the summed count above the low eight mirror bits: groups of 10 and 20 primitives with
// mirror bits 2 give 30 * 256 + 2 = 7682, and GetPrimitiveCount shifts it back to 30. The count
// has 24 bits, so a larger sum loses its top bits. No groups give a count of 0.
uint32_t PCModelDrawable::PrimitiveWordOf(const PCPrimitiveGroup* groups, uint32_t count, uint32_t mirrorBits) {
  uint32_t primitives = 0;
  for (uint32_t i = 0; i < count; ++i) primitives += groups[i].primitiveCount;
  return primitives << kPrimitiveCountShift | (mirrorBits & ((1u << kPrimitiveCountShift) - 1));
}

void PCModelDrawable::TakeMaterialFlags(const LightSet* lights, bool merged) {
  const uint32_t flags = MaterialSlotTwoFlags(material != nullptr ? material->material : nullptr);
  // The flag is cleared before it is set again, so a second call after a material change leaves no
  // stale value; the other draw flags are kept.
  drawFlags = static_cast<uint16_t>((drawFlags & ~kDrawableMaterialFlag) |
                                    ((flags & kMaterialDrawFlag) != 0 ? kDrawableMaterialFlag : 0));
  lightSet = !merged && (flags & kMaterialLit) != 0 ? lights : nullptr;
  // The device is read only when the material asks for the block, so it must be set before this
  // call for such materials.
  sharedBlock = (flags & kMaterialReadsSharedBlock) != 0 ? device->GetSharedConstantBlock() : nullptr;
}

bool PCModelDrawable::Mirrored() const { return (primitiveWord & kMirrorSwapsWinding) != 0; }

bool PCModelDrawable::Compare(uint32_t, IRenderDrawable* other) {
  const auto* that = dynamic_cast<const PCModelDrawable*>(other);
  if (that == nullptr || mesh == nullptr || that->mesh == nullptr) return true;
  auto stride = [](const PCModelDrawable& d) { return d.mesh->vertices != nullptr ? d.mesh->vertices->GetStride() : 0u; };
  auto priority = [](const PCModelDrawable& d) {
    return d.material != nullptr ? d.material->flags & kMaterialInstancePriorityMask : 0u;
  };
  auto indices = [](const PCModelDrawable& d) {
    return AddressOf(d.mesh->indices != nullptr ? d.mesh->indices->GetD3DBuffer() : nullptr);
  };
  // All four keys must hold at once; this is not a key-by-key order. If one drawable has the
  // higher buffer address and the other the larger stride, the answer is false both ways.
  return AddressOf(D3DVertexBufferOf(*that)) >= AddressOf(D3DVertexBufferOf(*this)) && stride(*that) >= stride(*this) &&
         priority(*that) >= priority(*this) && indices(*that) >= indices(*this);
}

void PCModelDrawable::SetupTransforms(const PCModelDrawable* previous) const {
  PCStateManager& states = *device->GetManager()->GetStateManager();
  const bool skinned = mesh != nullptr && mesh->boneCount != 0 && matrixState != nullptr;
  // The bone list itself is not compared, so meshes that share a vertex buffer wrapper must also
  // share their bones for the skip to be right.
  if (skinned && (previous == nullptr || previous->matrixState != matrixState || previous->mesh == nullptr ||
                  previous->mesh->vertices != mesh->vertices)) {
    const Matrix* matrices = matrixState->GetMatrices();
    const Vector4* extras = matrixState->GetVectors();
    const uint32_t heldCount = matrixState->GetCount();
    for (uint32_t i = 0; i < mesh->boneCount; ++i) {
      // Bone i starts at register 85 + 4 * i. Bone 41 takes 249 to 252; bone 42 would need 253 to
      // 256, one past the last register, so at most 42 bones are uploaded and the rest are
      // dropped.
      const uint32_t reg = kBoneRegister + kRegistersPerBone * i;
      if (reg + kRegistersPerBone > kVertexRegisters) break;  // the register file ends
      const uint16_t bone = mesh->bones[i];
      // A bone the state does not hold is placed at the identity, never read past the state.
      const bool held = matrices != nullptr && bone < heldCount;
      const Matrix& m = held ? matrices[bone] : kIdentityBone;
      const Vector4 extra = held && extras != nullptr ? extras[bone] : Vector4{};
      // The first three registers each take one column of the matrix, with the translation from
      // row 3 in w, so a shader can transform a position with one dot product per axis. The fourth
      // column is not sent; its register carries the bone's extra vector instead.
      const float registers[kRegistersPerBone * 4] = {
          m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0], m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1],
          m.m[0][2], m.m[1][2], m.m[2][2], m.m[3][2], extra.x,   extra.y,   extra.z,   extra.w};
      states.SetVertexShaderConstants(reg, registers, kRegistersPerBone);
    }
  }
  // Compares the pointer, not the contents. A drawable without a world matrix leaves the one
  // already on the device.
  if (world != nullptr && (previous == nullptr || previous->world != world)) {
    states.SetObject(*world, Vector3{world->m[3][0], world->m[3][1], world->m[3][2], 0.0f});
    states.CommitTransforms();
  }
}

// Needs a device with a manager; a missing Direct3D device, state manager, buffer or first group
// draws nothing and returns 0.
uint32_t PCModelDrawable::DrawGroups(PCStreamDecl* declaration, bool twoSided) const {
  PCDeviceManager* manager = device->GetManager();
  d3d::Device9* d3d9 = manager->GetDevice();
  PCStateManager* states = manager->GetStateManager();
  if (d3d9 == nullptr || states == nullptr || mesh == nullptr || mesh->vertices == nullptr || mesh->indices == nullptr ||
      firstGroup == nullptr) {
    return 0;
  }
  states->SwitchNearLayer(mesh->nearLayer);
  d3d9->SetIndices(mesh->indices->GetD3DBuffer());
  d3d9->SetStreamSource(0, mesh->vertices->GetD3DBuffer(), 0, mesh->vertices->GetStride());
  // Asks the device what is bound, so consecutive drawables with the same declaration do not set
  // it again.
  if (declaration != nullptr && d3d9->GetVertexDeclaration() != declaration->GetD3DDeclaration()) declaration->Apply();
  // Leaves before the first draw call, so a lost device does not run into the error-shader retry
  // below.
  if (manager->GetStatus() == kD3D9StatusLost) return 0;
  const uint32_t primitives = GetPrimitiveCount();
  // One call covers all merged groups, which works only if their indices follow on from the first
  // group's without gaps. Group indices are relative to the mesh's part of the index buffer: a
  // first index of 30 with a base index of 600 starts at 630.
  auto draw = [&] {
    return d3d::Succeeded(d3d9->DrawIndexedPrimitive(
        platform::d3d::kPrimitive9TriangleList, static_cast<int32_t>(mesh->vertices->GetBaseVertex()), 0,
        mesh->vertices->GetVertexCount(), firstGroup->firstIndex + mesh->indices->GetBaseIndex(), primitives));
  };
  // A one-sided draw keeps the cull mode that is already set, so the caller must have chosen it.
  if (twoSided) states->SetCullMode(kCullClockwise, Mirrored());
  if (!draw()) {
    // Shown in red rather than missing.
    device->UseErrorShader(mesh->boneCount != 0 ? kDrawSkinnedVariant : kDrawRigidVariant, kErrorRed);
    states->SetCullMode(kCullCounterClockwise, Mirrored());
    draw();
  }
  if (twoSided) {
    states->SetCullMode(kCullCounterClockwise, Mirrored());
    draw();
  }
  // Two-sided drawing submits each triangle twice, so 30 primitives count as 60.
  return twoSided ? 2 * primitives : primitives;
}

void PCModelDrawable::Draw(uint32_t, IRenderDrawable* previous) {
  PCStateManager& states = *device->GetManager()->GetStateManager();
  PCMaterialPassContext& context = device->GetMaterials().GetContext();
  const uint32_t variant = mesh != nullptr && mesh->boneCount != 0 ? kDrawSkinnedVariant : kDrawRigidVariant;
  states.SelectFixedFunctionBlock(kFixedFunctionModulate);
  states.SetVertexShader(context.shaders.errorVertex[variant]);
  PCMaterialStates& stages = device->GetMaterials().GetStageStates();
  stages.BindTexture(0, device->GetBuiltInTexture(PCBuiltInTexture::White), kDrawTextureFilter, 0.0f);
  stages.BindTexture(1, device->GetBuiltInTexture(PCBuiltInTexture::Black), kDrawTextureFilter, 0.0f);
  SetupTransforms(dynamic_cast<const PCModelDrawable*>(previous));
  if (instanceConstants != nullptr) {
    // Reads three consecutive vectors from the pointer, so the block must hold at least three.
    states.SetVertexShaderConstants(kInstanceConstantsRegister, &instanceConstants->x, kInstanceConstantsCount);
  }
  const PCMaterial* own = material != nullptr ? material->material : nullptr;
  // Without material data the first built-in blend mode stands in, so the states below are still
  // fully set.
  const uint32_t word = own != nullptr && own->GetMaterialData() != nullptr ? own->GetMaterialData()->blendWord
                                                                             : kPCBlendModes[0].word;
  states.SetBlendState(word, kDefaultAlphaReference, 0);
  states.SetCullMode(kCullCounterClockwise, Mirrored());
  states.SetDepthState(kDepthLessEqual, BlendWordBlends(word) ? 0u : 1u);
  const bool noColour = material != nullptr && (material->flags & kMaterialInstanceNoColourWrites) != 0;
  states.SetColourWriteMask(ColourWritesOf(noColour, device->GetPassScene().HasBloom()));
  // Clears any bias an earlier draw left behind, unless the lock says the current one has to stay.
  // Direct3D 9 takes these floats as raw bits, and 0 is also the bit pattern of 0.0f.
  if (!states.lockDepthBias) {
    states.SetRenderState(d3d::kRenderState9DepthBias, 0);
    states.SetRenderState(d3d::kRenderState9SlopeScaleDepthBias, 0);
  }
  DrawGroups(mesh != nullptr ? mesh->declaration : nullptr, false);
}

// Draws nothing without a material, and in that case pass 12's hook is not called at all. Once the
// hook's Choose has run, every way out goes through Done, and a new early return must keep that
// pairing.
void PCModelDrawable::DrawInPass(uint32_t pass, const PCModelDrawable* previous) {
  if (material == nullptr || material->material == nullptr) return;
  PCMaterial* drawn = material->material;
  uint32_t slot = kNormalPassDefaultSlot;
  PCStreamDecl* setAside = nullptr;
  if (pass == kNormalPass) {
    // The hook picks the pass slot and may replace the material through drawn. A negative slot,
    // one past the material's slots or a null material means the drawable is skipped in this pass.
    const int32_t chosen = device->GetNormalPassHook().Choose(*this, &drawn);
    if (chosen < 0 || static_cast<uint32_t>(chosen) >= kMaterialPassCount || drawn == nullptr) {
      device->GetNormalPassHook().Done(*this);
      return;
    }
    slot = static_cast<uint32_t>(chosen);
    // Another material finds its own declaration; the instance's is put back after.
    if (drawn != material->material) setAside = std::exchange(material->declarations[slot], nullptr);
  }
  SetupTransforms(previous);
  const uint32_t variant = mesh != nullptr && mesh->boneCount != 0 ? kDrawSkinnedVariant : kDrawRigidVariant;
  const uint32_t callerFlags = Mirrored() ? kMaterialCallerMirrored : 0u;
  // The instance stays the drawable's own even when the hook has swapped the material, which is
  // why its cached declaration for the slot was emptied first.
  PCStreamDecl* declaration = ApplyMaterialForPass(*device, pass, *drawn, *material,
                                                   mesh != nullptr ? mesh->format : nullptr, variant, callerFlags,
                                                   lightSet, sharedBlock, slot);
  if (declaration != nullptr) {
    // Set after the material's apply, so the apply cannot overwrite the constant, and before the
    // draw that uses it. The flag is read from the material actually drawn.
    if (PassSetsTranslucentConstant(pass) && (MaterialSlotTwoFlags(drawn) & kMaterialTranslucentConstant) != 0) {
      device->GetManager()->GetStateManager()->SetPixelShaderConstants(kTranslucentConstantRegister,
                                                                       kTranslucentConstant, 1);
    }
    const bool twoSided = DrawsTwoSidedIn(pass) && (drawn->GetFlagsA() & kMaterialTwoSidedFlag) != 0;
    DrawGroups(declaration, twoSided);
  }
  if (pass == kNormalPass) {
    // The test must match the one that set the declaration aside. Whatever the swapped material
    // cached in the slot is replaced, so the next draw with the instance's own material finds its
    // own declaration.
    if (drawn != material->material) material->declarations[slot] = setAside;
    device->GetNormalPassHook().Done(*this);
  }
}

}  // namespace zyn
