#pragma once
// A trigger object's shape as its object data carries it: the "TriggerShape" component
// definition, written by the packer. Every placed instance of the object starts from it and
// keeps a copy of its own (natives resize a box per instance).
//
//   const zyn::TriggerShapeDefinition* shape = zyn::FindTriggerShapeDefinition(objectData);

#include <cstdint>

namespace zyn {

struct ObjectData;
struct TriggerShapeData;

inline constexpr const char* kTriggerShapeDefinitionName = "TriggerShape";

/// Stored layout, little-endian.
struct TriggerShapeDefinition {
  uint8_t shape;         ///< 1 box, 2 sphere
  uint8_t reserved;      ///< 0
  uint16_t triggerWord;  ///< handed to the trigger as it is
  float radius;          ///< a sphere's
  float extents[3];      ///< a box's half-extents; a plane's width (x) and height (z)
  uint32_t linkedName;   ///< script symbol of the linked object it names; 0: none
};
static_assert(sizeof(TriggerShapeDefinition) == 24);

/// The object's definition, or null when it has none.
const TriggerShapeDefinition* FindTriggerShapeDefinition(const ObjectData& object);
/// The instance-side copy of a definition.
TriggerShapeData TriggerShapeFromDefinition(const TriggerShapeDefinition& definition);
/// Registers the load-time check of the definitions (a known shape, finite sizes that are not
/// negative, the record inside its object's section).
void InstallTriggerShapeDefinitionHooks();

}  // namespace zyn
