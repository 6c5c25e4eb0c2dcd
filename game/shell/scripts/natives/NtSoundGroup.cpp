/*
 * Lets scripts read and change sound mix entries, with the value holding nothing but the entry's
 * index. Two templates, fixed at compile time by GroupValue and a shift flag, supply the natives
 * besides the comparison. Each call reads the index from the cell and goes to the shared mix
 * table, so no state is kept here.
 */
#include "game/shell/scripts/natives/NtSoundGroup.h"

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/sound/SoundMixTable.h"

namespace zyn {

namespace {

enum GroupValue { kVolume, kPitch, kLevelTwo };

int32_t GroupIndex(const void* self) { return static_cast<int32_t>(LoadWord(static_cast<const uint8_t*>(self))); }

// Two values are the same when their indices match, whether or not the table has such an entry.
void SoundGroupSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  StoreBoolResult(result, GroupIndex(self) == GroupIndex(other));
}

template <GroupValue which>
void SoundGroupValue(void* self, uint32_t, const uint32_t*, void* result) {
  const SoundMixEntry* entry = GetSoundMixTable().Entry(GroupIndex(self));
  float value = 0.0f;
  // A missing entry leaves the 0 set above, so the lookup result must be tested before live is
  // read.
  if (entry != nullptr) value = which == kVolume ? entry->live.volume : which == kPitch ? entry->live.pitch : entry->live.levelTwo;
  StoreFloatResult(result, value);
}

template <GroupValue which, bool shift>
void SoundGroupMove(void* self, uint32_t n, const uint32_t* a, void*) {
  SoundMixTable& table = GetSoundMixTable();
  const int32_t index = GroupIndex(self);
  // Argument 0 is the amount and argument 1 the seconds, for setting and shifting alike.
  const float amount = FloatArgument(n, a, 0);
  const float seconds = FloatArgument(n, a, 1);
  // The table ignores an index outside it: no move.
  switch (which) {
    case kVolume: shift ? table.ShiftVolume(index, amount, seconds) : table.SetVolume(index, amount, seconds); break;
    case kPitch: shift ? table.ShiftPitch(index, amount, seconds) : table.SetPitch(index, amount, seconds); break;
    case kLevelTwo:
      shift ? table.ShiftLevelTwo(index, amount, seconds) : table.SetLevelTwo(index, amount, seconds);
      break;
  }
}

// Positions 1 to 3 read, 4 to 6 set and 7 to 9 shift, each in the order volume, pitch, level two;
// position 8, for instance, ends in ShiftPitch.
constexpr BuiltNative kSoundGroupNatives[] = {
    {0, &SoundGroupSame},
    {1, &SoundGroupValue<kVolume>},
    {2, &SoundGroupValue<kPitch>},
    {3, &SoundGroupValue<kLevelTwo>},
    {4, &SoundGroupMove<kVolume, false>},
    {5, &SoundGroupMove<kPitch, false>},
    {6, &SoundGroupMove<kLevelTwo, false>},
    {7, &SoundGroupMove<kVolume, true>},
    {8, &SoundGroupMove<kPitch, true>},
    {9, &SoundGroupMove<kLevelTwo, true>},
};

}  // namespace

std::span<const BuiltNative> SoundGroupNatives() { return kSoundGroupNatives; }

}  // namespace zyn
