/*
 * Works out scale, fade, state and matrices for single IMF records, and manages the collision
 * block a record owns. Scale and offset fold down the parent chain from the root, and the LOD fade
 * and the render model set-up rest on the same fold. The model resource is looked up by the
 * record's key at each use instead of being kept. Collision is built once, may then be moved, and
 * must be released before it can be built again; the record's block word and the unit runtime's
 * collision bit change together.
 */
#include "engine/world/imf/ImfRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/imf/ImfModelResources.h"
#include "engine/world/drawing/RenderModelObjects.h"

namespace zyn {
namespace {

constexpr uint32_t kModelKindBit30 = 1u << 30;
constexpr size_t kCollisionArrayAlignment = 16;

// The chain from the root to `record`; 0 records when it is deeper than kMaxImfChain.
int CollectChain(const UnitImfRecord* record, const UnitImfRecord* (&chain)[kMaxImfChain]) {
  int count = 0;
  for (const UnitImfRecord* at = record; at != nullptr; at = at->parent.Get()) {
    // Exactly 64 records fit and a 65th gives 0, which also ends a parent loop. A null record
    // gives 0 as well, so a caller that accepts null has to tell the two cases apart.
    if (count == kMaxImfChain) return 0;
    chain[count++] = at;
  }
  // The walk gathers the record first and its root last, but offsets have to be folded from the
  // root down.
  std::reverse(chain, chain + count);
  return count;
}

Matrix RecordMatrix(const float (&words)[16]) {
  Matrix matrix;
  std::memcpy(matrix.m, words, sizeof matrix.m);
  return matrix;
}

// A null result means the index names no level; ImfLodFade then leaves that chain member out of
// the product.
const ImfLodEntry* LodEntry(const ImfModelResourceEntry& entry, int8_t index) {
  return index >= 0 && index < ImfModelResourceEntry::kLodEntries ? &entry.lods[index] : nullptr;
}

// Index 37 is bit 5 of word 1. An index past the end of the array is ignored, so the array is
// never grown here.
void SetBit(Array<uint32_t>& bits, uint32_t index, bool on) {
  if (index / 32 >= bits.Count()) return;
  if (on)
    bits[index / 32] |= 1u << (index % 32);
  else
    bits[index / 32] &= ~(1u << (index % 32));
}

bool IsIdentity(const Matrix& matrix) { return matrix.IsIdentity(); }

// The caller uses only the sign: a scale of (-1, 1, 1) gives -1 and counts as mirrored, while (-1,
// -1, 1) gives 1 and does not. The translation row has no part in it.
float Determinant(const Matrix& m) {
  const Vector3 row0 = {m.m[0][0], m.m[0][1], m.m[0][2], 0.0f};
  const Vector3 row1 = {m.m[1][0], m.m[1][1], m.m[1][2], 0.0f};
  const Vector3 cross = Cross(row0, row1);
  return cross.x * m.m[2][0] + cross.y * m.m[2][1] + cross.z * m.m[2][2];
}

}  // namespace

void ComposeImfScale(float& scale, float& offset, const UnitImfRecord* record, float a, float b) {
  const UnitImfRecord* chain[kMaxImfChain];
  const int count = CollectChain(record, chain);
  // Only a non-null record with no chain is too deep. A null record falls through with s = 1 and o
  // = 0, which yields (a, b).
  if (count == 0 && record != nullptr) {
    scale = 0.0f;
    offset = 0.0f;
    return;
  }
  float s = 1.0f;
  float o = 0.0f;
  // Each step applies x * scale + offset to the result so far. A root of (2, 1) and a child of (3,
  // 4) give s = 6 and o = 7; with a = 0.5 and b = 1 the outputs are 3 and 4.5.
  for (int i = 0; i < count; ++i) {
    s *= chain[i]->scale;
    o = o * chain[i]->scale + chain[i]->offset;
  }
  scale = s * a;
  offset = a * o + b;
}

const ImfModelResourceEntry* ImfModelResource(const UnitImfRecord& record) {
  return GetImfRenderServices().FindModelResource(record.modelKey);
}

// Multiplies the fades of the whole chain, so one ancestor out of range or without a resource
// hides the record. A missing unit, record or origin gives 1, fully shown, while a chain that is
// too deep gives 0.
float ImfLodFade(const StreamUnit* unit, const UnitImfRecord* record, int8_t ownLod, int8_t farLod, float lodFactor) {
  if (unit == nullptr || record == nullptr) return 1.0f;
  const StoredVector* origin = GetUnitOrigin(*unit);
  if (origin == nullptr) return 1.0f;
  ImfRenderServices& services = GetImfRenderServices();
  const Vector3 view = services.ViewCameraPosition();
  // Record matrices are in the unit's space, so the camera is brought there by taking the origin
  // away.
  const Vector3 camera = {view.x - origin->x, view.y - origin->y, view.z - origin->z, 0.0f};
  const UnitImfRecord* chain[kMaxImfChain];
  const int count = CollectChain(record, chain);
  if (count == 0) return 0.0f;

  float result = 1.0f;
  float scale = 1.0f;
  float offset = 0.0f;
  for (int i = 0; i < count; ++i) {
    const UnitImfRecord& at = *chain[i];
    const ImfModelResourceEntry* entry = ImfModelResource(at);
    if (entry == nullptr) return 0.0f;
    // The fold runs before the level check below, so a member without levels still passes its
    // scale and offset on to its descendants.
    scale *= at.scale;
    offset = offset * at.scale + at.offset;
    const Vector3 centre = TransformPoint({entry->centre[0], entry->centre[1], entry->centre[2], 0.0f},
                                          RecordMatrix(at.matrix));
    const float distance = Vector3{camera.x - centre.x, camera.y - centre.y, camera.z - centre.z, 0.0f}.Length();
    const float d = services.ScaleLodDistance(distance, lodFactor, entry->lodMode);
    const float h = std::max(d * scale + offset, 0.0f);
    // The record uses the given indexes; each ancestor the indexes of its child.
    const bool own = i == count - 1;
    // An ancestor is judged by the levels its child names, because those say at which of the
    // ancestor's levels the child belongs.
    const int8_t fadeIn = own ? ownLod : chain[i + 1]->lodOwn;
    const int8_t fadeOutIndex = own ? farLod : chain[i + 1]->lodFar;
    const ImfLodEntry* in = LodEntry(*entry, fadeIn);
    const ImfLodEntry* out = LodEntry(*entry, fadeOutIndex == UnitImfRecord::kOwnLod ? fadeIn : fadeOutIndex);
    if (in == nullptr || out == nullptr) continue;
    // Leaving here when outside the range also keeps the divisions below sound: with equal start
    // and end distances neither fade branch can be reached.
    if (h < in->fadeInStart || h > out->fadeOutEnd) return 0.0f;
    // With a fade-in from 10 to 20, h = 15 gives 0.5. With a fade-out from 100 to 120, h = 115
    // gives -5 / 20 = -0.25; the minus sign tells fading out from fading in. Fading in wins where
    // the bands overlap.
    if (h < in->fadeInEnd)
      result *= (h - in->fadeInStart) / (in->fadeInEnd - in->fadeInStart);
    else if (h > out->fadeOutStart)
      result *= (h - out->fadeOutEnd) / (out->fadeOutEnd - out->fadeOutStart);
  }
  return result;
}

bool ImfRecordKindFlag(const UnitImfRecord& record, const PlacedModelInstance& model) {
  const UnitImfRecord* root = &record;
  for (int depth = 0; root->parent != nullptr && depth < kMaxImfChain; ++depth) root = root->parent.Get();
  return (root->flags & UnitImfRecord::kKindFlag) != 0 &&
         (static_cast<uint32_t>(model.GetKindWord()) & kModelKindBit30) != 0;
}

uint32_t ImfRecordResourceState(const UnitImfRecord& record) {
  if ((record.flags & UnitImfRecord::kInactive) != 0) return 0;
  const ImfModelResourceEntry* entry = ImfModelResource(record);
  return entry != nullptr && entry->model != nullptr ? entry->state : 0;
}

// A loaded model takes precedence and its first word is the kind; the resource's state answers
// only until then.
uint32_t ImfRecordModelState(const UnitImfRecord& record) {
  if ((record.flags & UnitImfRecord::kInactive) != 0) return 0;
  if (record.loadedModel != nullptr) return *record.loadedModel.Get();
  return ImfRecordResourceState(record);
}

void SetupImfRenderModel(const UnitImfRecord& record, PlacedModelInstance& model, const StreamUnit& unit, bool full) {
  float scale = 0.0f;
  float offset = 0.0f;
  // The chain starts at the parent because the record's own scale and offset go in as the last
  // step; starting at the record would count them twice.
  ComposeImfScale(scale, offset, record.parent.Get(), record.scale, record.offset);
  model.SetScaleOffset(scale, offset);
  const UnitImfRecord* chain[kMaxImfChain];
  const int count = CollectChain(&record, chain);
  ImfRenderServices& services = GetImfRenderServices();
  for (int i = 0; i < count; ++i) {
    const ImfCondition* conditions = chain[i]->conditions.Get();
    for (uint32_t c = 0; conditions != nullptr && c < chain[i]->word136; ++c) {
      const ImfCondition& swap = conditions[c];
      // Condition -1 applies without asking the service. Swaps are issued root first, so the
      // record's own come last.
      if (swap.condition == -1 || services.PassesCondition(unit, swap.condition))
        model.SwapMaterial(swap.materialKey, swap.replacement);
    }
  }
  if (full) model.SetShaderInputs(record.textures, record.parameterMatrix.Get(), record.parameterWords, record.passWord);
}

// Does nothing when a block exists, so a second call cannot leak the first. The early returns
// leave the runtime bit as it was.
void BuildImfCollision(UnitImfRecord& record, const StreamUnit& unit, UnitRuntime& runtime) {
  if (record.collisionItems != nullptr || (record.flags & UnitImfRecord::kNoCollision) != 0) return;
  const ImfModelResourceEntry* entry = ImfModelResource(record);
  const ImfCollisionItems* items = entry != nullptr ? entry->collision.Get() : nullptr;
  if (items == nullptr || items->count == 0) return;

  Matrix matrix = RecordMatrix(record.matrix);
  if (const StoredVector* origin = GetUnitOrigin(unit)) {
    matrix.m[3][0] += origin->x;
    matrix.m[3][1] += origin->y;
    matrix.m[3][2] += origin->z;
  }
  // One block holds count + 1 pointers, padding to 16 bytes, then the instances. With 8-byte
  // pointers, two items need 24 bytes of pointers and the instances start at byte 32.
  const uint32_t count = items->count;
  const size_t arrayBytes =
      ((count + 1) * sizeof(ImfCollisionInstance*) + kCollisionArrayAlignment - 1) / kCollisionArrayAlignment *
      kCollisionArrayAlignment;
  // The record keeps the block in a 32-bit word: it comes from the low game heap, whatever
  // global new is in this build.
  void* block = GameHeap().AllocAligned(alignof(ImfCollisionInstance), arrayBytes + count * sizeof(ImfCollisionInstance),
                                        kMemMisc);
  auto** pointers = static_cast<ImfCollisionInstance**>(block);
  auto* instances = reinterpret_cast<ImfCollisionInstance*>(static_cast<unsigned char*>(block) + arrayBytes);
  ImfRenderServices& services = GetImfRenderServices();
  const bool transformed = !IsIdentity(matrix);
  const bool mirrored = transformed && Determinant(matrix) < 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    ImfCollisionInstance* instance = new (&instances[i]) ImfCollisionInstance;
    instance->mesh = items->items[i].mesh.Get();
    instance->matrix = matrix;
    if (transformed) instance->flags |= ImfCollisionInstance::kTransformed;
    if (mirrored) instance->flags |= ImfCollisionInstance::kMirrored;
    int32_t material = items->items[i].materialId;
    // The record's own material wins, then the unit's when the flag asks for it, then the item's;
    // -1 means not set in the first two.
    if (record.collisionMaterial != -1) {
      material = record.collisionMaterial;
    } else if ((record.flags & UnitImfRecord::kUnitCollisionMaterial) != 0) {
      const int32_t unitMaterial = services.UnitCollisionMaterial(unit, record.collisionSubIndex);
      if (unitMaterial != -1) material = unitMaterial;
    }
    instance->material = material;
    services.AddCollision(*instance);
    pointers[i] = instance;
  }
  // The null ends the list: release and move walk up to it, as no count is stored.
  pointers[count] = nullptr;
  record.collisionItems = block;
  SetBit(runtime.imfHasCollision, record.bitIndex, true);
}

