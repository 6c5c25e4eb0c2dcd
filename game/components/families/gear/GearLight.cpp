/*
 * Runs one frame of a personal light from the raw bytes of its object's family record.
 */
#include <span>

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "game/components/families/gear/GearMessages.h"
#include "game/physics/families/PersonalLight.h"

namespace zyn {

void PersonalLightGear::Process(Instance* instance, void* /*gameState*/) {
  if (instance == nullptr || instance->objectData == nullptr || instance->objectData->familyRecord == nullptr) return;
  const ObjectData& object = *instance->objectData;
  PersonalLightFamilyData data;
  const char* why = nullptr;
  const std::span<const std::byte> bytes(static_cast<const std::byte*>(object.familyRecord), object.familyRecordSize);
  // The record is parsed again on each call; when the reader rejects it, the light skips this
  // frame and the reason is dropped.
  if (ReadPersonalLightFamilyData(bytes, &data, &why)) UpdatePersonalLight(*instance, data, GetFrameTimeScale().Get());
}

}  // namespace zyn
