// The objective records of a game mode's rules and the objectives' save block: the records
// filed by the objective manager (and one more cut to any length), the save block read over
// them, the unit events its rows name applied, and what the HUD reads walked; a block the
// manager writes must read back.
//
// Input: 4 bytes giving how many primaries, challenges, second primaries and tutorials (each
// byte modulo 4), then their records back to back (zero-filled where the input ends), then
// the save block; when the first byte's top bit is set, the save block's first half is also
// filed as a record of its own length.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "game/ui/map/ObjectiveData.h"
#include "game/ui/map/ObjectiveSaveBlock.h"

namespace {

constexpr size_t kCountBytes = 4;
constexpr uint32_t kMaxPerList = 4;

struct RecordLists {
  std::vector<uint8_t> bytes;
  uint32_t counts[4];
  static constexpr uint32_t kRecordBytes[4] = {zyn::ObjectiveData::kPrimaryBytes, zyn::ObjectiveData::kRecordBytes,
                                               zyn::ObjectiveData::kPrimaryBytes, zyn::ObjectiveData::kTutorialBytes};
};

uint64_t WalkWhatTheHudReads(zyn::MissionObjectiveManagerImpl& manager) {
  uint64_t total = static_cast<uint64_t>(manager.CurrentObjectiveState()) + manager.ObjectiveCount();
  for (uint32_t j = 0; j <= manager.SubObjectiveCount(); ++j) {
    total += static_cast<uint64_t>(manager.SubObjectiveState(j));
    total += static_cast<uint64_t>(manager.SubObjectiveWorldPosition(j).x != 0.0f);
  }
  for (uint32_t i = 0; manager.GetActiveSecondary(i) != nullptr; ++i) total += manager.GetActiveSecondary(i)->Id();
  zyn::ObjectiveSaveRow listed[8];
  total += manager.ListObjectives(listed, 8);
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kCountBytes || size > (1u << 16)) return 0;
  RecordLists lists;
  size_t recordBytes = 0;
  for (int l = 0; l < 4; ++l) {
    lists.counts[l] = data[l] % kMaxPerList;
    recordBytes += size_t{lists.counts[l]} * RecordLists::kRecordBytes[l];
  }
  const uint8_t* body = data + kCountBytes;
  const size_t bodySize = size - kCountBytes;
  const size_t recordsGiven = bodySize < recordBytes ? bodySize : recordBytes;
  lists.bytes.assign(recordBytes, 0);
  if (recordsGiven != 0) memcpy(lists.bytes.data(), body, recordsGiven);
  const uint8_t* save = body + recordsGiven;
  const uint32_t saveSize = static_cast<uint32_t>(bodySize - (save - body));

  zyn::GameRulesObjectives rules;
  zyn::ObjectiveRecordList* ordered[4] = {&rules.primaries, &rules.challenges, &rules.secondPrimaries, &rules.tutorials};
  size_t at = 0;
  for (int l = 0; l < 4; ++l) {
    *ordered[l] = {lists.bytes.data() + at, lists.counts[l]};
    at += size_t{lists.counts[l]} * RecordLists::kRecordBytes[l];
  }

  zyn::MissionObjectiveManagerImpl manager;
  manager.CreateFromGameRules(rules);
  // A record copied out alone, so one read past its length is caught.
  std::vector<uint8_t> cut(save, save + saveSize / 2);
  if ((data[0] & 0x80) != 0) manager.AddObjective(zyn::ObjectiveData(cut.data(), static_cast<uint32_t>(cut.size())));

  uint64_t total = 0;
  if (manager.ReadSave(saveSize != 0 ? save : nullptr, saveSize)) {
    zyn::ObjectiveSaveHead head;
    memcpy(&head, save, sizeof(head));
    std::vector<zyn::UnitObjectiveEvent> events;
    for (uint32_t i = 0; i < head.count; ++i) {
      zyn::ObjectiveSaveRow row;
      memcpy(&row, save + sizeof(head) + sizeof(row) * i, sizeof(row));
      events.push_back({row.id, static_cast<uint32_t>(row.count)});
    }
    manager.ApplyUnitObjectiveEvents(events.data(), static_cast<uint32_t>(events.size()));
  }
  total += WalkWhatTheHudReads(manager);

  std::vector<uint8_t> written(manager.GetSaveSize());
  manager.WriteSave(written.data(), static_cast<uint32_t>(written.size()));
  if (!manager.ReadSave(written.data(), static_cast<uint32_t>(written.size()))) __builtin_trap();
  total += WalkWhatTheHudReads(manager);
  manager.Reset();
  manager.Clear();
  return total == 0xFFFFFFFFFFFFull ? 1 : 0;
}
