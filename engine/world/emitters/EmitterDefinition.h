#pragma once
// The runtime emitter definition: one shared, counted copy of an emitter data record in the
// form the frame code reads (one byte per option, a flat parameter array, tracks and colour
// channels with their constancy precomputed, angles in radians), with its scale block. The
// effects system builds, counts and evaluates it (engine/fx/EmitterDefinitions.h).
//
//   float life = definition->params[3];               // minimum particle life
//   if (definition->tracks[2].constant) ...            // one test for a constant track

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/emitters/EmitterDataRecord.h"

namespace zyn {

/// Scales an emitter applies to what it emits, kept in the definition, in every emitter and
/// in the scale-block list of an instance's effects component.
struct EmitterScaleBlock {
  static constexpr uint32_t kFlagScalesParticles = 0x1;
  static constexpr int kScaleCount = 5;
  uint32_t flags = kFlagScalesParticles;
  uint8_t hasVectorA = 0;
  uint8_t hasVectorB = 0;
  float scales[kScaleCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  Vector4 vectorA = {};
  Vector4 vectorB = {};
};

/// A 16-key property track over the normalised age.
struct EmitterTrack {
  uint32_t constant;
  float constantValue;  ///< key / 255 when constant, else -1
  uint8_t keys[EmitterDataRecord::kTrackKeys];
};

/// One colour channel of a 32-key gradient.
struct EmitterGradientChannel {
  uint32_t constant;
  float constantValue;  ///< key / 255 when constant, else -1
  uint8_t keys[EmitterDataRecord::kGradientKeys];
};

/// A point of the emitter's shape, {x, y} in the first two floats.
struct EmitterShapePoint {
  float x;
  float y;
  float unused[2];
};

/// A particle event as the definition keeps it.
struct EmitterEvent {
  float time;
  float value;
  float unused[2];
};

struct EmitterDefinition {
  static constexpr int kOptionCount = 38;
  static constexpr int kParameterCount = 45;
  static constexpr int kVectorCount = 11;
  static constexpr int kGradientChannelCount = 8;
  /// flags.
  static constexpr uint32_t kUseCountMask = 0x7FF;
  static constexpr uint32_t kMostUses = 2047;
  static constexpr uint32_t kFlagVector4Computed = 1u << 11;
  static constexpr uint32_t kFlagVector3NonZero = 1u << 12;
  static constexpr uint32_t kFlagTrack2Constant = 1u << 13;
  static constexpr uint32_t kFirstRecordFlag = 18;  ///< definition flags 18-22 sit at their own bits
  /// A key byte as a value: 0-255 mean 0.0-1.0.
  static constexpr float kKeyScale = 1.0f / 255.0f;

  EmitterDefinition* next;
  EmitterDefinition* previous;
  int32_t dtpId;  ///< 0 once released
  EmitterDataRecord* record;
  const void* referenceA;
  const void* referenceB;
  uint32_t flags;
  float baseColour[4];  ///< red, green, blue, alpha
  uint8_t options[kOptionCount];
  float params[kParameterCount];
  int32_t integers[3];
  EmitterTrack tracks[EmitterDataRecord::kTrackCount];
  EmitterGradientChannel gradients[kGradientChannelCount];  ///< alpha, red, green, blue of gradient 0, then 1
  EmitterShapePoint shapePoints[EmitterDataRecord::kMostShapePoints];
  Vector4 vectors[kVectorCount];
  int16_t eventCounts[2];
  EmitterEvent events[2][EmitterDataRecord::kMostEvents];
  EmitterScaleBlock scaleBlock;

  uint32_t UseCount() const { return flags & kUseCountMask; }
  /// The emitter kind (option 2).
  uint8_t Kind() const { return options[2]; }
};

}  // namespace zyn
