/*
 * Draw parameters are edited through setters that write to a block, and MakeWritable turns that
 * block into a copy in frame memory. Persistent parameters write their own block in place;
 * transient ones write to frame memory and may share a block with others after Derive. The dirty
 * bits tie this together: they tell MakeWritable which sub-blocks to copy and which to share, and
 * tell a transient write whether it already has a private copy. Taking a snapshot leaves the bits
 * set, and Derive clears them.
 */
#include "engine/render/params/DrawParams.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/render/device/CommonRenderDevice.h"

namespace zyn {

namespace {

// The empty parentheses value-initialise the block, so the members without an initialiser start as
// zero too.
DrawParamBlock* NewBlock(void* memory) { return memory != nullptr ? new (memory) DrawParamBlock() : nullptr; }

// A frame copy of a sub-block, or null when there is none to copy or no room.
template <class T>
T* CopyToFrame(CommonRenderDevice* device, const T* source, uint32_t bytes) {
  if (source == nullptr) return nullptr;
  void* copy = device->AllocFrame(bytes, DrawParams::kFrameTag);
  if (copy != nullptr) memcpy(copy, source, bytes);
  return static_cast<T*>(copy);
}

constexpr uint32_t kVectorsBytes = DrawParamBlock::kVectorCount * sizeof(Vector4);
constexpr uint32_t kTexturesBytes = DrawParamBlock::kTextureSlots * sizeof(RenderTexture*);

}  // namespace

// A transient block is new and unshared, so all its bits start dirty and the first write goes
// straight in without a copy. Frame index -1 matches no frame, which makes the first MakeWritable
// of persistent parameters build a snapshot. frameCopy reads block, so block must stay declared
// before it.
DrawParams::DrawParams(bool transient, CommonRenderDevice* device)
    : block(NewBlock(transient ? device->AllocFrame(sizeof(DrawParamBlock), kFrameTag)
                               : device->AllocPersistent(sizeof(DrawParamBlock)))),
      frameCopy(transient ? block : nullptr),
      frameIndex(transient ? static_cast<int32_t>(device->GetFrameIndex()) : -1),
      dirty(transient ? kDirtyAll : 0),
      vectorCount(transient ? kTransientVectorCount : 0),
      transient(transient),
      device(device) {}

void DrawParams::Release() {
  // Transient blocks belong to frame memory and are not freed one by one.
  if (transient || block == nullptr) return;
  device->FreePersistent(block->vectors);
  device->FreePersistent(block->textures);
  device->FreePersistent(block->worldMatrix);
  device->FreePersistent(block->secondMatrix);
  device->FreePersistent(block->extraVector);
  device->FreePersistent(block->secondExtraVector);
  device->FreePersistent(block);
  // A second Release, or a setter called later, then finds no block and does nothing.
  block = nullptr;
}

DrawParamBlock* DrawParams::MakeWritable() {
  if (block == nullptr) return nullptr;
  const auto current = static_cast<int32_t>(device->GetFrameIndex());
  if (current == frameIndex && dirty == 0 && !transient) return frameCopy;
  // The last snapshot can lend its sub-blocks only within the frame it was made in; otherwise the
  // clean ones come from the block itself.
  const DrawParamBlock* source = frameIndex == current && frameCopy != nullptr ? frameCopy : block;
  void* memory = device->AllocFrame(sizeof(DrawParamBlock), kFrameTag);
  if (memory == nullptr) return nullptr;
  auto* copy = new (memory) DrawParamBlock(*block);
  // Changed sub-blocks are copied; the others are shared with the source.
  const auto pick = [&](auto DrawParamBlock::*member, uint16_t bit, uint32_t bytes) {
    copy->*member = (dirty & bit) != 0 ? CopyToFrame(device, block->*member, bytes) : source->*member;
  };
  // Vectors get a whole sub-block, so a later write past vectorCount stays inside it; only
  // those in use are copied.
  if ((dirty & kDirtyVectors) != 0 && block->vectors != nullptr) {
    copy->vectors = static_cast<Vector4*>(device->AllocFrame(kVectorsBytes, kFrameTag));
    if (copy->vectors != nullptr) {
      memset(copy->vectors, 0, kVectorsBytes);
      // After SetVector(7) on new persistent parameters vectorCount is 8, so 8 vectors are copied
      // and the other 16 stay zero.
      memcpy(copy->vectors, block->vectors, vectorCount * sizeof(Vector4));
    }
  } else if ((dirty & kDirtyVectors) == 0) {
    copy->vectors = source->vectors;
  }
  pick(&DrawParamBlock::textures, kDirtyTextures, kTexturesBytes);
  pick(&DrawParamBlock::worldMatrix, kDirtyWorldMatrix, sizeof(Matrix));
  pick(&DrawParamBlock::secondMatrix, kDirtySecondMatrix, sizeof(Matrix));
  pick(&DrawParamBlock::extraVector, kDirtyExtraVector, sizeof(Vector4));
  pick(&DrawParamBlock::secondExtraVector, kDirtySecondExtraVector, sizeof(Vector4));
  frameCopy = copy;
  // Transient parameters move onto the new copy, so later writes land there and block and
  // frameCopy stay the same.
  if (transient) block = copy;
  frameIndex = current;
  return copy;
}

void DrawParams::Derive(DrawParams* other) {
  // The snapshot must be taken before the other's dirty bits are cleared, because MakeWritable
  // reads them to decide what to copy. Once they are clear, a transient other also makes a new
  // copy before its next write. A null snapshot leaves these parameters without a block.
  DrawParamBlock* snapshot = other->transient ? other->frameCopy : other->MakeWritable();
  other->dirty = 0;
  block = snapshot;
  frameCopy = snapshot;
  frameIndex = -1;
  passMask = other->passMask;
  dirty = 0;
  vectorCount = other->vectorCount;
  transient = true;
  device = other->device;
}

DrawParamBlock* DrawParams::BlockForWrite() {
  if (block == nullptr) return nullptr;
  // A clean transient block may be shared through Derive, so the first write moves to a new copy.
  // The dirty bit set by that write lets the following ones skip this step.
  if (transient && dirty == 0) MakeWritable();
  return block;
}

void* DrawParams::SubBlockForWrite(void** slot, uint16_t dirtyBit, uint32_t bytes) {
  if (transient) {
    // A clear bit means the sub-block may still be shared with a snapshot. It is replaced by a
    // copy of its whole contents, so changing one vector or texture keeps the rest.
    if (*slot == nullptr || (dirty & dirtyBit) == 0) {
      void* fresh = device->AllocFrame(bytes, kFrameTag);
      if (fresh == nullptr) return nullptr;
      if (*slot != nullptr)
        memcpy(fresh, *slot, bytes);
      else
        memset(fresh, 0, bytes);
      *slot = fresh;
    }
  } else if (*slot == nullptr) {
    *slot = device->AllocPersistent(bytes);
    memset(*slot, 0, bytes);
  }
  // A failed frame allocation returns before this, so a shared sub-block is not marked as private.
  dirty |= dirtyBit;
  return *slot;
}

void DrawParams::SetFlags(uint32_t flags) {
  if (block == nullptr || block->flags == flags) return;
  // BlockForWrite returns null only when there is no block, which was ruled out above. The dirty
  // bit must be set after this call: set earlier, it would stop a clean transient block from being
  // copied. The other setters keep the same order.
  BlockForWrite()->flags = flags;
  dirty |= kDirtyBlock;
}

void DrawParams::SetMaterial(Material* material) {
  if (block == nullptr || block->material == material) return;
  BlockForWrite()->material = material;
  dirty |= kDirtyBlock;
}

void DrawParams::SetDepthRange(float minimum, float maximum) {
  if (block == nullptr || (block->firstFloat == minimum && block->secondFloat == maximum)) return;
  DrawParamBlock* target = BlockForWrite();
  target->firstFloat = minimum;
  target->secondFloat = maximum;
  dirty |= kDirtyBlock;
}

void DrawParams::SetStreamWord(uint32_t word) {
  if (block == nullptr || block->wordA == word) return;
  BlockForWrite()->wordA = word;
  dirty |= kDirtyBlock;
}

void DrawParams::SetVertexDecl(const VertexDecl* decl) {
  if (block == nullptr || block->vertexDecl == decl) return;
  BlockForWrite()->vertexDecl = decl;
  dirty |= kDirtyBlock;
}

void DrawParams::SetVertexBuffer(const void* platformBuffer) {
  if (block == nullptr || block->vertexBuffer == platformBuffer) return;
  BlockForWrite()->vertexBuffer = platformBuffer;
  dirty |= kDirtyBlock;
}

void DrawParams::SetIndexBuffer(const void* platformBuffer) {
  if (block == nullptr || block->indexBuffer == platformBuffer) return;
  BlockForWrite()->indexBuffer = platformBuffer;
  dirty |= kDirtyBlock;
}

void DrawParams::SetVector(uint32_t index, const Vector4& vector) {
  if (index >= DrawParamBlock::kVectorCount) return;
  DrawParamBlock* target = BlockForWrite();
  if (target == nullptr) return;
  auto* vectors = static_cast<Vector4*>(
      SubBlockForWrite(reinterpret_cast<void**>(&target->vectors), kDirtyVectors, kVectorsBytes));
  if (vectors == nullptr) return;
  vectors[index] = vector;
  // The count never shrinks here: index 7 raises it to 8, and index 2 afterwards leaves it at 8.
  vectorCount = static_cast<uint8_t>(std::max<uint32_t>(vectorCount, index + 1));
}

Vector4* DrawParams::GetVectors() {
  DrawParamBlock* target = BlockForWrite();
  if (target == nullptr) return nullptr;
  auto* vectors = static_cast<Vector4*>(
      SubBlockForWrite(reinterpret_cast<void**>(&target->vectors), kDirtyVectors, kVectorsBytes));
  // The caller may write any vector through the pointer, so all must count as used or the next
  // snapshot would leave the later ones zero.
  if (vectors != nullptr) vectorCount = DrawParamBlock::kVectorCount;
  return vectors;
}

void DrawParams::SetTexture(uint32_t slot, RenderTexture* texture) {
  if (slot >= DrawParamBlock::kTextureSlots || block == nullptr) return;
  // Without a texture sub-block each slot reads as null, so setting null there allocates nothing
  // and leaves the mask alone.
  const RenderTexture* held = block->textures != nullptr ? block->textures[slot] : nullptr;
  if (held == texture) return;
  DrawParamBlock* target = BlockForWrite();
  auto* textures = static_cast<RenderTexture**>(
      SubBlockForWrite(reinterpret_cast<void**>(&target->textures), kDirtyTextures, kTexturesBytes));
  if (textures == nullptr) return;
  textures[slot] = texture;
  // Slot 2 sets bit 3, value 8. The bit stays set if the slot is later given null. The mask lives
  // in the block, so kDirtyBlock is needed besides the texture bit.
  target->textureMask |= static_cast<uint16_t>(1u << (slot + 1));
  dirty |= kDirtyBlock;
}

// Matrices and the extra vector are not compared with the old value, so setting an equal one still
// marks the part dirty.
void DrawParams::SetMatrix(const Matrix& matrix) {
  DrawParamBlock* target = BlockForWrite();
  if (target == nullptr) return;
  if (auto* m = static_cast<Matrix*>(
          SubBlockForWrite(reinterpret_cast<void**>(&target->worldMatrix), kDirtyWorldMatrix, sizeof(Matrix))))
    *m = matrix;
}

void DrawParams::SetSecondMatrix(const Matrix& matrix) {
  DrawParamBlock* target = BlockForWrite();
  if (target == nullptr) return;
  if (auto* m = static_cast<Matrix*>(
          SubBlockForWrite(reinterpret_cast<void**>(&target->secondMatrix), kDirtySecondMatrix, sizeof(Matrix))))
    *m = matrix;
}

void DrawParams::SetExtraVector(const Vector4& vector) {
  DrawParamBlock* target = BlockForWrite();
  if (target == nullptr) return;
  if (auto* v = static_cast<Vector4*>(
          SubBlockForWrite(reinterpret_cast<void**>(&target->extraVector), kDirtyExtraVector, sizeof(Vector4))))
    *v = vector;
}

void DrawParams::SetStencilState(const StencilState& state) {
  if (block == nullptr || block->stencil == state) return;
  BlockForWrite()->stencil = state;
  dirty |= kDirtyBlock;
}

void DrawParams::SetDrawValue(float value) {
  if (block == nullptr || block->largestFloat == value) return;
  BlockForWrite()->largestFloat = value;
  dirty |= kDirtyBlock;
}

DrawParams* CommonRenderDevice::CreateDrawParams(bool transient) {
  if (!transient) return new DrawParams(false, this);
  void* memory = AllocFrame(sizeof(DrawParams), DrawParams::kFrameTag);
  // Here the handle itself lies in frame memory, so it must not be deleted or kept beyond that
  // memory's life. Null means the handle did not fit; if only its block did not fit, the caller
  // gets a handle with a null block.
  return memory != nullptr ? new (memory) DrawParams(true, this) : nullptr;
}

}  // namespace zyn
