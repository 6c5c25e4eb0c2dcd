#pragma once
// The natives of scenario objects (prepare, start, stop, abort, complete, fail and their
// events) and of unit objects (their reference, fog, part activation, hold and birth pass).
//
//   bound by registration for the "scenario" and "unit" rows

#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

std::span<const BuiltNative> ScenarioNatives();
std::span<const BuiltNative> UnitNatives();

}  // namespace zyn
