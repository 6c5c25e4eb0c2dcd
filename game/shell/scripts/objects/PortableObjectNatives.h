#pragma once
// A portable's own script object ("portablebase"): it puts the portable onto a target
// instance (at one of the target's model segments, or at the target itself) and hands it to
// the target as its holder. Objects that are not portable, and targets that are gone, are
// left alone.
//
//   zyn::InstallBuiltNatives("NsPortableBase", PortableObjectNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// Native 0.
std::span<const zyn::BuiltNative> PortableObjectNatives();
