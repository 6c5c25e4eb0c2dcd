#pragma once
// A water volume's own script object ("watervolumebase"): it moves the surface to a level
// within the volume's range (from its base to the level it was placed with), to a fraction of
// that range or to a marker of its unit, starts its current between two markers or the
// default way, scales its flow, and reads its level and whether it is enabled. An object whose
// instance has no water volume does nothing and answers 0.0 and false.
//
//   zyn::InstallBuiltNatives("NsWaterVolumeBase", WaterVolumeNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// Natives 0 to 8.
std::span<const zyn::BuiltNative> WaterVolumeNatives();
