#pragma once
// Pose-space regression: a polynomial least-squares model from features of a target point
// (coordinates, heading, elevation, distance) to the two blend parameters (x, y) of a layer
// whose 2-parameter blend moves a bone across a range of directions. Models come from the
// regression descriptors of an object's animation set: stored precomputed, or fitted at load
// from samples of the blend space.
//
//   zyn::PoseRegressionModel* model = zyn::BuildRegressionModel(descriptor, sampler, user);  // null: no model, logged
//   float x, y;
//   zyn::EvaluateRegression(*model, target, &x, &y);
//   layer.SetBlendParameters(x, y, 0.5f);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/core/Ptr32.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// One feature of a descriptor.
struct RegressionFeature {
  uint8_t type;   // RegressionFeatureType
  uint8_t spare[3];
  float scale;
};
static_assert(sizeof(RegressionFeature) == 8);

enum RegressionFeatureType : uint8_t {
  kFeatureX = 0,
  kFeatureY = 1,
  kFeatureZ = 2,
  kFeatureHeading = 3,
  kFeatureHeadingSampled = 4,   // the heading kept on the sampled side of +-pi
  kFeatureElevation = 5,
  kFeatureDistance = 6,
};

enum RegressionDegree : uint8_t { kRegressionLinear = 0, kRegressionQuadratic = 1, kRegressionCubic = 2 };

/// A regression descriptor of an animation set (80 bytes).
struct RegressionDescriptor {
  uint8_t modelType;
  uint8_t instanceSelector;   // 1: no model
  uint8_t unread2[2];
  uint32_t requestRow;        // low 16 bits: FindModelByRow's key
  uint8_t degree;             // RegressionDegree
  uint8_t unread9[3];
  uint32_t featureCount;
  Ptr32<const RegressionFeature> features;
  uint32_t keepBlendMode;     // 0: the sampling blend mode below replaces the request's
  uint8_t samplingBlendMode;
  uint8_t unread25[3];
  uint32_t xRangeKind;        // 0: -1 to 1; 1: 0 to 1
  uint8_t xSamples;
  uint8_t unread33[3];
  uint32_t yRangeKind;
  uint8_t ySamples;
  uint8_t unread41[3];
  uint8_t probeSteps;
  uint8_t unread45[3];
  float probeStep;
  float maximumDistance;      // 0: none
  uint8_t zeroFirstConstant;
  uint8_t probeMode;          // 0-4
  uint8_t unread58[6];
  uint16_t boneA;
  uint16_t boneB;
  uint8_t precomputed;
  uint8_t unread69[7];
  Ptr32<const float> coefficients;   // {x, y} per column
};
static_assert(sizeof(RegressionDescriptor) == 80);
static_assert(offsetof(RegressionDescriptor, features) == 16 && offsetof(RegressionDescriptor, probeStep) == 48);
static_assert(offsetof(RegressionDescriptor, boneA) == 64 && offsetof(RegressionDescriptor, coefficients) == 76);

/// Features a descriptor may name (its feature count above this is refused at load).
inline constexpr uint32_t kRegressionMaxFeatures = 8;
/// Samples (x count x y count x probe steps) a fitted descriptor may ask for: a fit stays a
/// load-time moment.
inline constexpr uint32_t kRegressionMaxSamples = 2048;

enum class RegressionCheck : uint8_t { kGood, kOutside, kTooManyFeatures, kBadDegree, kBadNumber, kBadBone, kTooManySamples };
const char* RegressionCheckName(RegressionCheck check);
/// Checks a descriptor against its data and the skeleton's bone count.
RegressionCheck CheckRegressionDescriptor(const RegressionDescriptor* descriptor, const AnimDataExtent& data,
                                          uint32_t boneCount);

struct PoseRegressionModel {
  const RegressionDescriptor* descriptor;
  uint32_t features;
  uint32_t quadratic;   // n(n+1)/2, 0 for linear
  uint32_t cubic;       // n(n+1)(n+2)/6, 0 for linear
  uint32_t columns;     // 1 + n + quadratic + cubic
  std::vector<float> coefficients;   // columns x {x, y}
};

/// A model's shape for a descriptor, coefficients 0.
PoseRegressionModel ShapeRegressionModel(const RegressionDescriptor& descriptor);
/// The descriptor's features of a point (while sampling: the sampled heading rule with x).
void RegressionFeatures(const RegressionDescriptor& descriptor, const Vector3& point, bool sampling, float x,
                        float* out);
/// The feature row of a point: 1, the features, their products (quadratic and cubic kinds).
void RegressionRow(const PoseRegressionModel& model, const float* features, float* row);
/// (x, y) of a point.
void EvaluateRegression(const PoseRegressionModel& model, const Vector3& point, float* x, float* y);

/// Where the sampled bone points at blend parameters (x, y): the probe's start and direction.
using RegressionSampler = bool (*)(void* user, const RegressionDescriptor& descriptor, float x, float y,
                                   Vector3* start, Vector3* direction);
/// The blend parameter of sample i of `count` for a range kind (one sample: the range's middle).
float RegressionSampleParameter(uint32_t i, uint32_t count, uint32_t rangeKind);
/// The model of a descriptor: precomputed, or fitted from the sampler's probes; null (logged)
/// for selector 1, a sampler that fails, too few samples, or a singular or unsound fit.
std::unique_ptr<PoseRegressionModel> BuildRegressionModel(const RegressionDescriptor& descriptor,
                                                          RegressionSampler sampler, void* user);

/// The first model of the list whose request row (low 16 bits) or type matches; null when none.
const PoseRegressionModel* FindModelByRow(const std::vector<std::unique_ptr<PoseRegressionModel>>& list, uint32_t row);
const PoseRegressionModel* FindModelByType(const std::vector<std::unique_ptr<PoseRegressionModel>>& list, uint8_t type);

}  // namespace zyn
