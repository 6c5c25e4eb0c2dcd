// A fuzzed camera data record of the exploration or the aim kind (the first input byte picks
// which; the rest is the record from its header on, its marked words relocated into the record
// as the loader would): the record check runs, and an accepted record builds its controller,
// which activates, takes over, updates, resets and places itself without a followed instance.
// No read may leave the record (profile counts, profile indices, the tuning block and the
// curve tables are all checked when the record is found), hang or crash.

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/controllers/ICameraController.h"
#include "fuzz/LowBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t kind = (data[0] & 1) != 0 ? zyn::kCameraKindAim : zyn::kCameraKindExploration;
  fuzz::LowBlock record(data + 1, size - 1);
  const size_t recordSize = size - 1;
  record.RelocateMarkedWords(recordSize);
  if (recordSize < sizeof(zyn::CameraDataHeader)) return 0;
  auto* header = reinterpret_cast<zyn::CameraDataHeader*>(record.get());
  header->kind = kind;
  if (!zyn::CameraKindBlockFits(*header, static_cast<uint32_t>(recordSize))) return 0;

  std::unique_ptr<zyn::ICameraController> camera(zyn::CreateCameraControllerFromData({0, 0}, header));
  if (camera == nullptr) return 0;
  zyn::CameraState state;
  camera->state = &state;
  camera->Activate();
  const zyn::HandOverOptions options = zyn::ImmediateHandOver(zyn::HandOverOptions::kReseedOverrides,
                                                              data[0] >> 1 & 3, data[0] >> 3 & 3);
  zyn::HandOverResult result;
  camera->AdoptState(&options, &result);
  for (int frame = 0; frame < 4; ++frame) camera->Update(frame == 0 ? 0.0f : 1.0f / 30.0f, nullptr);
  camera->ResetToCameraData(0.5f, 3, false, false, false);
  camera->ResetModeToCameraData(true, true, true, true, true, true, 0.5f, 3);
  camera->Update(1.0f / 30.0f, nullptr);
  zyn::CameraState placed;
  zyn::CameraStateFromData(&placed, header, static_cast<uint32_t>(recordSize), nullptr, {0, 0}, 0, state);
  return 0;
}
