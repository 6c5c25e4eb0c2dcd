// libFuzzer target: a volume chunk body added to a space in an image of its own (little- or
// big-endian framing), then a second copy of it added (joined to the first), then between two
// volumes a hash of the input picks, a path found (and pulled tight again from its start) and
// a ray cast towards the second one, the nearest volumes and reachable islands of both asked
// for, the first volume's mask changed, the path's waypoints read and the path destroyed, and
// both images removed. A crash, a hang, an access outside the image, a path whose waypoints do
// not lead from the start volume to the goal volume, a ray travelling further than asked, or
// a set or island left behind after both images are gone is a finding.
// The input is one mode byte (bit 0: big-endian framing; bits 1-7 pick the volumes and the
// new mask), then the chunk body. With VALLORN_FUZZ_SEEDS naming a folder, a few sound chunks
// (touching boxes in one and in two sets, a plane-list volume, masks) are written there.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bfx/planner3d/paths/Path3D.h"
#include "bfx/planner3d/planner/Planner3D.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "tools/packer/navigation/NavImageWriter.h"
#include "tools/packer/navigation/NavVolumeWriter.h"

namespace {

constexpr size_t kMiddlewareBlock = 4u << 20;
constexpr uint8_t kBigFraming = 1 << 0;

void Require(bool holds) {
  if (!holds) std::abort();
}

void WriteSeeds(const char* folder) {
  using packer::BoxVolume;
  const std::vector<std::vector<packer::NavVolumeSetSource>> chunks = {
      {{{BoxVolume({0, 0, 0}, {4, 4, 4}), BoxVolume({4, 0, 0}, {8, 4, 4}), BoxVolume({4, 4, 0}, {8, 8, 4}, 2u)}}},
      {{{BoxVolume({0, 0, 0}, {4, 4, 4})}}, {{BoxVolume({4, 0, 0}, {8, 4, 4}), BoxVolume({8, 0, 0}, {12, 4, 4}, 5u)}}},
      {{{packer::NavVolumeSource{{0, 0, 0}, {4, 4, 4},
                                 {{{0.7071068f, 0.7071068f, 0}, 4.0f}, {{-1, 0, 0}, 0}, {{0, -1, 0}, 0}, {{0, 0, 1}, 4},
                                  {{0, 0, -1}, 0}},
                                 1u},
         BoxVolume({-4, 0, 0}, {0, 4, 4})}}},
  };
  for (size_t i = 0; i < chunks.size(); ++i) {
    std::vector<uint8_t> body = packer::WriteVolumeChunk(chunks[i], packer::WordOrder::kLittle);
    body.insert(body.begin(), static_cast<uint8_t>(i << 1));
    std::ofstream(std::string(folder) + "/volume-chunk-" + std::to_string(i), std::ios::binary)
        .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  }
}

std::vector<bfx::Volume*> AllVolumes(const bfx::Planner3D& planner) {
  std::vector<bfx::Volume*> volumes;
  for (const bfx::VolumeSet* set : planner.GetSets()) volumes.insert(volumes.end(), set->volumes.begin(), set->volumes.end());
  return volumes;
}

void CheckPath(const bfx::Path3D& path, const bfx::Volume* start, const bfx::Volume* goal) {
  const bfx::Volume* at = start;
  for (int32_t i = 0; i < path.WaypointCount(); ++i) {
    const bfx::Waypoint3D& waypoint = path.waypoints[i];
    Require(waypoint.portal->Other(at) == path.EnteredVolume(i));
    at = path.EnteredVolume(i);
  }
  Require(at == goal);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("VALLORN_FUZZ_SEEDS")) WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint64_t> block(kMiddlewareBlock / sizeof(uint64_t));
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::vector<uint8_t> body(data + 1, data + size);
  bfx::SystemParams params;
  params.worldScale = 1.0f;
  bfx::CreateSystem(block.data(), kMiddlewareBlock, params, nullptr);
  bfx::RegisterPlanner3D();
  bfx::Start();
  bfx::g_system->multicore->SetMulticore(false);
  const packer::WordOrder order = (mode & kBigFraming) != 0 ? packer::WordOrder::kBig : packer::WordOrder::kLittle;
  // Two images of the same chunk, each in a word-aligned buffer of its own, as a host holds files.
  std::vector<uint8_t> framed = packer::WriteNavImage({{bfx::kPlanner3DChunkId, 0, body}}, order);
  std::vector<uint32_t> first((framed.size() + 3) / 4);
  std::vector<uint32_t> second((framed.size() + 3) / 4);
  std::memcpy(first.data(), framed.data(), framed.size());
  std::memcpy(second.data(), framed.data(), framed.size());
  bfx::ResourceHandle one;
  bfx::ResourceHandle two;
  bfx::AddResource(&one, first.data(), framed.size(), {});
  bfx::AddResource(&two, second.data(), framed.size(), {});
  bfx::Planner3D& planner = *bfx::GetPlanner3D(bfx::GetDefaultSpace());
  const std::vector<bfx::Volume*> volumes = AllVolumes(planner);
  if (!volumes.empty()) {
    const size_t pick = static_cast<size_t>(mode >> 1);
    bfx::Volume* from = volumes[pick % volumes.size()];
    bfx::Volume* to = volumes[(pick * 7 + 3) % volumes.size()];
    const uint32_t mask = from->mask | to->mask;
    bfx::Path3D* path = planner.FindPath(from->centre, from, to->centre, to, &mask);
    if (path != nullptr) {
      CheckPath(*path, from, to);
      path->Tighten(from->centre, 0);
      (void)path->GetRemainingLength(from->centre, 0);
    }
    const bfx::Vec3 towards = bfx::Vec3Normalize(to->centre - from->centre);
    bfx::VolumeRayResult ray{};
    const float distance = bfx::Vec3Length(to->centre - from->centre) + 1.0f;
    planner.Raycast(from->centre, towards, distance, mask, &ray);
    Require(!(ray.distance > distance * 1.001f + 0.01f) || !std::isfinite(distance));
    (void)planner.FindClosestVolume(to->centre, mask);
    (void)planner.FindClosestVolumeInIsland(from, to->centre, mask);
    bfx::Volume::SetMask(bfx::ResourceHandle::To(from), mask ^ (1u << (mode & 31)));
    (void)planner.FindClosestVolumeInIsland(to, from->centre, ~0u);
    if (path != nullptr) path->Destroy();
  }
  bfx::RemoveResource(&one);
  bfx::RemoveResource(&two);
  Require(planner.GetSets().Count() == 0);
  Require(planner.GetIslands().GetIslandCount() == 0);
  bfx::DestroySystem();
  return 0;
}
