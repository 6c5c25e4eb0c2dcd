/*
 * Maps a point or direction to two blend values, x and y, with a polynomial of up to third degree.
 * BuildRegressionModel either copies stored coefficients or samples the blend space through a
 * callback and fits them by least squares. RegressionFeatures reduces a point to a few numbers and
 * RegressionRow expands those into polynomial terms; fitting and evaluation share both, so a
 * change to the term order also breaks stored coefficients. A model points at its descriptor,
 * which must outlive it, and descriptors are expected to have passed CheckRegressionDescriptor.
 */
#include "engine/anim/layered/channels/PoseRegression.h"

#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/MatrixN.h"

namespace zyn {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr uint32_t kOutputs = 2;
constexpr uint8_t kNoModelSelector = 1;
constexpr uint32_t kRangeFromZero = 1;
// A coefficient this large comes from a fit too badly conditioned to trust.
constexpr float kLargestCoefficient = 1.0e6f;

// Columns that take part in a fit. A quadratic model also has room for cubic terms, but those are
// zero in every row and would make the fit singular. With 2 features it has 1 + 2 + 3 + 4 = 10
// columns and fits the first 6.
uint32_t UsedColumns(const PoseRegressionModel& m) {
  const uint32_t degree = m.descriptor->degree;
  return 1 + m.features + (degree >= kRegressionQuadratic ? m.quadratic : 0) + (degree == kRegressionCubic ? m.cubic : 0);
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

const char* RegressionCheckName(RegressionCheck check) {
  switch (check) {
    case RegressionCheck::kGood: return "good";
    case RegressionCheck::kOutside: return "the descriptor, its features or its coefficients lie outside the data";
    case RegressionCheck::kTooManyFeatures: return "too many features";
    case RegressionCheck::kBadDegree: return "no such polynomial degree";
    case RegressionCheck::kBadNumber: return "a scale, step or distance that is no number";
    case RegressionCheck::kBadBone: return "a bone past the skeleton";
    case RegressionCheck::kTooManySamples: return "more samples than a fit may take";
  }
  return "unknown";
}

RegressionCheck CheckRegressionDescriptor(const RegressionDescriptor* d, const AnimDataExtent& data, uint32_t boneCount) {
  if (!data.Holds(d, sizeof(RegressionDescriptor))) return RegressionCheck::kOutside;
  // This bound also protects the fixed feature arrays used in evaluation and fitting, which hold
  // kRegressionMaxFeatures values.
  if (d->featureCount > kRegressionMaxFeatures) return RegressionCheck::kTooManyFeatures;
  if (d->degree > kRegressionCubic) return RegressionCheck::kBadDegree;
  if (d->featureCount != 0 && !data.Holds(d->features.Get(), d->featureCount * sizeof(RegressionFeature))) {
    return RegressionCheck::kOutside;
  }
  if (d->precomputed != 0) {
    // Shaping reads the feature count and degree, both checked above, to learn how many
    // coefficients must be stored. A quadratic descriptor with 2 features needs 10 columns * 2
    // outputs * 4 bytes = 80 bytes, unused cubic columns included.
    const PoseRegressionModel shape = ShapeRegressionModel(*d);
    if (!data.Holds(d->coefficients.Get(), shape.columns * kOutputs * sizeof(float))) return RegressionCheck::kOutside;
  }
  for (uint32_t i = 0; i < d->featureCount; ++i) {
    if (!Finite(d->features.Get()[i].scale)) return RegressionCheck::kBadNumber;
  }
  if (!Finite(d->probeStep) || !Finite(d->maximumDistance)) return RegressionCheck::kBadNumber;
  // Bones matter just when a model will be fitted: a stored one does no sampling, and this
  // selector yields no model.
  if (d->instanceSelector != kNoModelSelector && d->precomputed == 0 && (d->boneA >= boneCount || d->boneB >= boneCount)) {
    return RegressionCheck::kBadBone;
  }
  if (d->precomputed == 0 && uint32_t{d->xSamples} * d->ySamples * d->probeSteps > kRegressionMaxSamples) {
    return RegressionCheck::kTooManySamples;
  }
  return RegressionCheck::kGood;
}

// Counts the distinct products of two and of three features, repeats allowed. For 3 features that
// is 6 and 10, so 1 + 3 + 6 + 10 = 20 columns; a linear model has 4. The coefficients start at
// zero, and a fit relies on that for the columns it leaves out.
PoseRegressionModel ShapeRegressionModel(const RegressionDescriptor& descriptor) {
  PoseRegressionModel m = {};
  m.descriptor = &descriptor;
  const uint32_t n = descriptor.featureCount;
  m.features = n;
  const bool linear = descriptor.degree == kRegressionLinear;
  m.quadratic = linear ? 0 : n * (n + 1) / 2;
  m.cubic = linear ? 0 : n * (n + 1) * (n + 2) / 6;
  m.columns = 1 + n + m.quadratic + m.cubic;
  m.coefficients.assign(m.columns * kOutputs, 0.0f);
  return m;
}

// The angles use a normalized copy, while the coordinates and the distance use the point as given.
// `x` is the blend value being sampled and matters just when `sampling` is true.
void RegressionFeatures(const RegressionDescriptor& descriptor, const Vector3& point, bool sampling, float x, float* out) {
  Vector3 d = point;
  // A zero vector has no direction to normalize and is left as it is.
  if (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f) d.Normalize();
  for (uint32_t i = 0; i < descriptor.featureCount; ++i) {
    const RegressionFeature& feature = descriptor.features.Get()[i];
    float f = 0.0f;
    switch (feature.type) {
      case kFeatureX: f = point.x; break;
      case kFeatureY: f = point.y; break;
      case kFeatureZ: f = point.z; break;
      case kFeatureHeading:
      case kFeatureHeadingSampled:
        // Heading 0 points along -Y, and +X gives a quarter turn, pi / 2.
        f = WrapAnglePi(std::atan2(-d.y, -d.x) - kHalfPi);
        if (feature.type == kFeatureHeadingSampled && sampling) {
          // Near the wrap, a heading can land at the opposite end of the range from its
          // neighbours, a jump a polynomial follows badly. With x negative, -3.0 becomes pi; with
          // x positive, 3.0 becomes -pi.
          if (x < 0.0f && f <= -kHalfPi) f = kPi;
          else if (x > 0.0f && f >= kHalfPi) f = -kPi;
        }
        break;
      case kFeatureElevation: f = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y)); break;
      case kFeatureDistance:
        f = point.Length();
        // Evaluation stops at the maximum, so with a maximum of 500 a point 800 away counts as
        // 500; sampling keeps the true distance. A maximum of 0 or less sets no limit.
        if (!sampling && descriptor.maximumDistance > 0.0f && f > descriptor.maximumDistance) f = descriptor.maximumDistance;
        break;
      default: break;
    }
    out[i] = f * feature.scale;
  }
}

