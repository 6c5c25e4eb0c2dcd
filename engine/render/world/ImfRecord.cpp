/*
 * Counts the references to a render record and turns its model's bounds into world boxes. A slot's
 * Attach takes an owner and a render reference together, but the two counts run down separately:
 * one gives up the model, the other frees the record. Init takes no reference, so counting starts
 * with the first AddRefs.
 */
#include "engine/render/world/ImfRecord.h"

#include <algorithm>
#include <cmath>

#include "engine/render/models/CommonRenderModelInstance.h"

namespace zyn {
namespace {

uint32_t g_liveRecords = 0;

float SquaredLength(const Vector4& v) { return v.x * v.x + (v.y * v.y + v.z * v.z); }

Vector4 Cross(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

Vector4 WithLength(const Vector4& v, float length) {
  const float current = std::sqrt(SquaredLength(v));
  if (current == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  const float scale = length / current;
  return {v.x * scale, v.y * scale, v.z * scale, 0.0f};
}

}  // namespace

void IMFRecord::Init(IMFRecordOwner* newOwner, IMFRefSlot* newSlot, CommonRenderModelInstance* newModel,
                     const Matrix& newWorld, bool flagA, bool flagB) {
  kind = kRecordKind;
  world = newWorld;
  model = newModel;
  ownerRefs = 0;
  renderRefs = 0;
  owner = newOwner;
  if (owner != nullptr) owner->record = this;
  slot = newSlot;
  flags = static_cast<uint8_t>((flags & ~(kFlagA | kFlagB)) | (flagA ? kFlagA : 0) | (flagB ? kFlagB : 0));
  ++g_liveRecords;
}

void IMFRecord::AddRefs() {
  ++ownerRefs;
  ++renderRefs;
}

void IMFRecord::ReleaseRender() {
  // A count already at 0 stays there, so an extra call neither wraps it nor releases the model
  // twice.
  if (renderRefs == 0 || --renderRefs != 0) return;
  if (model != nullptr) model->Release();
  model = nullptr;
  if (owner != nullptr) owner->record = nullptr;
  flags |= kModelReleased;
}

void IMFRecord::ReleaseOwner() {
  if (ownerRefs == 0 || --ownerRefs != 0) return;
  --g_liveRecords;
  delete this;
}

uint32_t IMFRecord::LiveCount() { return g_liveRecords; }

bool IMFRecord::ComputeBox(OrientedBox* out) const {
  const CommonRenderModel* renderModel = model != nullptr ? model->GetModel() : nullptr;
  float minimum[3];
  float maximum[3];
  if (renderModel == nullptr || !renderModel->GetBoundingBox(minimum, maximum)) return false;
  float half[3];
  Vector3 localCentre = {0.0f, 0.0f, 0.0f, 1.0f};
  float* centreLanes = &localCentre.x;
  for (int a = 0; a < 3; ++a) {
    // A flat model side still gets a tiny extent, so its axis can keep a direction through the
    // matrix: a side from 2 to 2 gets half extent 2^-14, not 0.
    half[a] = std::max((maximum[a] - minimum[a]) * 0.5f, kLeastHalfExtent);
    centreLanes[a] = (maximum[a] + minimum[a]) * 0.5f;
  }
  Vector4 axes[3];
  for (int a = 0; a < 3; ++a) {
    Vector3 local = {0.0f, 0.0f, 0.0f, 0.0f};
    (&local.x)[a] = half[a];
    const Vector3 turned = TransformVector(local, world);
    axes[a] = {turned.x, turned.y, turned.z, 0.0f};
  }
  int shortAxes = 0;
  int shortAxis = 0;
  for (int a = 0; a < 3; ++a) {
    if (SquaredLength(axes[a]) < kShortAxis * kShortAxis) {
      ++shortAxes;
      shortAxis = a;
    }
  }
  if (shortAxes >= 2) return false;
  if (shortAxes == 1) {
    // A flat box keeps a thin side along its own direction, or across the other two.
    const Vector4& next = axes[(shortAxis + 1) % 3];
    const Vector4& after = axes[(shortAxis + 2) % 3];
    // With half extents 1, 1 and 2^-14 under an identity matrix, the third axis is the short one
    // and is stretched to 0.001. The cross product steps in when the matrix has scaled the axis to
    // nothing.
    const Vector4 direction = SquaredLength(axes[shortAxis]) > 0.0f ? axes[shortAxis] : Cross(next, after);
    axes[shortAxis] = WithLength(direction, kShortAxis);
  }
  const Vector3 centre = TransformPoint(localCentre, world);
  for (int a = 0; a < 3; ++a) out->axes[a] = axes[a];
  out->centre = {centre.x, centre.y, centre.z, 0.0f};
  return true;
}

bool IMFRecord::ComputeBounds(OrientedBox* box, IMFBounds* bounds) const {
  if (!ComputeBox(box)) {
    *bounds = IMFBounds{};
    return false;
  }
  BoxToBounds(*box, bounds);
  return true;
}

void BoxToBounds(const OrientedBox& box, IMFBounds* out) {
  const float* centre = &box.centre.x;
  for (int lane = 0; lane < 3; ++lane) {
    float reach = 0.0f;
    // Absolute values add up because some corner of the box reaches out along all three axes at
    // once: x parts of 1, -1 and 0 around a centre x of 5 give 3 to 7.
    for (const Vector4& axis : box.axes) reach += std::fabs((&axis.x)[lane]);
    out->minimum[lane] = centre[lane] - reach;
    out->maximum[lane] = centre[lane] + reach;
  }
}

void IMFRefSlot::Init() {
  record = nullptr;
  flag = 0;
  weightIndex = kNoWeight;
}

void IMFRefSlot::Attach(IMFRecord* newRecord) {
  // The new record gains its references before the old one loses its own, so attaching the record
  // already held cannot take its counts to 0.
  if (newRecord != nullptr) newRecord->AddRefs();
  IMFRecord* old = record;
  record = newRecord;
  flag = newRecord != nullptr ? static_cast<uint8_t>(newRecord->flags & IMFRecord::kFlagA) : 0;
  if (old != nullptr) {
    // The render reference goes first because ReleaseOwner may delete the record.
    old->ReleaseRender();
    old->ReleaseOwner();
  }
}

}  // namespace zyn
