// Rope descriptions: any bytes read as a rope description (the settings from its tenth word),
// then two end points and their flags from the bytes after it; a rope that sets up is
// stepped, corrected, pushed and reshaped, and must stay within its storage and end.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"

namespace {

zyn::Vector3 ReadVector(const uint8_t* bytes) {
  float v[3];
  std::memcpy(v, bytes, sizeof(v));
  return zyn::Vector3{v[0], v[1], v[2], 0.0f};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kPointBytes = 3 * sizeof(float);
  constexpr size_t kTail = 2 * kPointBytes + 2 + sizeof(float);
  if (size < zyn::kRopeDescriptionSize + kTail) {
    zyn::RopeSimSettings settings;
    zyn::ReadRopeDescription(data, static_cast<uint32_t>(size), &settings);  // must refuse short bytes
    return 0;
  }
  const uint8_t* tail = data + zyn::kRopeDescriptionSize;
  const zyn::Vector3 start = ReadVector(tail);
  const zyn::Vector3 end = ReadVector(tail + kPointBytes);
  const uint8_t startDriven = tail[2 * kPointBytes] & 1;
  const uint8_t endDriven = tail[2 * kPointBytes + 1] & 1;
  float dt;
  std::memcpy(&dt, tail + 2 * kPointBytes + 2, sizeof(dt));
  const zyn::Vector3 zero{0, 0, 0, 0};
  zyn::RopeSim* rope = zyn::RopeSim::CreateFromDesc(data, zyn::kRopeDescriptionSize, start, zero, startDriven, end,
                                                    zero, endDriven);
  if (rope == nullptr) return 0;
  rope->AddPlane(zyn::Vector3{0, 0, 1, 0}, start.z - 1.0f);
  rope->AddPlane(zyn::Vector3{1, 0, 0, 0}, end.x);
  for (const float step : {dt, 1.0f, 0.5f, 0.0f, -dt}) {
    rope->AddForce(zyn::Vector3{0.1f, 0, 0, 0});
    rope->Step(step);
    rope->ProjectLengths();
  }
  rope->ApplyBlast(start, dt, 1.0f);
  rope->AddImpulseInRadius(end, dt, zyn::Vector3{0, 0, 1, 0});
  rope->Jitter(dt);
  rope->SetLength(dt);
  rope->PlaceStraight(end, start);
  rope->Step(1.0f);
  rope->ProjectLengths();
  rope->ShiftOrigin(zyn::Vector3{dt, 0, 0, 0});
  volatile float sink = rope->CurrentLength();
  (void)sink;
  rope->Unlink();
  delete rope;
  return 0;
}
