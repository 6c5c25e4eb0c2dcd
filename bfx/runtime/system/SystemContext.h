#pragma once
// The one navigation middleware context, reached through `bfx::g_system`: its memory, its
// parameters and world axes, the module registry, the world once started, the lock every
// public call takes, and the simulated time. The host creates it once; it lives until
// the process ends.
//
//   bfx::SystemParams params;
//   params.worldScale = 200.0f;
//   bfx::CreateSystem(block, 2u << 20, params, nullptr);
//   ... modules register ...
//   bfx::Start();
//   each frame: bfx::Simulate(dt, &workerParams);

#include <cstddef>
#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/system/WorldAxes.h"

namespace platform {
class CriticalSection;
}

namespace bfx {

class DefaultWarningLog;
class HostAllocator;
class LogDevice;
class MemoryManager;
class ModuleRegistry;
class OwnHeap;
class ProbeService;
class ResourceRegistry;
class ScreenLog;
class StdoutLog;
class SystemMCore;
class TimerManager;
class World;

/// The parameters given at creation.
struct SystemParams {
  /// The middleware's length unit; other lengths derive from it.
  float worldScale = 2.0f;
  /// The up-axis code (WorldAxes.h).
  int32_t upAxis = kDefaultUpAxis;
  /// Keeps per-category statistics on the own heap.
  bool collectMemoryStats = false;
};

struct SystemContext {
  MemoryManager* memoryManager;
  SystemParams params;
  ModuleRegistry* modules;
  LogDevice* warningLog;               // not owned; the default device unless the host set one
  DefaultWarningLog* defaultWarningLog;
  ScreenLog* screenLog;                // the timing table's device
  StdoutLog* stdoutLog;
  float simulatedTime;
  WorldAxes axes;
  World* world;                        // null until Start
  TimerManager* timers;
  ProbeService* probes;
  platform::CriticalSection* lock;     // null: nothing locks
  SystemMCore* multicore;
  ResourceRegistry* resources;         // chunk handlers and added images
  uint8_t diagnosticsFlags[4];         // byte 2 turns the call timers on
  OwnHeap* ownHeap;                    // null with a host allocator
};

/// The current context; null before creation.
extern SystemContext* g_system;

/// Makes the context over `block` (`size` bytes; a null block takes `size` bytes of the
/// low region) or, with `host`, over the host's allocator, and makes it current. A heap
/// that cannot be made over the block ends the program with a report. Multicore starts
/// on unless VALLORN_BFX_MULTICORE is "0".
SystemContext* CreateSystem(void* block, size_t size, const SystemParams& params, HostAllocator* host);
/// Ends the current context and everything it made (a host has no need to: the context
/// lives until the process ends; tests start each case afresh).
void DestroySystem();

/// The world scale, or -1.0 without a context.
float GetWorldScale();
/// The up-axis code, or 2 without a context.
int32_t GetUpAxis();
/// Copies of the world axes.
void GetUpVector(Vec3* out);
void GetReferenceAxis(Vec3* out);

}  // namespace bfx
