/*
 * Ties sound resources to the graphs that read them in place: a resource is checked when
 * constructed, and on release the graphs depending on it are stopped through ReleaseSoundData.
 */
#include "engine/sound/SoundSections.h"

#include "engine/core/log/Log.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/WaveSection.h"
#include "engine/sound/plex/SoundResourceCheck.h"

namespace zyn {

void SoundResourceType::OnConstruct(uint32_t id) {
  auto* data = static_cast<uint8_t*>(FindDTPData(id));
  ResolveSection* section = GetResolveSection(kSoundResourceSection);
  if (data == nullptr || section == nullptr) return;
  const uint32_t size = section->GetRecordSize(static_cast<ResolveHandle>(id));
  if (const char* problem = CheckSoundResource(data, size)) {
    // Data shorter than four bytes is only logged, since writing the kind would run past its end.
    Log("Sound resource %u refused: %s", id, problem);
    // A root of no kind builds nothing, whatever reaches it.
    if (size >= sizeof(int32_t)) reinterpret_cast<SoundDefinition*>(data)->root.kind = -1;
  }
}

void SoundResourceType::OnRelease(uint32_t id) {
  if (const void* data = FindDTPData(id)) ReleaseSoundData(data);
}

void InstallSoundSections() {
  // Static because the handler table is given its address and can call it long after this function
  // returns.
  static SoundResourceType soundResources;
  SetResourceTypeHandler(kSoundResourceType, &soundResources, 1);
  InstallWaveSection();
}

}  // namespace zyn
