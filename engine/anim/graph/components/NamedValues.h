#pragma once
// Named values read as typed values: the reading the animation graph's inputs and the
// animated component's map use.
//
//   zyn::TypedValue v = zyn::GetTypedValue(zyn::VariableRef(zyn::VariableRef::kInstance, name, slot, id));

#include "engine/anim/graph/components/TypedValue.h"
#include "engine/core/variables/VariableRef.h"

namespace zyn {

/// The reference's value: global or the owner's table (float 0 without one); a missing
/// name is added as float 0; vectors (kind 2), quaternions (8), truths (7), else floats (1).
TypedValue GetTypedValue(const VariableRef& reference);

}  // namespace zyn
