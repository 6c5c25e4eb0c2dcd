/*
 * Checks trigger shape records when object data is loaded, finds them by name and copies them into
 * the form an instance keeps. InstallTriggerShapeDefinitionHooks registers DefinitionFits for the
 * component's key. The finder and the copier do no checks of their own, so they count on that
 * check having passed.
 */
#include "engine/script/natives/world/TriggerShapeDefinition.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/script/natives/world/TriggerData.h"

namespace zyn {
namespace {

constexpr uintptr_t kDefinitionAlignment = 4;

// Sets the reason and answers false, so a failing check can do both in one return.
bool Refuse(const char** why, const char* reason) {
  *why = reason;
  return false;
}

// Zero is accepted; NaN and both infinities are not.
bool Size(float value) { return std::isfinite(value) && value >= 0.0f; }

bool DefinitionFits(const void* definition, const void* section, uint32_t size, const char** why) {
  const auto begin = reinterpret_cast<uintptr_t>(section);
  const auto start = reinterpret_cast<uintptr_t>(definition);
  // The order keeps the unsigned arithmetic from wrapping: start is compared with begin before the
  // subtraction, and the offset with size before the space left is worked out. In a 100-byte
  // section, offset 76 leaves exactly the 24 bytes needed, while offset 80 leaves 20 and is
  // refused.
  if (definition == nullptr || start < begin || start % kDefinitionAlignment != 0 || start - begin > size ||
      begin + size - start < sizeof(TriggerShapeDefinition)) {
    return Refuse(why, "trigger shape outside the section");
  }
  const auto& shape = *static_cast<const TriggerShapeDefinition*>(definition);
  if (shape.shape != TriggerShapeData::kBox && shape.shape != TriggerShapeData::kSphere)
    return Refuse(why, "trigger shape neither a box nor a sphere");
  // Every size is tested whichever shape is named, so a box with a NaN radius is refused too.
  if (!Size(shape.radius) || !Size(shape.extents[0]) || !Size(shape.extents[1]) || !Size(shape.extents[2]))
    return Refuse(why, "trigger shape with a negative or non-finite size");
  return true;
}

}  // namespace

const TriggerShapeDefinition* FindTriggerShapeDefinition(const ObjectData& object) {
  return static_cast<const TriggerShapeDefinition*>(
      FindEntryByNameHash(object.componentEntries, object.componentEntryCount, kTriggerShapeDefinitionName));
}

TriggerShapeData TriggerShapeFromDefinition(const TriggerShapeDefinition& definition) {
  TriggerShapeData data;
  data.shape = definition.shape;
  data.triggerWord = definition.triggerWord;
  data.radius = definition.radius;
  data.extents = {definition.extents[0], definition.extents[1], definition.extents[2], 0.0f};
  data.linkedName = definition.linkedName;
  return data;
}

void InstallTriggerShapeDefinitionHooks() {
  RegisterComponentDefinitionHooks({ComponentKey(kTriggerShapeDefinitionName), &DefinitionFits, nullptr, nullptr});
}

}  // namespace zyn
