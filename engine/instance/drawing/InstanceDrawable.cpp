/*
 * Binds an instance to its render models and queues it for the scene whenever something about it
 * changes. Create adds a drawable to the table and InitFromInstance fills it, ending with all
 * three kinds of change pending. From then on the Mark methods set a pending bit and link the
 * drawable into one shared list, whose oldest entry PendingDrawablesTail returns and ClearPending
 * removes. The material, parameter and skeleton methods work on whichever model GetRenderModel
 * picks at that moment, while the pass bit methods go over all of the instance's own models.
 */
#include "engine/instance/drawing/InstanceDrawable.h"

#include <cstring>

#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

// The drawables with pending scene work: new ones at the head, the scene takes the tail.
struct DrawableUpdateList {
  InstanceDrawable* head = nullptr;
  // Null exactly when head is null; Link and Unlink keep the two in step.
  InstanceDrawable* tail = nullptr;
};
DrawableUpdateList g_updateList;

// The object data's flag byte 7, bit 0 (in its copy of the first flag word): its models keep
// bone visibility masks.
constexpr uint32_t kObjectDataSegmentMasks = 0x01000000;
// The default material parameter block.
constexpr Vector4 kDefaultBlock = {1.0f, 1.0f, 1.0f, 1.0f};
// All four lanes of a parameter vector.
constexpr uint32_t kAllLanes = 15;
// Where a fade reference record keeps its point.
constexpr uint32_t kFadeReferencePoint = 48;

// Treats x and the three floats after it as an array, so the lane must be 0 to 3.
float Lane(const Vector4& v, int lane) { return (&v.x)[lane]; }
float& Lane(Vector4& v, int lane) { return (&v.x)[lane]; }

}  // namespace

ComponentTable<InstanceDrawable>& DrawableTable() {
  static ComponentTable<InstanceDrawable> table;
  return table;
}

InstanceDrawable* PendingDrawablesTail() { return g_updateList.tail; }

uint32_t InstanceDrawable::countedDraws_ = 0;

uint32_t GetCountedDrawCount() { return InstanceDrawable::CountedDraws(); }

// Must run before the first draw of a frame: it wipes the drawn bits of each drawable in the table
// together with the shared draw counter, so marks and count start from zero together.
void BeginDrawableFrame() {
  ComponentTable<InstanceDrawable>& table = DrawableTable();
  for (uint16_t slot = table.FirstUsedSlot(); slot != kNoLink; slot = table.NextUsedSlot(slot)) {
    InstanceDrawable* drawable = table.ComponentAt(slot);
    drawable->flags &= static_cast<uint8_t>(~(InstanceDrawable::kDrawnCounted | InstanceDrawable::kDrawn));
  }
  InstanceDrawable::ResetCountedDraws();
}

InstanceDrawable::InstanceDrawable() {
  for (Vector4& block : materialBlocks) block = kDefaultBlock;
  EnsureOverlays();
}

InstanceDrawable::~InstanceDrawable() {
  for (uint32_t i = 0; i < modelCount; ++i) {
    // Entries can be null where a model could not be created.
    if (models[i] != nullptr) models[i]->Release();
  }
  modelCount = 0;
  for (uint32_t i = 0; i < extraModelCount; ++i) {
    // A nonzero word marks a model that AddExtraModel took over; the others belong to someone else
    // and are left alone.
    if (extraModels[i].word != 0 && extraModels[i].model != nullptr) extraModels[i].model->Release();
  }
  extraModelCount = 0;
  if (drawParams != nullptr) drawParams->Release();
  // kLinked is kept here because Unlink tests it. The list holds plain pointers, so a drawable
  // that died while still linked would leave a dangling one behind.
  pendingBits &= static_cast<uint8_t>(~(kPendingTransform | kPendingAnimation | kPendingVisibility));
  Unlink();
  if (overlaySentinel_ != nullptr) {
    // The overlay list is a ring closed by the sentinel, so the walk stops there and not at null.
    // The following node is read before the current one is deleted.
    for (OverlayNode* node = overlaySentinel_->next; node != overlaySentinel_;) {
      OverlayNode* following = node->next;
      delete node;
      node = following;
    }
    delete overlaySentinel_;
  }
}

