#pragma once
// Objective records of a game mode's rules, written field by field at the places the
// objective manager reads them (game/ui/map/ObjectiveData.h).
//
//   std::vector<uint8_t> primary = packer::PrimaryObjectiveRecord(100, 12, 13, 10);
//   packer::AddSubObjectiveRecord(primary, 101, 14, 0, true);

#include <cstdint>
#include <vector>

namespace packer {

/// A primary objective (1544 bytes, room for 16 inline sub-objectives), listed, in that unit.
std::vector<uint8_t> PrimaryObjectiveRecord(uint32_t id, uint16_t titleId, uint16_t descriptionId, uint16_t unitId);
/// Places a sub-objective inline in the primary and counts it; false when 16 are there.
bool AddSubObjectiveRecord(std::vector<uint8_t>& primary, uint32_t id, uint16_t titleId, uint32_t total,
                           bool autoStart);
/// Marks the record's progress as saved: the record itself or, for a primary, one of its
/// inline sub-objectives, by id; false when neither has that id.
bool MarkObjectiveSavesProgress(std::vector<uint8_t>& record, uint32_t id);
/// A tutorial (184 bytes) without an extra target.
std::vector<uint8_t> TutorialRecord(uint32_t id, uint16_t titleId, uint16_t descriptionId);

/// What a tutorial's extra record says of it (game/ui/map/TutorialSettings.h).
struct TutorialSettingsSource {
  uint32_t displayType = 0;
  uint32_t action = 0;
  int32_t largestShowings = -1;  ///< negative: no limit
  int32_t promptNumber = 0;
  uint16_t labelKey = 0, trainingTextKey = 0;
  bool allowsBack = false, secondPage = false, endsPause = false;
  uint32_t secondAction = 0;
  uint16_t secondNameKey = 0, secondDescriptionKey = 0, secondLabelKey = 0;
  bool secondHolds = false;
};
/// Writes the settings into the tutorial's extra record and marks it present; false for a
/// record shorter than a tutorial's.
bool SetTutorialSettings(std::vector<uint8_t>& tutorial, const TutorialSettingsSource& settings);

}  // namespace packer
