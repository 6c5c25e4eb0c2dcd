/*
 * Builds objective and tutorial records as flat byte buffers whose field offsets come from
 * ObjectiveData and TutorialSettings. A record starts zero-filled with its shared fields set, and
 * later calls patch that same buffer in place. Sub-objectives sit inside the primary's buffer as
 * fixed-size slots after its head, so a primary has to exist before they are added, and they have
 * to be added before one can be marked by id. Functions that return bool answer false before
 * writing anything.
 */
#include "tools/packer/archives/ObjectiveRecordWriter.h"

#include <cstring>

#include "game/ui/map/ObjectiveData.h"
#include "game/ui/map/TutorialSettings.h"

namespace packer {
namespace {

using zyn::ObjectiveData;

// Copies bytes in the host's byte order, so the offset needs no alignment. Callers name T
// explicitly because it sets how many bytes are written; the offset is not checked against the
// buffer.
template <typename T>
void Put(uint8_t* record, uint32_t at, T value) {
  std::memcpy(record + at, &value, sizeof(value));
}

template <typename T>
T Get(const uint8_t* record, uint32_t at) {
  T value;
  std::memcpy(&value, record + at, sizeof(value));
  return value;
}

// The fields every kind shares: type, id and the two texts.
std::vector<uint8_t> RecordOf(uint32_t bytes, uint32_t type, uint32_t id, uint16_t titleId, uint16_t descriptionId) {
  // Zero-filling gives every field not written later a defined value of 0.
  std::vector<uint8_t> record(bytes, 0);
  Put<uint32_t>(record.data(), ObjectiveData::kTypeAt, type);
  Put<uint32_t>(record.data(), ObjectiveData::kIdAt, id);
  Put<uint16_t>(record.data(), ObjectiveData::kTitleAt, titleId);
  Put<uint16_t>(record.data(), ObjectiveData::kDescriptionAt, descriptionId);
  return record;
}

}  // namespace

std::vector<uint8_t> PrimaryObjectiveRecord(uint32_t id, uint16_t titleId, uint16_t descriptionId, uint16_t unitId) {
  std::vector<uint8_t> record = RecordOf(ObjectiveData::kPrimaryBytes, zyn::kPrimaryObjective, id, titleId, descriptionId);
  record[ObjectiveData::kListedAt] = 1;
  Put<uint16_t>(record.data(), ObjectiveData::kUnitAt, unitId);
  return record;
}

// Expects a buffer of the size PrimaryObjectiveRecord makes. Answers false once kMaxSubObjectives
// slots are taken.
bool AddSubObjectiveRecord(std::vector<uint8_t>& primary, uint32_t id, uint16_t titleId, uint32_t total,
                           bool autoStart) {
  uint32_t index = 0;
  std::memcpy(&index, primary.data() + ObjectiveData::kSubCountAt, sizeof(index));
  if (index >= ObjectiveData::kMaxSubObjectives) return false;
  // The current count doubles as the next free slot: with 2 stored, the new one lands 2 *
  // kSubObjectiveBytes past the head and the count becomes 3.
  uint8_t* sub = primary.data() + ObjectiveData::kPrimaryHeadBytes + index * ObjectiveData::kSubObjectiveBytes;
  Put<uint32_t>(sub, ObjectiveData::kTypeAt, zyn::kSubObjective);
  Put<uint32_t>(sub, ObjectiveData::kIdAt, id);
  Put<uint16_t>(sub, ObjectiveData::kTitleAt, titleId);
  Put<uint32_t>(sub, ObjectiveData::kTotalAt, total);
  sub[ObjectiveData::kListedAt] = 1;
  sub[ObjectiveData::kAutoStartAt] = autoStart ? 1 : 0;
  primary[ObjectiveData::kHasSubObjectivesAt] = 1;
  Put<uint32_t>(primary.data(), ObjectiveData::kSubCountAt, index + 1);
  return true;
}

// The record's own id is tried first, so it wins over a sub-objective with the same id.
bool MarkObjectiveSavesProgress(std::vector<uint8_t>& record, uint32_t id) {
  if (record.size() < ObjectiveData::kRecordBytes) return false;
  uint8_t* found = nullptr;
  if (Get<uint32_t>(record.data(), ObjectiveData::kIdAt) == id) found = record.data();
  // The size test comes first, so a shorter record counts as having no sub-objectives and its flag
  // byte is not read.
  const uint32_t subs = record.size() >= ObjectiveData::kPrimaryBytes && record[ObjectiveData::kHasSubObjectivesAt] != 0
                            ? Get<uint32_t>(record.data(), ObjectiveData::kSubCountAt)
                            : 0;
  // The count comes from the record's bytes, so the second limit keeps the search within the
  // slots.
  for (uint32_t i = 0; found == nullptr && i < subs && i < ObjectiveData::kMaxSubObjectives; ++i) {
    uint8_t* sub = record.data() + ObjectiveData::kPrimaryHeadBytes + i * ObjectiveData::kSubObjectiveBytes;
    if (Get<uint32_t>(sub, ObjectiveData::kIdAt) == id) found = sub;
  }
  if (found == nullptr) return false;
  // OR keeps the listed value already in this byte.
  found[ObjectiveData::kListedAt] |= ObjectiveData::kSavesProgressBit;
  return true;
}

// Carries the primary type but, unlike a primary, leaves the listed byte 0.
std::vector<uint8_t> TutorialRecord(uint32_t id, uint16_t titleId, uint16_t descriptionId) {
  return RecordOf(ObjectiveData::kTutorialBytes, zyn::kPrimaryObjective, id, titleId, descriptionId);
}

bool SetTutorialSettings(std::vector<uint8_t>& tutorial, const TutorialSettingsSource& settings) {
  using zyn::TutorialSettings;
  if (tutorial.size() < ObjectiveData::kTutorialBytes) return false;
  tutorial[ObjectiveData::kExtraFlagAt] = 1;
  // TutorialSettings offsets count from this embedded record, not from the tutorial's start.
  uint8_t* extra = tutorial.data() + ObjectiveData::kExtraRecordAt;
  Put<uint32_t>(extra, TutorialSettings::kDisplayTypeAt, settings.displayType);
  Put<uint32_t>(extra, TutorialSettings::kActionAt, settings.action);
  Put<int32_t>(extra, TutorialSettings::kLargestShowingsAt, settings.largestShowings);
  Put<int32_t>(extra, TutorialSettings::kPromptNumberAt, settings.promptNumber);
  Put<uint16_t>(extra, TutorialSettings::kLabelAt, settings.labelKey);
  Put<uint16_t>(extra, TutorialSettings::kTrainingTextAt, settings.trainingTextKey);
  extra[TutorialSettings::kAllowBackAt] = settings.allowsBack ? 1 : 0;
  extra[TutorialSettings::kSecondPageAt] = settings.secondPage ? 1 : 0;
  extra[TutorialSettings::kEndsPauseAt] = settings.endsPause ? 1 : 0;
  Put<uint32_t>(extra, TutorialSettings::kSecondActionAt, settings.secondAction);
  Put<uint16_t>(extra, TutorialSettings::kSecondNameAt, settings.secondNameKey);
  Put<uint16_t>(extra, TutorialSettings::kSecondDescriptionAt, settings.secondDescriptionKey);
  Put<uint16_t>(extra, TutorialSettings::kSecondLabelAt, settings.secondLabelKey);
  extra[TutorialSettings::kSecondHoldAt] = settings.secondHolds ? 1 : 0;
  return true;
}

}  // namespace packer
