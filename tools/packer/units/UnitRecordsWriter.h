#pragma once
// Writes a unit's placement (intro) and IMF model lists as the unit data holds them: a
// pointer list of each, then the records (an intro with a path gets its path data, whose
// position channel runs through the path's points). Unit fixtures and the unit contents
// build on it.
//
//   packer::ByteLayout out;
//   packer::UnitRecordListOffsets at = packer::AppendUnitRecordLists(out, intros, imfs);
//   // at.introList: introCount pointer words, each to a 240-byte IntroRecord

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/graphs/ActionGraphWriter.h"

namespace packer {

/// A point of a placement's path: its time (30 Hz frames) and position.
struct PathPoint {
  float time;
  float position[3];
};

/// A default of a placement's persistent variable: its symbol id, kind (0 bool, 1 int, 2
/// float) and starting value's word.
struct PersistentDefaultSource {
  uint16_t name;
  int32_t kind;
  uint32_t value;
};

struct IntroSource {
  uint16_t objectId = 0;
  uint32_t uniqueId = 0;
  int32_t part = -1;
  float position[3] = {};
  uint8_t birthFlags = 0;
  uint8_t introFlags = 0;
  std::vector<int32_t> linkedIntros = {};  // intro-list indexes of the placements it waits for (-1: none)
  /// A path the placement rides (its position channel through these points; none: no path)
  /// and its path word (kind in the low four bits: 1, 2, 4, 8 play once, loop, counted, back
  /// and forth).
  std::vector<PathPoint> path = {};
  uint32_t pathWord = 0;
  /// The placement's birth-data record (its kind word first), pointed to by the record's birth
  /// parameters; empty: none.
  std::vector<uint8_t> birthData = {};
  /// The placement's action graph (data/graphs/FILE.graph.txt; empty: none), written into the
  /// unit's data and pointed to by the record; its instance gets it with its panels.
  std::string graphFile = {};
  ActionGraphSource graph = {};
  /// The placement's persistent defaults: a table the record points to from +36 with its count
  /// at +32 (inside the bytes inline records share); empty: none.
  std::vector<PersistentDefaultSource> persistentDefaults = {};
};

struct ImfSource {
  int32_t part = -1;
  std::string modelFileName;  // empty: no model of its own
  uint32_t word136 = 0;
  float streamingRadius = 0.0f;
  /// The level model entry it draws and collides with (the shader library section's data
  /// entry of that key; 0: none).
  uint32_t modelKey = 0;
  /// Where it stands in its unit (rows: x, y, z axes, then the position).
  float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  /// Its distance scale and offset as its level chain folds them (1 and 0: as measured).
  float scale = 1.0f;
  float offset = 0.0f;
  /// Its flag byte (UnitImfRecord's bits).
  uint8_t flags = 0;
};

/// Where the lists went in the layout.
struct UnitRecordListOffsets {
  uint32_t introList = 0;
  uint32_t introCount = 0;
  uint32_t imfList = 0;
  uint32_t imfCount = 0;
};

UnitRecordListOffsets AppendUnitRecordLists(ByteLayout& out, const std::vector<IntroSource>& intros,
                                            const std::vector<ImfSource>& imfs);

}  // namespace packer