// Writes the constant, the features, then the products with indices in rising order. Features (2,
// 3) give 1, 2, 3, then 4, 6, 9, then 8, 12, 18, 27 for a cubic model. `row` needs room for
// model.columns values.
void RegressionRow(const PoseRegressionModel& model, const float* f, float* row) {
  const uint32_t n = model.features;
  uint32_t c = 0;
  row[c++] = 1.0f;
  for (uint32_t i = 0; i < n; ++i) row[c++] = f[i];
  if (model.quadratic == 0) return;
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = i; j < n; ++j) row[c++] = f[i] * f[j];
  }
  const bool cubic = model.descriptor->degree == kRegressionCubic;
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = i; j < n; ++j) {
      // A quadratic model gets zeros here, so the row is filled to its full width.
      for (uint32_t k = j; k < n; ++k) row[c++] = cubic ? f[i] * f[j] * f[k] : 0.0f;
    }
  }
}

void EvaluateRegression(const PoseRegressionModel& model, const Vector3& point, float* x, float* y) {
  float features[kRegressionMaxFeatures] = {};
  std::vector<float> row(model.columns);
  RegressionFeatures(*model.descriptor, point, false, 0.0f, features);
  RegressionRow(model, features, row.data());
  float sx = 0.0f, sy = 0.0f;
  for (uint32_t c = 0; c < model.columns; ++c) {
    // The coefficients are interleaved: a column's x weight is followed by its y weight.
    sx += row[c] * model.coefficients[c * kOutputs];
    sy += row[c] * model.coefficients[c * kOutputs + 1];
  }
  *x = sx;
  *y = sy;
}

// Spreads `count` samples evenly over 0 to 1 or over -1 to 1, both ends included. Five samples
// give 0, 0.25, 0.5, 0.75, 1 or -1, -0.5, 0, 0.5, 1.
float RegressionSampleParameter(uint32_t i, uint32_t count, uint32_t rangeKind) {
  const bool fromZero = rangeKind == kRangeFromZero;
  if (count <= 1) return fromZero ? 0.5f : 0.0f;   // one sample: the middle of the range
  const float last = static_cast<float>(count - 1);
  return fromZero ? static_cast<float>(i) / last : static_cast<float>(i) / (last / 2.0f) - 1.0f;
}

