// A unit carrying camera splines as the packer lays it out (two splines with points and keys
// of several tracks), placed in a low block as the section loader leaves it and then
// mutated: the input is a list of (offset, word) pairs written over the placed section, a
// word with the top bit set becoming an address inside it. The unit check must refuse what
// does not fit (spline counts, point and key arrays, key kinds); every spline of an accepted
// unit is fetched from its loaded slot, indexed and evaluated along its length, searched for
// its nearest parameter and for points at a distance, and each of its tracks is read at
// parameters before, between and after its keys. No read may leave the section, hang or
// crash.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraSpline.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "fuzz/LowBlock.h"
#include "fuzz/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace {

constexpr int32_t kUnitId = 12;

const packer::ByteLayout& BaseLayout() {
  static const packer::ByteLayout layout = [] {
    packer::UnitSource source;
    source.unitId = kUnitId;
    packer::CameraSplineSource sweep;
    sweep.points = {{{0, 0, 0}, {30, 0, 0}}, {{30, 10, 0}, {30, 0, 5}}, {{60, 0, 10}, {0, 30, 0}}};
    sweep.keys = {{.time = 0.0f, .kind = zyn::kCameraTrackFieldOfView, .value = 60.0f},
                  {.time = 0.5f, .kind = zyn::kCameraTrackFieldOfView, .value = 50.0f, .interpolation = 5},
                  {.time = 0.5f, .kind = zyn::kCameraTrackDistance, .value = 100.0f, .interpolation = 3},
                  {.time = 1.0f, .kind = zyn::kCameraTrackOffset, .value = 4.0f, .z = 2.0f}};
    packer::CameraSplineSource point;
    point.points = {{{5, 5, 5}, {0, 0, 0}}};
    point.keys = {{.time = 0.2f, .kind = zyn::kCameraTrackRoll, .value = 10.0f, .interpolation = 5}};
    source.cameraSplines = {sweep, point};
    return packer::LayOutUnitData(source);
  }();
  return layout;
}

void PlaceMutated(uint8_t* section, const uint8_t* data, size_t size) {
  fuzz::PlaceMutatedLayout(BaseLayout(), section, data, size);
}

// Every spline of the loaded unit, its tracks and its searches.
void ReadSplines(const zyn::UnitContents& contents) {
  constexpr float kParameters[] = {-0.5f, 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9999999f, 1.0f, 2.0f};
  for (uint32_t i = 0; i <= contents.cameraSplineCount; ++i) {
    zyn::CameraSpline spline;
    spline.Set(zyn::GetUnitCameraSpline(kUnitId, i));
    if (spline.data == nullptr) continue;
    zyn::Vector3 q;
    for (float u : kParameters) {
      spline.Evaluate(u);
      const zyn::Vector3 p = spline.Evaluate(u);
      spline.NearestParameter({p.x + 3.0f, p.y - 2.0f, p.z, 0.0f}, &q);
      spline.ParameterAtDistance(p, 20.0f, u > 0.5f);
    }
    spline.Length();
    for (const zyn::CameraSplineTrack& track : spline.tracks) {
      for (float u : kParameters) track.Evaluate(u);
      for (const zyn::CameraSplineKey* key : track.keys) track.Evaluate(key->time);
    }
    spline.Release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const packer::ByteLayout& layout = BaseLayout();
  const size_t sectionSize = layout.bytes.size();
  fuzz::LowBlock block(layout.bytes.data(), sectionSize);
  uint8_t* section = block.get();
  PlaceMutated(section, data, size);
  const zyn::SectionSpan span{section, static_cast<uint32_t>(sectionSize)};
  auto* unit = reinterpret_cast<zyn::UnitData*>(section);
  char reason[160];
  if (!zyn::CheckUnitData(unit, span, reason, sizeof reason) || unit->contents == nullptr) return 0;
  zyn::StreamUnit& slot = zyn::GetStreamUnits()[0];
  slot.unitId = kUnitId;
  slot.state = zyn::StreamUnit::kLoaded;
  slot.unitData = unit;
  slot.unitDataSize = static_cast<uint32_t>(sectionSize);
  ReadSplines(*unit->contents);
  slot = zyn::StreamUnit{};
  zyn::CameraComponentArray::Get().ForgetUnitOffsets(kUnitId);
  return 0;
}
