/*
 * Fits regression models by posing a live layer and reading where its bones point. For a
 * descriptor that needs fitting, the builder plays the request row on layer 0, fixes the channels'
 * time and hands BuildRegressionModel a callback. The callback sets one blend pair, evaluates the
 * component and turns one or two bone matrices into a probe. Builder and callback share the
 * layer's state, so the row must be playing before sampling starts. A transform, when given, is
 * borrowed as a second bone store and put back by a scope guard.
 */
#include "engine/anim/layered/channels/PoseRegressionSampling.h"

#include <algorithm>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

constexpr float kOneFrameIn = 100.0f;
constexpr float kNeutralBlend = 0.5f;
// The row key is the low half of requestRow: 0x00020005 names row 5.
constexpr uint32_t kRowKeyMask = 0xFFFF;

enum RegressionProbeMode : uint8_t {
  kProbeBoneA = 0,
  kProbeMidpoint = 1,
  kProbeMirrorSide = 2,
  kProbeBoneAUp = 3,
  kProbeAToB = 4,
};

Vector3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }
Vector3 Negated(const Vector3& v) { return {-v.x, -v.y, -v.z, 0.0f}; }

// The player's built bones become the transform's current bones (as many as both hold).
void HandBonesToTransform(const AnimLayer& layer, TransformComponent& transform) {
  // Slot 0 of the layer's matrices is skipped, so bone 0 is slot 1; the smaller count keeps the
  // copy inside both arrays.
  const uint32_t bones = std::min(layer.BoneCount(), transform.matrixCount);
  std::copy_n(layer.matrices.begin() + 1, bones, transform.current);
}

// The transform's current matrices with the root slot, kept while sampling.
class SavedTransform {
 public:
  explicit SavedTransform(TransformComponent* transform) : transform_(transform) {
    if (transform_ == nullptr || transform_->current == nullptr) return;
    // One contiguous run is saved, so the root must lie ahead of the current bones in the same
    // array. The copy has to come before the root is overwritten.
    saved_.assign(transform_->RootMatrix(), transform_->current + transform_->matrixCount);
    transform_->RootMatrix()->SetIdentity();
  }
  ~SavedTransform() {
    if (!saved_.empty()) std::copy(saved_.begin(), saved_.end(), transform_->RootMatrix());
  }
  SavedTransform(const SavedTransform&) = delete;
  SavedTransform& operator=(const SavedTransform&) = delete;

 private:
  TransformComponent* transform_;
  std::vector<Matrix> saved_;
};

}  // namespace

bool SampleRegressionOnComponent(void* user, const RegressionDescriptor& d, float x, float y, Vector3* start,
                                 Vector3* direction) {
  const auto& target = *static_cast<const RegressionSampleTarget*>(user);
  AnimLayer* layer = target.component->GetLayer(0);
  // Both bones are checked in every mode, even those that use only boneA, because both references
  // are formed below.
  if (layer == nullptr || d.boneA >= layer->BoneCount() || d.boneB >= layer->BoneCount()) return false;
  layer->SetBlendParameters(x, y, kNeutralBlend);
  target.component->Evaluate();
  TransformComponent* transform = target.transform;
  const bool fromTransform = transform != nullptr && transform->current != nullptr;
  if (fromTransform) HandBonesToTransform(*layer, *transform);
  const Matrix* bones = layer->matrices.data() + 1;
  if ((d.probeMode == kProbeBoneAUp || d.probeMode == kProbeAToB) && fromTransform) {
    // The hand-over copied at most matrixCount bones, so a bone past that has no sampled matrix
    // here.
    if (d.boneA >= transform->matrixCount || d.boneB >= transform->matrixCount) return false;
    bones = transform->current;
  }
  const Matrix& a = bones[d.boneA];
  const Matrix& b = bones[d.boneB];
  switch (d.probeMode) {
    case kProbeBoneA:
      *start = Row(a, 3);
      *direction = Negated(Row(a, 1));
      return true;
    // Positions 2 and 6 along an axis start the probe at 4. The averaged direction is not
    // normalised: diverging axes shorten it and opposite ones cancel to zero.
    case kProbeMidpoint: {
      const Vector3 pa = Row(a, 3), pb = Row(b, 3), da = Row(a, 1), db = Row(b, 1);
      *start = {(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f, (pa.z + pb.z) * 0.5f, 0.0f};
      *direction = {-(da.x + db.x) * 0.5f, -(da.y + db.y) * 0.5f, -(da.z + db.z) * 0.5f, 0.0f};
      return true;
    }
    case kProbeMirrorSide: {
      const Matrix& side = (layer->flags & kLayerMirrorRequested) ? b : a;
      *start = Row(side, 3);
      *direction = Negated(Row(side, 1));
      return true;
    }
    case kProbeBoneAUp:
      *start = Row(a, 3);
      *direction = Row(a, 1);
      return true;
    // The direction runs from A through B and keeps their distance as its length: A at 0 and B at
    // 3 on an axis give start 3, direction 3.
    case kProbeAToB: {
      const Vector3 pa = Row(a, 3), pb = Row(b, 3);
      *start = pb;
      *direction = {pb.x - pa.x, pb.y - pa.y, pb.z - pa.z, 0.0f};
      return true;
    }
    default:
      return false;
  }
}

// Result i belongs to descriptor i: a descriptor without a model still adds a null entry, which
// keeps the two lists aligned.
std::vector<std::unique_ptr<PoseRegressionModel>> BuildRegressionModels(AnimComponent& component, const AnimSetData* set,
                                                                        const RegressionDescriptor* descriptors,
                                                                        uint32_t count, TransformComponent* transform) {
  std::vector<std::unique_ptr<PoseRegressionModel>> models;
  AnimLayer* layer = component.GetLayer(0);
  const SavedTransform saved(transform);
  RegressionSampleTarget target{&component, transform};
  for (uint32_t i = 0; i < count; ++i) {
    const RegressionDescriptor& d = descriptors[i];
    // Nothing is played for these, so no sampler is passed either.
    if (d.precomputed != 0 || d.instanceSelector == 1 || layer == nullptr) {
      models.push_back(BuildRegressionModel(d, nullptr, nullptr));
      continue;
    }
    const AnimRequest* row = RequestAt(set, static_cast<int32_t>(d.requestRow & kRowKeyMask));
    if (row == nullptr) {
      Log("PoseRegression: model type %u names row %u, not in the set; no model", d.modelType, d.requestRow & kRowKeyMask);
      models.push_back(nullptr);
      continue;
    }
    // The row as sampled: no blend-in, and the sampling blend mode unless it keeps its own.
    AnimRequest sampled = *row;
    // The edits go to a local copy, which leaves the set's row unchanged for ordinary play.
    sampled.blendInFrames = 0;
    if (d.keepBlendMode == 0) sampled.blendMode = d.samplingBlendMode;
    PlayRequest(*layer, &sampled, set, true);
    // The time is set once per descriptor, after the play has set up the channels, so that x and y
    // are what varies between its samples.
    for (uint32_t c = 0; c < layer->channelCount; ++c) layer->channels[c].SetTime(kOneFrameIn);
    models.push_back(BuildRegressionModel(d, &SampleRegressionOnComponent, &target));
  }
  // This runs even for a count of 0, so whatever layer 0 was playing ends here.
  if (layer != nullptr) layer->StopAll();
  return models;
}

}  // namespace zyn