std::unique_ptr<PoseRegressionModel> BuildRegressionModel(const RegressionDescriptor& d, RegressionSampler sampler,
                                                          void* user) {
  if (d.instanceSelector == kNoModelSelector) return nullptr;
  auto model = std::make_unique<PoseRegressionModel>(ShapeRegressionModel(d));
  if (d.precomputed != 0) {
    for (uint32_t i = 0; i < model->columns * kOutputs; ++i) model->coefficients[i] = d.coefficients.Get()[i];
    // Clears the constant of x alone; the constant of y is at index 1 and stays.
    if (d.zeroFirstConstant != 0) model->coefficients[0] = 0.0f;
    return model;
  }
  // Samples: every (x, y) of the grid, every probe step along the bone's direction.
  std::vector<std::vector<float>> rows;
  std::vector<float> outputs;
  float features[kRegressionMaxFeatures] = {};
  std::vector<float> row(model->columns);
  const uint32_t used = UsedColumns(*model);
  for (uint32_t i = 0; i < d.xSamples; ++i) {
    const float x = RegressionSampleParameter(i, d.xSamples, d.xRangeKind);
    for (uint32_t j = 0; j < d.ySamples; ++j) {
      const float y = RegressionSampleParameter(j, d.ySamples, d.yRangeKind);
      Vector3 start, direction;
      // One failed sample abandons the whole model. A null sampler ends here as well, so it suits
      // precomputed descriptors alone.
      if (sampler == nullptr || !sampler(user, d, x, y, &start, &direction)) {
        Log("PoseRegression: model type %u: the blend space could not be sampled", d.modelType);
        return nullptr;
      }
      if (direction.x != 0.0f || direction.y != 0.0f || direction.z != 0.0f) direction.Normalize();
      for (uint32_t k = 0; k < d.probeSteps; ++k) {
        const float along = d.probeStep * static_cast<float>(k);
        const Vector3 p = {start.x + along * direction.x, start.y + along * direction.y, start.z + along * direction.z, 0.0f};
        RegressionFeatures(d, p, true, x, features);
        RegressionRow(*model, features, row.data());
        rows.emplace_back(row.begin(), row.begin() + used);
        outputs.push_back(x);
        outputs.push_back(y);
      }
    }
  }
  // Fewer rows than columns cannot settle the coefficients: 2 features at second degree need at
  // least 6 samples.
  if (rows.size() < used) {
    Log("PoseRegression: model type %u: %zu samples for %u columns; no model", d.modelType, rows.size(), used);
    return nullptr;
  }
  const auto samples = static_cast<uint32_t>(rows.size());
  MatrixN design(samples, used);
  MatrixN targets(samples, kOutputs);
  for (uint32_t s = 0; s < samples; ++s) {
    for (uint32_t c = 0; c < used; ++c) design.At(s, c) = rows[s][c];
    targets.At(s, 0) = outputs[s * kOutputs];
    targets.At(s, 1) = outputs[s * kOutputs + 1];
  }
  // On success `design` holds its own pseudo-inverse, used columns by samples, and multiplying
  // that by the targets gives the least-squares coefficients.
  if (!design.DampedPseudoInverse(0.0f)) {
    Log("PoseRegression: model type %u: the fit is singular; no model", d.modelType);
    return nullptr;
  }
  MatrixN fitted(used, kOutputs);
  MatrixNMultiply(&fitted, design, targets);
  for (uint32_t c = 0; c < used; ++c) {
    for (uint32_t o = 0; o < kOutputs; ++o) {
      const float v = fitted.At(c, o);
      if (!Finite(v) || std::fabs(v) > kLargestCoefficient) {
        Log("PoseRegression: model type %u: the fit is badly conditioned; no model", d.modelType);
        return nullptr;
      }
      model->coefficients[c * kOutputs + o] = v;
    }
  }
  // Done after the fit, so the other coefficients are not adjusted for the missing constant.
  if (d.zeroFirstConstant != 0) model->coefficients[0] = 0.0f;
  return model;
}

const PoseRegressionModel* FindModelByRow(const std::vector<std::unique_ptr<PoseRegressionModel>>& list, uint32_t row) {
  for (const auto& model : list) {
    // Empty slots are skipped and the first match in list order wins. The upper half of both
    // numbers is ignored, so a stored 0x00020005 answers to row 5.
    if (model && (model->descriptor->requestRow & 0xFFFF) == (row & 0xFFFF)) return model.get();
  }
  return nullptr;
}

const PoseRegressionModel* FindModelByType(const std::vector<std::unique_ptr<PoseRegressionModel>>& list, uint8_t type) {
  for (const auto& model : list) {
    if (model && model->descriptor->modelType == type) return model.get();
  }
  return nullptr;
}

}  // namespace zyn