// Answers null when the table gives no component, and the instance then has no drawable. Of later
// looks it up by the same slot index and unique id.
InstanceDrawable* InstanceDrawable::Create(Instance& owner) {
  InstanceDrawable* drawable = DrawableTable().Add(owner.handle.slotIndex, owner.handle.uniqueId);
  if (drawable != nullptr) drawable->InitFromInstance(owner);
  return drawable;
}

InstanceDrawable* InstanceDrawable::Of(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return DrawableTable().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void InstanceDrawable::InitFromInstance(Instance& instance) {
  owner = &instance;
  const ObjectSectionData* data =
      instance.objectData != nullptr ? GetLoadedObjectData(instance.objectData->objectId) : nullptr;
  modelCount = data != nullptr && data->models != nullptr ? data->modelCount : 0;
  // At least one entry is allocated, so the array exists even for an object without models or
  // without loaded data.
  models = std::make_unique<RenderModelInstance*[]>(modelCount > 0 ? modelCount : 1);
  flags = kFromInstance;
  DrawableRenderDevice& device = DrawableRenderDeviceSlot().Get();
  for (uint32_t i = 0; i < modelCount; ++i) {
    const ObjectModel* model = data->models[i].Get();
    // A failed or missing model leaves a null entry instead of closing the gap, because the mesh
    // component's model index counts positions in the object data.
    models[i] = model != nullptr ? device.CreateRenderModelInstance(*model) : nullptr;
  }
  const IntroComponent* intro = GetIntroComponent(&instance);
  const StreamComponent* stream = GetStreamComponent(&instance);
  TakePlacement(intro != nullptr ? intro->placementRecord : nullptr,
                stream != nullptr ? stream->currentUnitId : StreamComponent::kNoUnit);
  drawParams = device.CreateMatrixState();
  const ObjectModel* firstModel = modelCount > 0 ? data->models[0].Get() : nullptr;
  // True without a model or a mask, or when bit 0 of the first mask word is set: a first word of
  // 0x7 gives true, 0x6 gives false.
  singleMatrix = firstModel == nullptr || firstModel->segmentMask == nullptr || (firstModel->segmentMask.Get()[0] & 1u) != 0;
  if (data != nullptr && (data->flags1 & kObjectDataSegmentMasks) != 0) BuildSegmentMasks();
  // Three bits and a count of three make the scene's first visit treat everything as changed.
  pendingBits |= kPendingTransform | kPendingAnimation | kPendingVisibility;
  pendingCount = 3;
  Link();
  // These two need the model array filled: the first edits the models' pass words, the second asks
  // the current model for its matrix count.
  UpdateMaterialPassBits();
  UpdateLargeSkeletonFlag();
}

// The override model wins; otherwise the mesh component's index chooses. A missing mesh component,
// a negative index or one past the end gives null, and so does an empty entry, so callers have to
// test the result.
RenderModelInstance* InstanceDrawable::GetRenderModel() const {
  if (overrideModel != nullptr) return overrideModel;
  const MeshComponent* mesh = MeshComponent::Of(owner);
  if (mesh == nullptr || mesh->currentModel < 0 || static_cast<uint32_t>(mesh->currentModel) >= modelCount) {
    return nullptr;
  }
  return models[mesh->currentModel];
}

// A drawable already in the list keeps its place. Linking A and then B into an empty list gives
// head B and tail A, so A, the older one, is taken first.
void InstanceDrawable::Link() {
  if ((pendingBits & kLinked) != 0) return;
  pendingBits |= kLinked;
  prev = nullptr;
  next = g_updateList.head;
  if (g_updateList.head != nullptr) g_updateList.head->prev = this;
  g_updateList.head = this;
  if (g_updateList.tail == nullptr) g_updateList.tail = this;
}

void InstanceDrawable::Unlink() {
  if ((pendingBits & kLinked) == 0) return;
  pendingBits &= static_cast<uint8_t>(~kLinked);
  // Without a neighbour on one side the drawable was that end of the list, so head or tail moves
  // instead.
  if (prev != nullptr) prev->next = next; else g_updateList.head = next;
  if (next != nullptr) next->prev = prev; else g_updateList.tail = prev;
  next = prev = nullptr;
}

// Marking the same change twice before it is cleared counts once, since the count moves only when
// the bit was clear. The drawable is linked either way.
void InstanceDrawable::AddPending(uint8_t bit, int32_t countChange) {
  if ((pendingBits & bit) == 0) {
    pendingBits |= bit;
    pendingCount += countChange;
  }
  Link();
}

void InstanceDrawable::MarkTransformDirty() { AddPending(kPendingTransform, -1); }
void InstanceDrawable::MarkAnimationDirty() { AddPending(kPendingAnimation, 1); }
void InstanceDrawable::MarkVisibilityDirty() { AddPending(kPendingVisibility, 1); }

void InstanceDrawable::ClearPending() {
  // The linked bit must survive this line, or Unlink would return early and leave the drawable in
  // the list.
  pendingBits &= static_cast<uint8_t>(~(kPendingTransform | kPendingAnimation | kPendingVisibility));
  pendingCount = 0;
  Unlink();
}

// Only a real change of state marks the visibility dirty, so repeated calls cause no scene work.
// Show works the same way.
void InstanceDrawable::Hide() {
  if ((flags & kHidden) != 0) return;
  MarkVisibilityDirty();
  flags |= kHidden;
}

void InstanceDrawable::Show() {
  if ((flags & kHidden) == 0) return;
  MarkVisibilityDirty();
  flags &= static_cast<uint8_t>(~kHidden);
}

// While the effect bit is set further calls return before Show, so they do not undo a Hide made in
// between.
void InstanceDrawable::ShowAndMarkEffect() {
  if ((showRequests & kShownAsEffect) != 0) return;
  Show();
  showRequests |= kShownAsEffect;
}

// Acts only on a drawable that carries the cinematic request, and uses that request up.
void InstanceDrawable::ShowAndUnmark() {
  if ((showRequests & kShownForCinematic) == 0) return;
  Show();
  showRequests &= static_cast<uint8_t>(~kShownForCinematic);
}

// The values are stored even when there is no current model to receive them. `blocks` must hold
// four vectors.
void InstanceDrawable::SetMaterialParams(bool explicitValue, uint32_t low, uint32_t high, const Vector4 blocks[4]) {
  explicitParams = explicitValue ? 1 : 0;
  explicitLow = low;
  explicitHigh = high;
  for (int i = 0; i < 4; ++i) materialBlocks[i] = blocks[i];
  ApplyMaterialParams();
}

void InstanceDrawable::ApplyMaterialParams() {
  RenderModelInstance* model = GetRenderModel();
  if (model == nullptr) return;
  // Without explicit values the model gets the default block of ones, while the stored blocks stay
  // as they are.
  for (uint32_t i = 0; i < 4; ++i) model->SetParamVector(i, explicitParams != 0 ? materialBlocks[i] : kDefaultBlock);
}

// Fits the array to the current model's matrix count. A changed count discards the old vectors and
// starts from zeros, and a count of 0 frees the array, so pointers into it must not be kept across
// this call.
uint32_t InstanceDrawable::ResizeParamVectors() {
  const RenderModelInstance* model = GetRenderModel();
  const uint32_t count = model != nullptr ? model->MatrixCount() : 0;
  if (count != paramVectorCount) {
    paramVectors = count > 0 ? std::make_unique<Vector4[]>(count) : nullptr;
    for (uint32_t i = 0; i < count; ++i) paramVectors[i] = {};
    paramVectorCount = static_cast<uint16_t>(count);
  }
  return paramVectorCount;
}

void InstanceDrawable::SetParamVectors(const Vector4* vectors, uint32_t laneMask, uint32_t limit) {
  uint32_t count = ResizeParamVectors();
  // A limit of 0 means no limit. With 40 matrices a limit of 10 writes 10 vectors, while 0 or 60
  // writes 40.
  if (limit > 0 && limit < count) count = limit;
  SetParamVectorRange(vectors, laneMask, 0, count);
}

// Does not size the array, so it does nothing until ResizeParamVectors has made one. vectors[0]
// lands at `first`, and entries past the end are dropped. Lane mask 5 copies x and z and keeps y
// and w.
void InstanceDrawable::SetParamVectorRange(const Vector4* vectors, uint32_t laneMask, uint32_t first, uint32_t count) {
  if (paramVectors == nullptr) return;
  for (uint32_t i = 0; i < count && first + i < paramVectorCount; ++i) {
    Vector4& target = paramVectors[first + i];
    for (int lane = 0; lane < 4; ++lane) {
      if ((laneMask & (1u << lane)) != 0) Lane(target, lane) = Lane(vectors[i], lane);
    }
  }
}

void InstanceDrawable::FillParamVectors(const Vector4& vector, uint32_t laneMask, uint32_t first, uint32_t count,
                                        float weight) {
  if (paramVectors == nullptr) return;
  for (uint32_t i = first; i < first + count && i < paramVectorCount; ++i) {
    Vector4& target = paramVectors[i];
    // Full replacement skips the blend, which would carry a NaN in the old value over even at
    // weight 1.
    if (laneMask == kAllLanes && weight == 1.0f) {
      target = vector;
      continue;
    }
    for (int lane = 0; lane < 4; ++lane) {
      // Weight 0 keeps the old lane and 1 takes the new one: an old 2 and a new 6 at weight 0.25
      // give 1.5 + 1.5 = 3.
      if ((laneMask & (1u << lane)) != 0) Lane(target, lane) = Lane(target, lane) * (1.0f - weight) + Lane(vector, lane) * weight;
    }
  }
}

// Bit n of the joined 64-bit mask hides group n + 1: low 0x5 hides groups 1 and 3, high 0x1 hides
// group 33. The old groups are shown before the new ones are hidden, so a group in both masks ends
// up hidden.
void InstanceDrawable::SetGroupMasks(RenderModelInstance& model, uint32_t low, uint32_t high) {
  if (low == groupLow && high == groupHigh) return;
  const uint64_t before = (static_cast<uint64_t>(groupHigh) << 32) | groupLow;
  const uint64_t after = (static_cast<uint64_t>(high) << 32) | low;
  for (uint32_t bit = 0; bit < 64; ++bit) {
    if ((before >> bit) & 1u) model.SetGroupHidden(bit + 1, false);
  }
  for (uint32_t bit = 0; bit < 64; ++bit) {
    if ((after >> bit) & 1u) model.SetGroupHidden(bit + 1, true);
  }
  groupLow = low;
  groupHigh = high;
}

// A skeleton counts as large from kLargeSkeletonMatrices matrices on, unless the object is
// camera-centred. A change of the flag links the drawable without setting a pending bit.
void InstanceDrawable::UpdateLargeSkeletonFlag() {
  const RenderModelInstance* model = GetRenderModel();
  const uint32_t objectFlags = owner != nullptr && owner->objectData != nullptr ? owner->objectData->flagWord : 0;
  const bool large = model != nullptr && model->MatrixCount() >= kLargeSkeletonMatrices &&
                     (objectFlags & kObjectCameraCentred) == 0;
  const bool was = (flags & kLargeSkeleton) != 0;
  if (large == was) return;
  if (large) {
    flags |= kLargeSkeleton;
  } else {
    flags &= static_cast<uint8_t>(~kLargeSkeleton);
  }
  Link();
}

void InstanceDrawable::UpdateMaterialPassBits() {
  // Material flag bits that ask for each of the render core's three passes.
  constexpr uint8_t kPassFlags[3] = {0x04, 0x08, 0x10 | 0x20};
  DrawableRenderDevice& device = DrawableRenderDeviceSlot().Get();
  for (uint32_t m = 0; m < modelCount; ++m) {
    RenderModelInstance* model = models[m];
    if (model == nullptr) continue;
    bool any[3] = {};
    for (uint32_t i = 0; i < model->MaterialCount(); ++i) {
      // Starts from the present word, so bits outside the three passes survive. Material flags of
      // 0x20 turn on only pass 2's bit and clear the other two.
      uint32_t word = model->MaterialPassWord(i);
      for (uint32_t pass = 0; pass < 3; ++pass) {
        const bool wanted = (model->MaterialFlags(i) & kPassFlags[pass]) != 0;
        word = wanted ? word | device.MaterialPassBit(pass) : word & ~device.MaterialPassBit(pass);
        any[pass] = any[pass] || wanted;
      }
      model->SetMaterialPassWord(i, word);
    }
    // The model's mask holds the union of its materials' wishes; a model without materials loses
    // all three bits.
    uint32_t mask = model->GetPassMask();
    for (uint32_t pass = 0; pass < 3; ++pass) {
      mask = any[pass] ? mask | device.MaterialPassBit(pass) : mask & ~device.MaterialPassBit(pass);
    }
    model->SetPassMask(mask);
  }
}

// A word changes only if it has all the required bits and none of the excluded ones. With required
// 0x10 and excluded 0x40, setting 0x20 turns 0x10 into 0x30 and leaves 0x50 alone. Zero for both
// conditions matches every word.
void InstanceDrawable::ChangePassBits(uint32_t bits, uint32_t required, uint32_t excluded, bool set) {
  const auto applies = [&](uint32_t word) { return (word & required) == required && (word & excluded) == 0; };
  const auto changed = [&](uint32_t word) { return set ? word | bits : word & ~bits; };
  for (uint32_t m = 0; m < modelCount; ++m) {
    RenderModelInstance* model = models[m];
    if (model == nullptr) continue;
    for (uint32_t i = 0; i < model->MaterialCount(); ++i) {
      if (applies(model->MaterialPassWord(i))) model->SetMaterialPassWord(i, changed(model->MaterialPassWord(i)));
    }
    // The model's mask is judged by its own bits, independently of what happened to its materials.
    if (applies(model->GetPassMask())) model->SetPassMask(changed(model->GetPassMask()));
  }
}

void InstanceDrawable::AddPassBits(uint32_t bits, uint32_t required, uint32_t excluded) {
  ChangePassBits(bits, required, excluded, true);
}

void InstanceDrawable::RemovePassBits(uint32_t bits, uint32_t required, uint32_t excluded) {
  ChangePassBits(bits, required, excluded, false);
}

// Answers null unless the object data carries the flag under which InitFromInstance builds the
// masks, so a mask that was never built is not handed out.
const uint32_t* InstanceDrawable::GetSegmentMask() const {
  const MeshComponent* mesh = MeshComponent::Of(owner);
  if (mesh == nullptr || owner->objectData == nullptr) return nullptr;
  const ObjectSectionData* data = GetLoadedObjectData(owner->objectData->objectId);
  if (data == nullptr || (data->flags1 & kObjectDataSegmentMasks) == 0) return nullptr;
  const ObjectModel* model = InstanceModelRecord(*owner, mesh->currentModel);
  return model != nullptr && model->segmentMask != nullptr ? model->segmentMask.Get() : nullptr;
}

// Writes into the masks of the loaded object data, not into a copy kept by the drawable. Bits are
// only added, never cleared.
void InstanceDrawable::BuildSegmentMasks() {
  const ObjectSectionData* data =
      owner != nullptr && owner->objectData != nullptr ? GetLoadedObjectData(owner->objectData->objectId) : nullptr;
  if (data == nullptr || data->models == nullptr) return;
  for (uint32_t m = 0; m < data->modelCount; ++m) {
    const ObjectModel* model = data->models[m].Get();
    if (model == nullptr || model->segmentMask == nullptr || model->bones == nullptr) continue;
    uint32_t* mask = model->segmentMask.Get();
    const SkeletonSegment* bones = model->bones.Get();
    for (uint32_t b = 0; b < model->boneCount; ++b) {
      const BoneGeometry* geometry = bones[b].geometry.Get();
      // Summed in 64 bits so that large 32-bit sizes cannot wrap round to zero and make a bone
      // look empty.
      uint64_t size = 0;
      if (geometry != nullptr) {
        for (uint32_t word : geometry->sizes) size += word;
      }
      // Bone 37 is bit 5 of word 1.
      if (size != 0) mask[b / 32] |= 1u << (b % 32);
    }
    for (uint32_t b = 0; b < model->boneCount; ++b) {
      const int32_t parent = bones[b].parent;
      // A negative parent means there is none; the upper check keeps a bad index from writing past
      // the mask.
      if ((mask[b / 32] & (1u << (b % 32))) == 0 || parent < 0 || static_cast<uint32_t>(parent) >= model->boneCount) continue;
      mask[parent / 32] |= 1u << (parent % 32);
    }
  }
}

// A null model, or one offered when the array is full, is not taken, so its ownership does not
// pass to the drawable.
void InstanceDrawable::AddExtraModel(RenderModelInstance* model, bool owned) {
  if (model == nullptr || extraModelCount == kMaxExtraModels) return;
  extraModels[extraModelCount++] = {owned ? 1u : 0u, model};
}

void InstanceDrawable::TakePlacement(const IntroRecord* record, uint16_t unitId) {
  if (record == nullptr) return;
  // Distance fading needs both the flag and a nonzero length. The outline setting further down
  // does not depend on either.
  if ((record->introFlags & kIntroDistanceFade) != 0 && record->fadeLength != 0.0f) {
    distanceFade = 1;
    if (record->useFadeReference != 0 && record->fadeReference != nullptr) {
      // Set first, because UpdateFadeOrigin returns at once without a reference.
      fadeReference = record->fadeReference.Get();
      UpdateFadeOrigin(unitId);
    }
    // The fade ends at the activation radius: radius 50 and length 10 start it at 40.
    fadeStart = record->activationRadius - record->fadeLength;
    fadeLength = record->fadeLength;
  }
  if (record->outline != 0) outlineRegistration = 1;
}

void InstanceDrawable::UpdateFadeOrigin(uint16_t unitId) {
  if (fadeReference == nullptr) return;
  float point[3];
  // Copied as bytes, since the record is reached through an untyped pointer.
  std::memcpy(point, static_cast<const uint8_t*>(fadeReference) + kFadeReferencePoint, sizeof(point));
  const StreamUnit* unit = unitId != StreamComponent::kNoUnit ? FindStreamUnit(unitId) : nullptr;
  const StoredVector* origin = unit != nullptr ? GetUnitOrigin(*unit) : nullptr;
  const StoredVector moved = origin != nullptr ? *origin : StoredVector{0, 0, 0, 0};
  // The point is relative to its unit: origin (100, 0, 0) and point (5, 2, 0) give (105, 2, 0).
  // Without a unit or an origin the point is used as it is.
  fadeOrigin = {moved.x + point[0], moved.y + point[1], moved.z + point[2], 0.0f};
}

// The fade origin is a world position, so it has to move along with the world.
void InstanceDrawable::ShiftOrigin(const Vector3& offset) {
  fadeOrigin.x += offset.x;
  fadeOrigin.y += offset.y;
  fadeOrigin.z += offset.z;
}

// Element 0 holds the frame number and the entries follow it, so the count includes the stamp. In
// frame 7, adding 12 and 30 gives {7, 12, 30} with a count of 3. The first entry of another frame
// overwrites the list but keeps its memory.
void InstanceDrawable::AddFrameExtra(uint32_t entry) {
  const uint32_t frame = DrawableRenderDeviceSlot().Get().CurrentFrameIndex();
  // The count is tested first, because there is no array to read before the first entry.
  if (frameExtraCount == 0 || frameExtras[0] != frame) {
    if (frameExtraCapacity == 0) {
      frameExtraCapacity = 8;
      frameExtras = std::make_unique<uint32_t[]>(frameExtraCapacity);
    }
    frameExtras[0] = frame;
    frameExtraCount = 1;
  }
  // Eight words hold the stamp and seven entries, so the eighth entry doubles the array to 16.
  if (frameExtraCount == frameExtraCapacity) {
    auto grown = std::make_unique<uint32_t[]>(frameExtraCapacity * 2);
    std::memcpy(grown.get(), frameExtras.get(), frameExtraCount * sizeof(uint32_t));
    frameExtras = std::move(grown);
    frameExtraCapacity *= 2;
  }
  frameExtras[frameExtraCount++] = entry;
}

// The flag byte is the whole saved state, so LoadState must read exactly this one byte to keep the
// stream aligned.
void InstanceDrawable::SaveState(StateWriter& writer) { writer.WriteU8(flags); }

void InstanceDrawable::LoadState(StateReader& reader) { reader.ReadU8(flags); }

}  // namespace zyn
