// The global sound data: arbitrary bytes placed low and relocated as the loader would (words
// with the top bit set become addresses in or just past the block), checked, and when the
// check passes, the mix table built over them, stepped and driven through its options,
// mutes and pause groups. No crash, no access outside the block.
#include <cstddef>
#include <cstdint>

#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundMixTable.h"
#include "fuzz/LowBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (64u << 10)) return 0;
  fuzz::LowBlock block(data, size);
  block.RelocateMarkedWords(size);
  if (zyn::CheckGlobalSoundInfo(block.get(), static_cast<uint32_t>(size)) != nullptr) return 0;
  zyn::SetGlobalSoundInfo(reinterpret_cast<zyn::GlobalSoundInfo*>(block.get()));
  zyn::InitSoundMixTable();
  zyn::SoundMixTable& table = zyn::GetSoundMixTable();
  for (int32_t option = 0; option < 5; ++option) {
    zyn::SetSoundOptionVolume(option, 64);
    zyn::GetSoundOptionVolume(option);
  }
  zyn::SetSoundMuteOption(1, true);
  zyn::SetSoundMuteOption(2, true);
  zyn::SetPauseGroup(0, true);
  table.SetVolume(1, 0.0f, 0.5f);
  zyn::UpdateSoundMixTable(0.25f);
  zyn::UpdateSoundContexts();
  zyn::ResetSoundMix();
  table.Clear();
  zyn::UpdateSoundContexts();
  zyn::SetGlobalSoundInfo(nullptr);
  return 0;
}
