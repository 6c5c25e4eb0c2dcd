#pragma once
// Object family 33: the water volume's own routines. Birth makes the volume's record and its
// family state, then sets the record up from the placement; each frame the level moves towards
// its target; teardown releases the record.
//
//   zyn::RegisterWaterVolumeFamily();   // instance system set-up

#include <cstdint>

namespace zyn {

class Instance;
struct WaterVolume;

namespace WaterVolumeFamily {
/// The family state's flags at birth.
inline constexpr uint32_t kInitialFlags = 0x1001;
/// Birth (object flag 0x10 clear): the record at the instance's height, a family state, the
/// placement's set-up. Teardown: the record released.
void Init(Instance* instance, void* frameTiming);
/// The level's movement of one frame; the owner's script hears when it reaches its target.
void Process(Instance* instance, void* frameTiming);
}  // namespace WaterVolumeFamily

/// Moves the level towards its target by the rate (per second) over `seconds`, stopping at the
/// target with the rate reset to 0. A rate of zero or pointing away from the target leaves the
/// level where it is. True when this step reached the target.
bool MoveWaterLevel(WaterVolume& volume, float seconds);
/// The owner's script method that runs as its level reaches its target (no arguments).
inline constexpr const char* kWaterLevelReachedEvent = "OnWaterLevelReached";

void RegisterWaterVolumeFamily();

}  // namespace zyn
