/*
 * Turns an interned light set into shader registers, textures and a bit mask of occupied slots.
 * Apply returns at once for null or the set it sent last; otherwise AssignSlots picks a slot for
 * each light, UploadSlot sends those that got one, and the mask goes last. The remembered set and
 * directional record are compared by address alone, so Forget must run before either address can
 * be reused for new contents.
 */
#include "engine/render/dx9/lights/PCLightSetBinder.h"

#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightSets.h"
#include "engine/render/dx9/materials/PCMaterialStates.h"

namespace zyn {

namespace {

constexpr uint32_t kProjectedSlots = 2;
constexpr uint32_t kShadowedSlotsEnd = 3;
constexpr uint32_t kPlainSlotsEnd = 6;
// Pixel registers and samplers of the slots.
constexpr uint32_t kLightConstantsBase = 140;
// The ranges lie end to end: seven slots of 6 fill registers 140 to 181, three light matrices of 4
// fill 182 to 193, and two projector matrices of 3 fill 194 to 199. Raising a count means moving
// the bases after it.
constexpr uint32_t kLightConstantsPerSlot = 6;
constexpr uint32_t kLightSpaceBase = 182;
constexpr uint32_t kLightMatrixRegisters = 4;
constexpr uint32_t kProjectorSamplerBase = 12;
constexpr uint32_t kProjectorMatrixBase = 194;
constexpr uint32_t kProjectorMatrixRegisters = 3;
constexpr uint32_t kDirectionalSampler = 11;
constexpr uint32_t kDirectionalShadowConstants = 200;
constexpr uint32_t kDirectionalShadowConstantCount = 2;
constexpr uint32_t kDirectionalShadowMatrix = 209;
constexpr uint32_t kDirectionalShadowMatrixVertex = 81;
constexpr uint32_t kLightTextureFilter = 256;

bool Projects(const LightFrameRecord& record) { return record.projector != nullptr && record.kind != LightKind::Point; }
bool Shadowed(const LightFrameRecord& record) { return record.usedByLightSet && record.hasCasters; }

/// The next free slot in [first, end), or -1.
int32_t TakeSlot(bool* used, uint32_t first, uint32_t end) {
  for (uint32_t slot = first; slot < end; ++slot) {
    if (!used[slot]) {
      used[slot] = true;
      return static_cast<int32_t>(slot);
    }
  }
  return -1;
}

const float* Floats(const Matrix& matrix) { return &matrix.m[0][0]; }

void UploadSlot(const LightFrameRecord& record, uint32_t slot, PCMaterialStates& stages) {
  if (record.parameters != nullptr) {
    stages.SetPixelConstants(kLightConstantsBase + kLightConstantsPerSlot * slot, &record.parameters->x,
                             kLightConstantsPerSlot);
  }
  if (slot == kDirectionalLightSlot) {
    stages.BindTexture(kDirectionalSampler, record.projector, kLightTextureFilter, 0.0f);
    stages.SetPixelConstants(kDirectionalShadowConstants, &record.shadowConstants[0].x, kDirectionalShadowConstantCount);
    stages.SetPixelConstants(kDirectionalShadowMatrix, Floats(record.lightSpace), kLightMatrixRegisters);
    stages.SetVertexConstants(kDirectionalShadowMatrixVertex, Floats(record.lightSpace), kLightMatrixRegisters);
    return;
  }
  if (slot < kShadowedSlotsEnd) {
    stages.SetPixelConstants(kLightSpaceBase + kLightMatrixRegisters * slot, Floats(record.lightSpace), kLightMatrixRegisters);
  }
  if (slot < kProjectedSlots) {
    stages.BindTexture(kProjectorSamplerBase + slot, record.projector, kLightTextureFilter, 0.0f);
    stages.SetPixelConstants(kProjectorMatrixBase + kProjectorMatrixRegisters * slot, Floats(record.projectorMatrix),
                             kProjectorMatrixRegisters);
  }
}

}  // namespace

void PCLightSetBinder::AssignSlots(const LightSet& set, int32_t* slots) {
  bool used[kLightSlots] = {};
  LightFrameRecord* const* records = set.Records();
  bool directionalTaken = false;
  // The directional light first, then the projected ones, so the others fill around them.
  for (uint32_t i = 0; i < set.count; ++i) {
    slots[i] = -1;
    // Just the first directional light gets slot 6; a further one stays at -1 here and competes
    // for slots 0 to 5.
    if (records[i]->kind == LightKind::Directional && !directionalTaken) {
      slots[i] = kDirectionalLightSlot;
      directionalTaken = used[kDirectionalLightSlot] = true;
    }
  }
  // In these sets projectors and shadows don't affect placement: lights take slots 0 to 5 in list
  // order, and once those are full the rest keep -1.
  if ((set.flags & kLightSetKeepOrder) != 0) {
    for (uint32_t i = 0; i < set.count; ++i) {
      if (slots[i] < 0) slots[i] = TakeSlot(used, 0, kPlainSlotsEnd);
    }
    return;
  }
  for (uint32_t i = 0; i < set.count; ++i) {
    if (slots[i] < 0 && Projects(*records[i])) slots[i] = TakeSlot(used, 0, kProjectedSlots);
  }
  for (uint32_t i = 0; i < set.count; ++i) {
    if (slots[i] >= 0) continue;
    // Shadowed lights may fill a projector slot left free, while plain ones start at 3. One
    // projected, three shadowed and one plain light get 0, then 1, 2 and -1, then 3.
    slots[i] = Shadowed(*records[i]) ? TakeSlot(used, 0, kShadowedSlotsEnd)
                                     : TakeSlot(used, kShadowedSlotsEnd, kPlainSlotsEnd);
  }
}

void PCLightSetBinder::Apply(const LightSet* set, PCMaterialStates& stages, PCStateManager& states) {
  if (set == nullptr || set == current_) return;
  current_ = set;
  int32_t slots[kMaxLightSetLights];
  AssignSlots(*set, slots);
  uint32_t mask = 0;
  for (uint32_t i = 0; i < set->count; ++i) {
    if (slots[i] < 0) continue;
    const uint32_t slot = static_cast<uint32_t>(slots[i]);
    mask |= 1u << slot;
    const LightFrameRecord& record = *set->Records()[i];
    if (slot == kDirectionalLightSlot) {
      // The bit is already in the mask, so skipping the upload still leaves the slot on with the
      // constants sent earlier; the refresh flag forces them out again.
      if (&record == directional_ && (set->flags & kLightSetRefreshDirectional) == 0) continue;
      directional_ = &record;
    }
    UploadSlot(record, slot, stages);
  }
  // An empty set gets here too and sends 0, turning every slot off. Slots 0, 3 and 6 give 1 + 8 +
  // 64 = 73.
  states.SetPixelShaderBoolConstants(mask);
}

}  // namespace zyn
