/*
 * Handles a content pack's data in two steps: ReadDlcDataLine collects statements into a
 * DlcDataSource, and WriteDlcDataRecord turns the finished source into an object's record.
 * Statements may come in any order, and a statement left out keeps the default from DlcDataSource.
 */
#include "tools/packer/objects/items/DlcDataWriter.h"

#include "online/DLCManager.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

// The two limits are the largest uint16_t and int32_t, matching the fields they are read into.
constexpr long long kObjectIdLimit = 0xFFFF;
constexpr long long kModeLimit = 0x7FFFFFFF;

}  // namespace

bool ReadDlcDataLine(const std::string& keyword, std::istringstream& in, DlcDataSource* source, std::string* problem) {
  if (keyword == "tables") {
    // Values are read straight into the source, so a line that fails part way may leave some of
    // them changed; a source is fit to write only if its lines all succeeded.
    if (Read(in, &source->loadoutTable, 0, kObjectIdLimit) && Read(in, &source->achievementTable, 0, kObjectIdLimit) &&
        Read(in, &source->outfitTable, 0, kObjectIdLimit) && AtEnd(in))
      return true;
    return Fail(problem, "expected tables LOADOUTS ACHIEVEMENTS OUTFITS (object ids 0 to 65535)");
  }
  if (keyword == "mode") {
    if (Read(in, &source->mode, 0, kModeLimit) && AtEnd(in)) return true;
    return Fail(problem, "expected mode 0 or more (13: every mode)");
  }
  return Fail(problem, "unknown content pack statement " + keyword);
}

void WriteDlcDataRecord(const DlcDataSource& source, ObjectContents* object) {
  using zyn::GlobalDLCData;
  ByteLayout out;
  // The pack's game-mode table (at +8, as in the game-flow record) lists no modes.
  const uint32_t record = out.Append(GlobalDLCData::kMinimumSize);
  out.Put<uint16_t>(record + GlobalDLCData::kLoadoutTableOffset, source.loadoutTable);
  out.Put<uint16_t>(record + GlobalDLCData::kAchievementTableOffset, source.achievementTable);
  out.Put<uint16_t>(record + GlobalDLCData::kOutfitTableOffset, source.outfitTable);
  out.Put<int32_t>(record + GlobalDLCData::kGameModeOffset, source.mode);
  // Bytes and pointers are moved out together, since the noted pointers refer to places in those
  // bytes. They replace any record the object had.
  object->record = std::move(out.bytes);
  object->recordPointers = std::move(out.pointers);
}

}  // namespace packer
