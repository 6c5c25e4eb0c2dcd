#pragma once
// The frames an emitter spawns in: 4x4 transforms (three axes and an origin) built from where
// the emitter is placed (a fixed point and direction, its owner's bones or its carrier) or
// from the pass's camera for screen-aligned emitters, each with the definition's vector-3
// turn and an offset applied first; and the emitter's mask of the wind sources acting on it.
//
//   zyn::Matrix frame;
//   zyn::GetEmitterFrame(frame, emitter, *emitter.definition, offset, 0.0f, false);
//   zyn::RefreshWindMask(emitter, *emitter.definition);

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct EmitterDefinition;
struct EmitterInstance;
struct FXView;

/// The origin (fourth row) of a frame.
Vector3 FrameOrigin(const Matrix& frame);
/// The world transform of bone `bone` of the instance, or the instance's own world matrix
/// when the bone has none.
void GetAttachTransform(Instance& instance, int32_t bone, Matrix& out);

/// The emitter's frame: `offset` (and the definition's vector-3 turn when it has one) taken
/// first, then the fixed placement, the owner's first bone (its origin moved `blend` of the way
/// to the last bone's; the stored world transform once this update took it, unless `rebind`)
/// or the carrier's bone 0. Without a fixed place, owner or carrier: the stored transform.
Matrix& GetEmitterFrame(Matrix& out, const EmitterInstance& emitter, const EmitterDefinition& definition,
                        const Vector3& offset, float blend, bool rebind);
/// The frame of a screen-aligned emitter: the offset and vector-3 turn taken first, then the
/// view's camera with its second and third axes swapped (the third negated), turned about z
/// alone when the definition has reference B. Without a view, `out` is left as it is.
Matrix& GetViewAlignedFrame(Matrix& out, const EmitterDefinition& definition, const FXView* view,
                            const Vector3& offset);
/// Empties the mask of an emitter whose definition takes no wind (parameter 32 at most 0);
/// otherwise finds the sources again when the mask is not valid, the emitter moved or the
/// wind table asks for it.
void RefreshWindMask(EmitterInstance& emitter, const EmitterDefinition& definition);

}  // namespace zyn
