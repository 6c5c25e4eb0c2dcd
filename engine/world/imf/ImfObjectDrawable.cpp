/*
 * Draws one placed IMF record and ties it to a scene entity, a bit in the unit's runtime and the
 * record's loadedModel pointer. Creation sets up these links, lookup finds the drawable again
 * through loadedModel, and release undoes them. The drawable keeps its own matrix, copied from the
 * record, whose position each visible draw replaces with the world's. It points at the record,
 * unit and model resource without owning them, and its destructor still reads the first two, so
 * they must outlive it.
 */
#include "engine/world/imf/ImfObjectDrawable.h"

#include <cmath>
#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/imf/ImfModelResources.h"
#include "engine/world/imf/ImfRecords.h"
#include "engine/world/imf/ImfSceneEntities.h"

namespace zyn {
namespace {

constexpr float kCentreTolerance = 0.000061035156f;
constexpr uint32_t kEntityUpdateMode = 2;
constexpr int kRangeWordScale = 2;
constexpr int kRangeWordOffset = 3;
constexpr int kRangeWordKind = 4;
constexpr int kRangeWordMode = 5;
constexpr int kRangeWordCentre = 8;

int32_t& DrawableCount() {
  static int32_t count = 0;
  return count;
}

// Without a runtime, or with an index past its words, nothing is written. Index 40 is bit 8 of
// word 1.
void SetRuntimeBit(StreamUnit& unit, uint32_t index, bool on) {
  if (unit.runtime == nullptr) return;
  Array<uint32_t>& bits = unit.runtime->imfKind2;
  if (index / 32 >= bits.Count()) return;
  if (on)
    bits[index / 32] |= 1u << (index % 32);
  else
    bits[index / 32] &= ~(1u << (index % 32));
}

Matrix CopyMatrix(const float (&words)[16]) {
  Matrix matrix;
  std::memcpy(matrix.m, words, sizeof matrix.m);
  return matrix;
}

}  // namespace

IMFObjectDrawable::IMFObjectDrawable(UnitImfRecord& record, StreamUnit& unit, const ImfModelResourceEntry& resource)
    : RMIDrawableBase(resource.model.Get()), resource_(&resource), record_(&record), unit_(&unit) {
  reference_.drawable = this;
  // The record points at the kind word, and GetImfObjectDrawable casts that pointer back to the
  // whole reference, which works only while kind is its first member.
  record.loadedModel = &reference_.kind;
  SetRuntimeBit(unit, record.bitIndex, true);
  SetupImfRenderModel(record, *modelInstance, unit, true);
  if ((record.flags & UnitImfRecord::kKeepsDrawableFlag) == 0) flags_ &= ~kKeepsFlagBit1;
  matrix_ = CopyMatrix(record.matrix);

  ImfSceneEntities& scene = ImfSceneEntitiesSlot().Get();
  entity_ = scene.CreateEntity();
  scene.SetName(entity_, record.nameWord);
  // The entity stays disabled until its drawable, matrix and cell group are set.
  scene.SetEnabled(entity_, false);
  scene.SetDrawable(entity_, this);
  scene.SetModeWord(entity_, 0);
  scene.SetMatrix(entity_, ImfPlacedMatrix(record, unit));
  scene.SetCellGroup(entity_, (record.flags & UnitImfRecord::kGlobalCellGroup) != 0 ? scene.GlobalCellGroup()
                                                                                   : unit.cellGroup);
  scene.SetUpdateMode(entity_, kEntityUpdateMode, 0);
  scene.SetEnabled(entity_, true);
}

IMFObjectDrawable::~IMFObjectDrawable() {
  // Has to run before the pointers are cleared, since it needs both the unit and the record.
  SetRuntimeBit(*unit_, record_->bitIndex, false);
  record_ = nullptr;
  entity_ = nullptr;
  unit_ = nullptr;
}

void IMFObjectDrawable::GetBoundingVolume(BoundingVolume& out) {
  RMIDrawableBase::GetBoundingVolume(out);
  const ImfOverride* override = record_->override.Get();
  if (override == nullptr || out.kind != BoundingVolume::kBox) return;
  // Each component is scaled on its own: with 2 on x, a box from -1 to 3 with centre 1 becomes -2
  // to 6 with centre 2.
  const float* s = override->scale;
  out.minimum = {out.minimum.x * s[0], out.minimum.y * s[1], out.minimum.z * s[2], out.minimum.w * s[3]};
  out.maximum = {out.maximum.x * s[0], out.maximum.y * s[1], out.maximum.z * s[2], out.maximum.w * s[3]};
  out.centre = {out.centre.x * s[0], out.centre.y * s[1], out.centre.z * s[2], out.centre.w * s[3]};
}

bool IMFObjectDrawable::GetRangeInfo(DrawableRangeInfo& out) {
  if (!RMIDrawableBase::GetRangeInfo(out)) return false;
  float scale = 0.0f;
  float offset = 0.0f;
  ComposeImfScale(scale, offset, record_->parent.Get(), record_->scale, record_->offset);
  out.words[kRangeWordScale] = scale;
  out.words[kRangeWordOffset] = offset;
  out.words[kRangeWordMode] = static_cast<float>(resource_->lodMode);
  const float* c = resource_->centre;
  // The resource's fixed kind wins over the centre test.
  if (resource_->fixedKind != 0) {
    out.words[kRangeWordKind] = kFixedKind;
  } else if (std::fabs(c[0]) <= kCentreTolerance && std::fabs(c[1]) <= kCentreTolerance &&
             std::fabs(c[2]) <= kCentreTolerance) {
    out.words[kRangeWordKind] = kCentredKind;
  } else {
    // A centre of (0, 0.5, 0) is beyond the tolerance on y, so it goes out transformed by the
    // drawable's matrix, with its fourth value unchanged.
    out.words[kRangeWordKind] = kOffCentreKind;
    const Vector3 centre = TransformPoint({c[0], c[1], c[2], 0.0f}, matrix_);
    out.words[kRangeWordCentre] = centre.x;
    out.words[kRangeWordCentre + 1] = centre.y;
    out.words[kRangeWordCentre + 2] = centre.z;
    out.words[kRangeWordCentre + 3] = c[3];
  }
  return true;
}

uint32_t IMFObjectDrawable::GetDrawFlags() {
  constexpr uint32_t kKindFlag = 0x1;
  // The model's own kind bit is cleared first, so the record's answer alone decides it.
  const uint32_t flags = ModelKindFlags(modelInstance->GetKindWord()) & ~kKindFlag;
  return ImfRecordKindFlag(*record_, *modelInstance) ? flags | kKindFlag : flags;
}

void IMFObjectDrawable::Draw(const Matrix& world, const DrawFrame&) {
  ImfRenderServices& services = GetImfRenderServices();
  const float fade = ImfLodFade(unit_, record_, record_->lodOwn, record_->lodFar, services.ViewLodFactor());
  // A fully faded record returns before the matrix is touched, so it keeps its last position.
  if (fade == 0.0f) return;
  // Only the translation comes from the world matrix; rotation and scale stay those of the record.
  matrix_.m[3][0] = world.m[3][0];
  matrix_.m[3][1] = world.m[3][1];
  matrix_.m[3][2] = world.m[3][2];
  matrixState->Reset();
  matrixState->SetMatrices(&matrix_, 1);
  matrixState->Commit();
  modelInstance->Draw(*matrixState, fade);
  if ((record_->highlight & UnitImfRecord::kHighlighted) == 0 || !services.IsVisionModeActive()) return;
  // The model instance keeps these values between draws, so they are saved here and put back after
  // the highlight pass; otherwise the next plain draw would use them. The overlay value is not
  // saved but returns to 0.
  const uint32_t passMask = modelInstance->GetPassMask();
  const Vector4 vector = modelInstance->GetHighlightVector();
  const float blend = services.VisionModeBlend();
  modelInstance->SetPassMask(services.HighlightPassMask());
  modelInstance->SetHighlightVector({blend, blend, 1.0f, 0.0f});
  modelInstance->SetOverlayValue(record_->highlightValue);
  modelInstance->Draw(*matrixState, fade);
  modelInstance->SetOverlayValue(0.0f);
  modelInstance->SetPassMask(passMask);
  modelInstance->SetHighlightVector(vector);
}

// GetRangeInfo may read this position before the next draw replaces it.
void IMFObjectDrawable::ShiftOrigin(const Vector3& offset) {
  matrix_.m[3][0] += offset.x;
  matrix_.m[3][1] += offset.y;
  matrix_.m[3][2] += offset.z;
}

// A partial refresh only sets up the render model again; a full one also rebuilds the flags and
// returns the matrix to the record's.
void IMFObjectDrawable::Refresh(bool full) {
  SetupImfRenderModel(*record_, *modelInstance, *unit_, true);
  if (!full) return;
  flags_ = ~0u;
  if ((record_->flags & UnitImfRecord::kKeepsDrawableFlag) == 0) flags_ &= ~kKeepsFlagBit1;
  matrix_ = CopyMatrix(record_->matrix);
}

void CreateImfObjectDrawable(UnitImfRecord& record, StreamUnit& unit) {
  const ImfModelResourceEntry* resource = ImfModelResource(record);
  if (resource == nullptr || resource->model == nullptr) return;
  // The pointer is not kept here, because the constructor links the drawable into the record. The
  // record must not hold one already, as that link is overwritten.
  new IMFObjectDrawable(record, unit, *resource);
  ++DrawableCount();
}

IMFObjectDrawable* GetImfObjectDrawable(const UnitImfRecord& record) {
  const uint32_t* word = record.loadedModel.Get();
  // The kind word is tested before the cast, since loadedModel can point at something other than a
  // drawable's reference.
  if (word == nullptr || *word != kImfModelKindDrawable) return nullptr;
  return reinterpret_cast<const ImfReference*>(word)->drawable;
}

void ReleaseImfObjectDrawable(UnitImfRecord& record, StreamUnit&) {
  IMFObjectDrawable* drawable = GetImfObjectDrawable(record);
  if (drawable == nullptr) return;
  // Unlinked first, so a lookup during the release finds nothing. The entity goes next, while the
  // drawable it refers to still exists.
  record.loadedModel = nullptr;
  ImfSceneEntitiesSlot().Get().ReleaseEntity(drawable->Entity());
  drawable->Release();
  --DrawableCount();
}

int32_t ImfObjectDrawableCount() { return DrawableCount(); }

}  // namespace zyn
