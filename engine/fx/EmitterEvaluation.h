#pragma once
// What an emitter definition gives during the frame: its property tracks and colour
// gradients at a particle's normalised age, its random ranges, the size of a new emitter's
// particle pool, texture-sheet frames, the events a particle crosses and where in the
// emitter's shape a particle starts. Random values come from the shared effects generator
// (zyn::RandomFloatLcg), so the order of the calls is part of the behaviour.
//
//   zyn::TrackPosition at = zyn::GetTrackPosition(particle.age, particle.life);
//   float size = zyn::GetTrackValue(*definition, 4, at.index, at.fraction);
//   zyn::Vector4 offset = zyn::GetSpawnPosition(*definition, at.index, at.fraction, number);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/emitters/EmitterDefinition.h"

namespace zyn {

/// A place on a 16-key track (or, doubled, a 32-key gradient): a key and the way to the next.
struct TrackPosition {
  int32_t index;
  float fraction;
};

/// Particles and spare particles of a new emitter's pool.
struct EmitterPoolSize {
  int32_t particles;
  int32_t spares;
};

/// {15, 0} once the life is over, the age's place on the track while both are positive,
/// else {0, 0}.
TrackPosition GetTrackPosition(float age, float life);
/// The track's value at the position (its constant value when it is constant).
float GetTrackValue(const EmitterDefinition& definition, int track, int32_t index, float fraction);
float GetTrackValueAt(const EmitterDefinition& definition, int track, float age, float life);
/// The value of channel `channel` (0 alpha, 1 red, 2 green, 3 blue) of gradient `gradient`
/// at a 32-key position.
float GetGradientValue(const EmitterDefinition& definition, int gradient, int channel, int32_t index, float fraction);
/// `base` (x red, y green, z blue, w alpha) times gradient 0 at track position 0 and gradient
/// 1 at track position 1.
Vector4 ApplyGradients(const EmitterDefinition& definition, const Vector4& base, int32_t index1, float fraction1,
                       int32_t index0, float fraction0);
/// ApplyGradients with gradient 1 at the age's track position.
Vector4 ApplyGradientsAt(const EmitterDefinition& definition, const Vector4& base, float age, float life,
                         int32_t index0, float fraction0);

float RandomEmitterLife(const EmitterDefinition& definition);
float RandomParticleLife(const EmitterDefinition& definition);
float RandomSize(const EmitterDefinition& definition);
float RandomSpin(const EmitterDefinition& definition, int32_t index, float fraction);
/// A uniform value up to the record's random bound (0 without a record).
float RandomRecordValue(const EmitterDefinition& definition);
/// 0 without a random start frame, else 0 to the frame count inclusive.
int32_t RandomStartFrame(const EmitterDefinition& definition);

EmitterPoolSize GetPoolSize(const EmitterDefinition& definition);
/// The value of the first event of `list` the particle crossed during the step of `dt`; 0
/// when none.
float GetEventValue(const EmitterDefinition& definition, int list, float age, float life, float dt);
/// The texture-sheet frame at `age` (a negative rate means the definition's frames per second).
int32_t GetFrame(const EmitterDefinition& definition, float age, int32_t offset, float rate);

/// `vector` times the keys' value at the position over 255; unchanged without keys.
Vector4 ScaleVectorByKeys(const Vector4& vector, const uint8_t* keys, int32_t index, float fraction);
/// The record's vector 0 times its track 2 at the position (the cached vector 4 when track 2
/// is constant and it has been computed).
Vector4 GetScaledVector0(EmitterDefinition& definition, int32_t index, float fraction);
Vector4 GetScaledVector0At(EmitterDefinition& definition, float age, float life);
Vector4 GetScaledVector5(const EmitterDefinition& definition, int32_t index, float fraction);
/// Where in the emitter's shape particle `number` starts (an offset from the emitter).
Vector4 GetSpawnPosition(const EmitterDefinition& definition, int32_t index, float fraction, int32_t number);
/// The place of particle `number` in the ordered rings or grids inside `extents`; the zero
/// offset where the layout has no place for it.
Vector4 GetOrderedShapePosition(const EmitterDefinition& definition, const Vector4& extents, int32_t number);
/// Vector 7 times track 18 plus a uniform spread of vector 8 times track 19 (x, y, z).
Vector4 RandomAxisAngles(const EmitterDefinition& definition, int32_t index, float fraction);
/// The same with vectors 9 and 10 and tracks 20 and 21.
Vector4 RandomDirectionAngles(const EmitterDefinition& definition, int32_t index, float fraction);

}  // namespace zyn
