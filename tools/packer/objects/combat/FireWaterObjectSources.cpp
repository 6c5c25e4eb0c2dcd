/*
 * Parses the source lines for burning objects and water volumes into an ObjectContents.
 * ReadFireWaterObjectLine picks the parser by keyword; flammable fills object->flammable, while
 * water and current both build object->record. Water has to come before current, because the
 * current's tables are appended behind the finished volume. Each parser works on locals and
 * changes the object only after its whole line has been accepted.
 */
#include "tools/packer/objects/combat/FireWaterObjectSources.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/physics/families/water/WaterCurrentRecords.h"
#include "tools/packer/objects/combat/WaterCurrentWriter.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/physics/families/water/WaterVolumeRecords.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace fire_water_sources {

// Zero passes despite the name: 0 is accepted, while -0.5, infinity and NaN are refused. A refused
// number may already have been stored in value.
bool ReadPositive(std::istringstream& in, float* value) { return ReadFloat(in, value) && std::isfinite(*value) && *value >= 0.0f; }

bool FlammableLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  FlammableDataContents data;
  float radius = 0.0f;
  // The first test refuses a second flammable line for the same object. The ignition resistance is
  // read with plain ReadFloat, so unlike its neighbours it may be negative.
  if (object->flammable || !ReadPositive(in, &data.fire.initialFuel) || !ReadPositive(in, &data.fire.burnRate) ||
      !ReadPositive(in, &data.fire.heatPerContact) || !ReadFloat(in, &data.fire.ignitionResistance) ||
      !ReadPositive(in, &data.fire.resistanceRecovery) || !ReadPositive(in, &radius))
    return Fail(problem, "expected one flammable FUEL BURN-RATE HEAT RESISTANCE RECOVERY RADIUS [lit]");
  std::string lit;
  // A missing word is fine and leaves startValue at its default; "lit" sets it to -1, and any
  // other or further word is an error.
  if (in >> lit) {
    if (lit != "lit" || !AtEnd(in)) return Fail(problem, "expected lit or nothing after the flammable radius");
    data.fire.startValue = -1.0f;
  }
  data.fire.flamePoints.push_back({-1, 0, radius});  // marker -1: the object's own position
  object->flammable = std::move(data);
  return true;
}

bool WaterLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  zyn::WaterVolumeData data{};
  // A record that already holds something is refused, so a second water line fails, as does one on
  // an object whose record was filled in some other way.
  if (!object->record.empty() || !ReadPositive(in, &data.initialLevel) || !ReadPositive(in, &data.boxHalfExtents[0]) ||
      !ReadPositive(in, &data.boxHalfExtents[1]) || !ReadPositive(in, &data.boxHalfExtents[2]) ||
      !ReadPositive(in, &data.buoyancy) || !ReadPositive(in, &data.firstDrag) || !ReadPositive(in, &data.secondDrag) ||
      !AtEnd(in))
    return Fail(problem, "expected one water LEVEL HALF-X HALF-Y HALF-Z BUOYANCY FIRST-DRAG SECOND-DRAG");
  const zyn::ObjectFamilyTag head = {0, zyn::kWaterVolumeFamily, zyn::ObjectFamilyTag::kTag};
  // The record becomes exactly sizeof(WaterVolumeData) bytes long, which is the size CurrentLine
  // looks for. The tag is copied last, over the leading bytes; in the other order the data's own
  // first bytes would replace it.
  object->record.assign(sizeof data, 0);
  std::memcpy(object->record.data(), &data, sizeof data);
  std::memcpy(object->record.data(), &head, sizeof head);
  return true;
}

// Positions and tangents may be negative but must be finite; speed and width must also be at least
// zero.
bool ReadNode(std::istringstream& in, zyn::WaterCurrentNodeRecord* node) {
  for (float* value : {&node->position[0], &node->position[1], &node->position[2], &node->tangent[0],
                       &node->tangent[1], &node->tangent[2]})
    if (!ReadFloat(in, value) || !std::isfinite(*value)) return false;
  return ReadPositive(in, &node->speed) && ReadPositive(in, &node->width);
}

// The current's nodes are in the unit's frame: its matrix is the identity, and the volume
// flows along it from its set-up on.
bool CurrentLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  const char* usage = "expected one current SAMPLES MIN-WIDTH EDGE-FACTOR flat|free, after water, then two or more "
                      "nodes X Y Z TX TY TZ SPEED WIDTH";
  // The exact size shows that a volume is present and has no tables behind it yet. Appending a
  // current makes the record longer, so a second current line fails here.
  if (object->record.size() != sizeof(zyn::WaterVolumeData)) return Fail(problem, usage);
  zyn::WaterCurrentRecord current{};
  std::string plane;
  if (!Read(in, &current.samplesPerSegment, 2, zyn::kMaxWaterCurrentSamples) || !ReadPositive(in, &current.minWidth) ||
      !ReadPositive(in, &current.edgeSpeedFactor) || !(in >> plane) || (plane != "flat" && plane != "free"))
    return Fail(problem, usage);
  std::vector<zyn::WaterCurrentNodeRecord> nodes;
  // The limit is tested before reading, so once the list is full any further words stay in the
  // stream for AtEnd to judge.
  zyn::WaterCurrentNodeRecord node{};
  while (nodes.size() < zyn::kMaxWaterCurrentNodes && ReadNode(in, &node)) nodes.push_back(node);
  if (nodes.size() < 2 || !AtEnd(in)) return Fail(problem, usage);
  // Steps of 5 hit elements 0, 5, 10 and 15, the diagonal of the 4x4 matrix; the rest stays zero.
  for (int i = 0; i < 4; ++i) current.matrix[i * 5] = 1.0f;
  current.active = 1;
  current.horizontalOnly = plane == "flat" ? 1 : 0;
  current.nodeCount = static_cast<int32_t>(nodes.size());
  const std::vector<std::byte> tables = packer::WriteWaterCurrents({&current, 1}, nodes);
  // Marks the volume inside the bytes already built, since the original data struct is gone by
  // now. The tables then start directly behind it, at offset sizeof(WaterVolumeData).
  object->record[offsetof(zyn::WaterVolumeData, hasCurrents)] = 1;
  const auto* bytes = reinterpret_cast<const uint8_t*>(tables.data());
  object->record.insert(object->record.end(), bytes, bytes + tables.size());
  return true;
}

}  // namespace fire_water_sources

// The result and handled are read together: an unknown keyword returns true with handled false, so
// the caller can try other readers, while a malformed known line returns false with handled true.
bool ReadFireWaterObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                             std::string* problem) {
  *handled = true;
  if (keyword == "flammable") return fire_water_sources::FlammableLine(in, object, problem);
  if (keyword == "water") return fire_water_sources::WaterLine(in, object, problem);
  if (keyword == "current") return fire_water_sources::CurrentLine(in, object, problem);
  *handled = false;
  return true;
}

}  // namespace packer