// Also valid without a block, when it just clears the word and the bit.
void ReleaseImfCollision(UnitImfRecord& record, UnitRuntime& runtime) {
  void* block = const_cast<void*>(record.collisionItems.Get());
  if (block != nullptr) {
    auto** pointers = static_cast<ImfCollisionInstance**>(block);
    for (ImfCollisionInstance** at = pointers; *at != nullptr; ++at) {
      // Each instance leaves the physics world before it is destroyed. It was built in place
      // inside the block, so its destructor is called by hand and the memory goes in one Free
      // afterwards.
      GetImfRenderServices().RemoveCollision(**at);
      (*at)->~ImfCollisionInstance();
    }
    GameHeap().Free(block);
  }
  record.collisionItems = nullptr;
  SetBit(runtime.imfHasCollision, record.bitIndex, false);
}

void MoveImfCollision(UnitImfRecord& record, const Vector3& offset) {
  auto** pointers = static_cast<ImfCollisionInstance**>(const_cast<void*>(record.collisionItems.Get()));
  if (pointers == nullptr) return;
  ImfRenderServices& services = GetImfRenderServices();
  for (ImfCollisionInstance** at = pointers; *at != nullptr; ++at) {
    ImfCollisionInstance& instance = **at;
    // Taken out under the old matrix and added again under the new one, so the physics world never
    // holds an instance whose matrix changes.
    services.RemoveCollision(instance);
    instance.matrix.m[3][0] += offset.x;
    instance.matrix.m[3][1] += offset.y;
    instance.matrix.m[3][2] += offset.z;
    // A move can make the matrix identity or stop it being so. The mirrored flag needs no update,
    // since a translation leaves the determinant alone.
    if (IsIdentity(instance.matrix))
      instance.flags &= ~ImfCollisionInstance::kTransformed;
    else
      instance.flags |= ImfCollisionInstance::kTransformed;
    services.AddCollision(instance);
  }
}

Matrix ImfRecordMatrix(const UnitImfRecord& record) {
  Matrix matrix;
  std::memcpy(matrix.m, record.override != nullptr ? record.override->matrix : record.matrix, sizeof matrix.m);
  return matrix;
}

Matrix ImfPlacedMatrix(const UnitImfRecord& record, const StreamUnit& unit) {
  Matrix placed = ImfRecordMatrix(record);
  if (const StoredVector* origin = GetUnitOrigin(unit)) {
    placed.m[3][0] += origin->x;
    placed.m[3][1] += origin->y;
    placed.m[3][2] += origin->z;
  }
  return placed;
}

}  // namespace zyn
