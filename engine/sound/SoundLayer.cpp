/*
 * Forwards the shell's calls to the sound system's free functions, adding little state beyond the
 * stream folders and a table of variables. Start brings the system up; once the global banks are
 * resident, OnGlobalBanksLoaded validates their sound record and builds the mix table and bark
 * groups from it. Game-specific work, such as barks and components, goes through the installed
 * component hooks.
 */
#include "engine/sound/SoundLayer.h"

#include <string>

#include "engine/core/log/Log.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundComponentHooks.h"
#include "engine/sound/SoundModeRequests.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundSummary.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/sound/stream/StreamMemory.h"
#include "engine/sound/voice/SoundVoice.h"

namespace zyn {

namespace {

/// Sound-mode requests reach the mix table's latch.
class MixSoundModeRequests final : public SoundModeRequests {
 public:
  void SetSoundModeRequest(int32_t mode, int32_t level) override { RequestSoundMode(mode, level); }
};

}  // namespace

void SoundSystemLayer::Start(uint32_t) {
  // Static, so the installed object outlives this call.
  static MixSoundModeRequests requests;
  SoundModeRequestsSlot().Install(requests);
  InitStreamMemory();
  InitSound();
}

void SoundSystemLayer::SetStreamFolders(const char* audioStreams, const char* cinematicStreams) {
  // The pointers are stored, not the text, so the caller's strings must stay alive as long as the
  // layer may read them.
  audioStreams_ = audioStreams != nullptr ? audioStreams : "";
  cinematicStreams_ = cinematicStreams != nullptr ? cinematicStreams : "";
  // Streams of the old folders stop first; music lives beside the audio folder, under the root.
  StopAllSoundStreams();
  SetSoundStreamFolder(audioStreams_);
  SetCinematicStreamFolder(cinematicStreams_);
  std::string root = audioStreams_;
  const std::string audioFolder = "audio\\streams\\";
  if (root.size() >= audioFolder.size() && root.compare(root.size() - audioFolder.size(), audioFolder.size(), audioFolder) == 0)
    root.resize(root.size() - audioFolder.size());
  SetSoundDataRoot(root.c_str());
}

// The zyn:: qualifier selects the free function; without it the member would call itself
// endlessly.
void SoundSystemLayer::UpdateSoundStreams(float t) { zyn::UpdateSoundStreams(t); }
void SoundSystemLayer::UpdateSound(float t) { zyn::UpdateSound(t); }
void SoundSystemLayer::Step(float dt) { zyn::UpdateSound(dt); }
void SoundSystemLayer::Pause(uint32_t argument) { PauseSoundGroups(static_cast<int32_t>(argument)); }
void SoundSystemLayer::Resume(uint32_t argument) { ResumeSoundGroups(static_cast<int32_t>(argument)); }

void SoundSystemLayer::IdleUpdate() { UpdateSoundLight(); }

void SoundSystemLayer::StopLevelSounds() { StopAllSounds(); }

void SoundSystemLayer::StopAll() { StopAllSounds(); }

// The fraction is dropped: 127.9 is passed on as 127.
void SoundSystemLayer::SetVolume(int group, float volume) { SetSoundOptionVolume(group, static_cast<int32_t>(volume)); }

void SoundSystemLayer::Reset() {
  ResetSoundMix();
  GetSoundComponentHooks().ResetBarks();
}

void SoundSystemLayer::UpdateSoundComponents() { GetSoundComponentHooks().UpdateComponents(); }

void SoundSystemLayer::SetSoundVariable(uint32_t index, float value) {
  // Indices from 32 up are ignored here and read back as 0 through SoundVariable.
  if (index < kVariables) variables_[index] = value;
}

void SoundSystemLayer::OnGlobalBanksLoaded() {
  const uint32_t id = FindObjectIDByName("globalsoundinfo");
  // The name may be unknown, the object not resident, or its data record absent; each case ends in
  // the same log line and leaves the mix table unbuilt.
  ObjectRecord* record = id != 0 ? IsObjectResident(id) : nullptr;
  if (record == nullptr || record->state != kObjectResident || record->data->dataRecord.Get() == nullptr) {
    Log("[Sound] No global sound data: the mix table stays empty");
    return;
  }
  auto* data = static_cast<uint8_t*>(record->data->dataRecord.Get());
  // A non-null result is the reason for refusal. This must pass before the bytes are viewed as a
  // GlobalSoundInfo.
  if (const char* problem = CheckGlobalSoundInfo(data, record->dataRecordSize)) {
    Log("[Sound] The global sound data is refused: %s", problem);
    return;
  }
  auto* info = reinterpret_cast<GlobalSoundInfo*>(data);
  // The record is published before the mix table is built, and the bark groups are handed over
  // last.
  SetGlobalSoundInfo(info);
  InitSoundMixTable();
  GetSoundComponentHooks().SetUpBarkGroups(info->barkGroups.Get(), info->barkGroupCount, info->barkGroupSize);
}

void SoundSystemLayer::Shutdown() {
  // The summary is logged while the engine is still up.
  LogSoundSummary();
  ShutdownSoundEngine();
}

ServiceSlot<SoundLayer>& SoundLayerSlot() {
  static SoundSystemLayer layer;
  static ServiceSlot<SoundLayer> slot(layer, ServiceDefault::kReal);
  return slot;
}

SoundLayer& GetSoundLayer() { return SoundLayerSlot().Get(); }

}  // namespace zyn
