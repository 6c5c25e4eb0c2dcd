#pragma once
// The AI markers of a unit's source and their block in its contents:
//   waypoints MODE X Y Z [X Y Z ...]             a waypoint set (placed at its first point)
//   waypoint-instance POINT INTRO-ID             the instance point POINT of the set started last names
//   waypoint-assign POINT NAME SCOPE bool|int|float VALUE   an assignment of that point
//   use-record X Y Z REUSE-DELAY SPOT-DELAY [disabled]   a use record, relative to the unit
//   spot X Y Z                                   a spot of the use record started last
//   usable X Y Z [OPTION ...]                    a usable object with its definition; options:
//     disabled, attached INTRO-ID KIND INDEX, markup ID (with the intro id), unit-markup INDEX,
//     approach RADIUS ANGLE FACING FACTOR (degrees), wide, group ID, category ID, always-available
//   usable-assign NAME SCOPE bool|int|float VALUE  an assignment of the usable object started last
//   squad-marker X Y Z RADIUS REUSE-DELAY CAPACITY [HOLD-TIME HOLD-DURATION SPACING]
//                                                a squad marker (a hold point: seconds to stay,
//                                                seconds to keep it, distance to a next point)
//   cover X Y Z MAX-OCCUPANTS [LINK ...]         a cover point, linked to covers of this unit
//   cover-kind FLAGS SLOT MAX-DISTANCE ANGLE DX DY [GROUP ALLIANCE POSE [linked]]
//                                                the cover point above: its descriptor, cover
//                                                direction, restrictions and pose type
//   usable-markup MAX-USERS                      the use record above is a usable markup (its
//                                                spots the approach slots; -1: unlimited users)
//   passage X Y Z CAPACITY                       a passage point taking 0 to 8 NPCs at once

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/instance/units/UnitAiData.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/script/VariableAssignmentWriter.h"

namespace packer {

using AiPoint = std::array<float, 3>;

/// What a walker does at a waypoint: whether and how long it stops, the animations it plays.
struct WaypointStopSource {
  uint8_t flags = 0;  ///< zyn::WaypointPoint::kTurnAtStop, kAnimationsInOrder
  float chance = 0.0f;
  int32_t mostAnimations = 0;
  float leastWait = 0.0f;
  float mostWait = 0.0f;
  float yaw = 0.0f;  ///< degrees
  std::vector<int32_t> animations;
};

struct WaypointSetSource {
  int8_t mode = 0;
  float speed = 0.0f;  ///< the speed value it gives its walkers; 0: theirs
  uint8_t flags = 0;   ///< WaypointSet::kNotInModeOne
  std::vector<AiPoint> points;
  std::vector<uint32_t> introIds;  ///< per point, 0: none (as many as points once laid out)
  std::vector<int8_t> levels;      ///< per point; a point without one gets the default level
  std::vector<std::vector<AssignmentSource>> assignments;  ///< per point (as many as points once laid out)
  std::vector<WaypointStopSource> stops;  ///< per point (as many as points once one is given)
  std::vector<AssignmentSource> setAssignments;  ///< applied to whoever walks the set
};

struct UseRecordSource {
  AiPoint position = {};
  float reuseDelay = 0.0f;
  float spotDelay = 0.0f;
  bool disabled = false;
  bool usable = false;     ///< a usable markup, its spots the approach slots
  int16_t maxUsers = 0;    ///< its user slots; negative: unlimited
  std::vector<AiPoint> spots;
};

struct UsableObjectSource {
  AiPoint position = {};
  bool disabled = false;
  bool attached = false;  ///< follows a segment of the instance with the intro id
  uint32_t attachIntroId = 0;
  uint8_t attachKind = 0;
  int16_t attachIndex = 0;
  int16_t markupId = -1;  ///< none
  uint8_t markupSource = 0;
  float useRadius = 0.0f;
  float approachAngle = 180.0f;  ///< degrees: by default users come from anywhere
  float facingAngle = 180.0f;
  float approachFactor = 1.0f;
  bool wide = false;
  int32_t groupId = 0;
  int32_t category = 0;
  bool alwaysAvailable = false;
  std::vector<AssignmentSource> assignments;
};

struct SquadMarkerSource {
  AiPoint position = {};
  float radius = 0.0f;
  float reuseDelay = 0.0f;
  int32_t capacity = 0;
  float holdTime = 0.0f;
  float holdDuration = 0.0f;
  float spacing = 0.0f;
};

struct CoverPointSource {
  AiPoint position = {};
  bool described = false;  ///< a descriptor follows
  zyn::CoverDescriptor descriptor = {0, -1, 0.0f, 180.0f, {}, 0, 0, 0, {}, 0, {}, 0};
  std::array<float, 2> direction = {0.0f, 1.0f};
  int16_t group = 0;
  int16_t alliance = 0;
  uint8_t poseType = 0;
  bool linkedPosition = false;
  uint32_t maxOccupants = 0;
  std::vector<int32_t> links;  ///< indices of this unit's cover points
};

struct PassagePointSource {
  AiPoint position = {};
  int32_t capacity = 0;
};

struct ExitSubPointSource {
  AiPoint position = {};
  AiPoint direction = {};
  int32_t exitCommand = 0;
};

struct ExitPointSource {
  AiPoint position = {};
  AiPoint direction = {};
  uint32_t flags = 0;  ///< zyn::ExitPoint::kEnabled, kHidden
  int32_t alliance = 0;
  int32_t spawnGroup = -1;
  int32_t exitCommand = 0;
  std::vector<int32_t> excluded;
  std::vector<ExitSubPointSource> subPoints;
};

struct UnitAiSource {
  std::vector<WaypointSetSource> waypointSets;
  std::vector<UseRecordSource> useRecords;
  std::vector<UsableObjectSource> usableObjects;
  std::vector<SquadMarkerSource> squadMarkers;
  std::vector<CoverPointSource> coverPoints;
  std::vector<PassagePointSource> passagePoints;
  std::vector<ExitPointSource> exitPoints;

  bool Empty() const {
    return waypointSets.empty() && useRecords.empty() && usableObjects.empty() && squadMarkers.empty() &&
           coverPoints.empty() && passagePoints.empty() &&
           exitPoints.empty();
  }
};

/// True when the key is one of the statements above (`handled`), with it applied; false with
/// `problem` set when it is malformed or out of place.
bool ReadUnitAiLine(const std::string& key, std::istringstream& tokens, UnitAiSource* ai, bool* handled,
                    std::string* problem);
/// Writes the AI block (none when the source has no markers) and points the contents record
/// at `contents` at it; cover links name the unit `unitId`.
void LayOutUnitAiData(ByteLayout& out, uint32_t contents, const UnitAiSource& ai, int32_t unitId);

}  // namespace packer
