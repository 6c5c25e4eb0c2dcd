#pragma once
// The game's flight-volume mask: the flight volumes NPCs may fly in (every one by default).

#include <cstdint>

/// Read and set by the game (main thread).
uint32_t& NpcFlightVolumeMask();
