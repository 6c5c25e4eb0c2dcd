#pragma once
// The parameter records of the value nodes, read in place from graph data, and their
// load-time checks.

#include <cstddef>
#include <cstdint>

#include "engine/anim/graph/AnimNodeRegistry.h"

namespace zyn {

/// "ScalarGenerator": a curve played over a period between a lower and an upper output.
struct ScalarGeneratorData {
  enum EndRule : uint32_t { kHold = 0, kWrap = 1, kPingPong = 2 };
  static constexpr uint32_t kSamples = 20;
  float curve[kSamples];  // spread evenly over one period
  uint32_t endRule;
  float lower;             // default of input 0
  float upper;             // default of input 1
  int32_t periodFrames;    // x 100 into graph time; input 2 (frames as a float) when linked
  uint8_t readEveryAdvance;  // else inputs 0 and 1 are read on the first advance only
};
static_assert(offsetof(ScalarGeneratorData, endRule) == 80 && offsetof(ScalarGeneratorData, periodFrames) == 92);
/// Bytes of the record the node reads.
inline constexpr size_t kScalarGeneratorDataBytes = offsetof(ScalarGeneratorData, readEveryAdvance) + 1;
static_assert(kScalarGeneratorDataBytes == 97);

/// "ScalarCurve": a curve over an input range scaled into an output range.
struct ScalarCurveData {
  static constexpr uint32_t kSamples = 100;
  float curve[kSamples];
  float xMin;
  float xMax;
  float outputMin;
  float outputMax;
};
static_assert(sizeof(ScalarCurveData) == 416 && offsetof(ScalarCurveData, xMin) == 400);

/// "ScalarCombine": one arithmetic operation on two inputs.
struct ScalarCombineData {
  enum Op : uint32_t { kBlend = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4, kHeading = 5 };
  uint32_t op;
  uint32_t unused;
  float defaultA;
  float defaultB;
};
static_assert(sizeof(ScalarCombineData) == 16 && offsetof(ScalarCombineData, defaultA) == 8);

/// "ScalarToVector": the defaults of its three inputs.
struct ScalarToVectorData {
  float defaults[3];
};
static_assert(sizeof(ScalarToVectorData) == 12);

/// "VectorHeading": an offset (degrees) the heading is measured from.
struct VectorHeadingData {
  float offsetDegrees;
};
static_assert(sizeof(VectorHeadingData) == 4);

/// "Wind": whether the wind is given in the instance's frame.
struct WindNodeData {
  uint8_t localSpace;
};
static_assert(sizeof(WindNodeData) == 1);

/// Load-time check of a value node's record (the bytes it reads): inside the object data.
template <class Record, size_t Bytes = sizeof(Record)>
const char* CheckValueNodeRecord(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, Bytes, alignof(Record)) ? nullptr
                                                          : "a value node's record lies outside the object data";
}

}  // namespace zyn
