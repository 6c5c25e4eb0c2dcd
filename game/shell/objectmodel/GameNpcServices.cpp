/*
 * Connects the NPC code to the game's flow flags, time-scale manager and sound components. Two
 * small stateless adapters go into the shell and sound slots, and the install function then runs
 * the NPC side's own installers, so one call sets up the whole group. Sound requests for an
 * instance without the needed component are dropped silently.
 */
#include "game/shell/objectmodel/GameNpcServices.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcCombatAnswers.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcItemServices.h"
#include "game/npc/body/NpcRopeArrows.h"
#include "game/npc/conduct/NpcCarryOperations.h"
#include "game/npc/conductor/ConductorAttackAnswers.h"
#include "game/npc/conductor/ConductorGroupTest.h"
#include "game/npc/conductor/ConductorLinkTraversal.h"
#include "game/npc/conductor/ConductorMeleeAnswers.h"
#include "game/npc/locomotion/NpcBodyTurnsInstall.h"
#include "game/npc/locomotion/NpcInstanceStep.h"
#include "game/npc/locomotion/NpcProjectileMotion.h"
#include "game/npc/senses/NpcSenseServices.h"
#include "game/npc/threat/NpcContacts.h"
#include "game/npc/threat/NpcStimuli.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/SoundComponent.h"

namespace zyn {

namespace {

class GameNpcShell final : public NpcShell {
 public:
  bool AiSuppressed() override { return (GetGameFlowState().flagsA & kFlagsAStreamingOnly) != 0; }
  void AddToTimeScaleList(Instance& instance) override {
    TimeScaleManager& manager = GetTimeScaleManager();
    // The membership test keeps a repeated add from entering the same handle twice. Entries are
    // keyed by the instance's handle, here and in the removal.
    if (!manager.IsExemptInstance(instance.handle)) manager.AddExemptInstance(instance.handle);
  }
  void RemoveFromTimeScaleList(Instance& instance) override { GetTimeScaleManager().RemoveExemptInstance(instance.handle); }
};

class GameNpcSounds final : public NpcSounds {
 public:
  void PlayCue(Instance& npc, int32_t cue) override {
    SoundComponent* sounds = GetSoundComponent(&npc);
    // A cue is an index into this instance's own sounds: with five sounds, 0 to 4 play and 5 or -1
    // is ignored. The sign is tested before the cast, which would turn -1 into a huge index.
    if (sounds != nullptr && cue >= 0 && static_cast<uint32_t>(cue) < sounds->SoundCount())
      sounds->Play(static_cast<uint32_t>(cue), 0, kDefaultAttachmentRef);
  }
  void SetVoice(Instance& npc, uint16_t voiceId) override {
    // Stores the variant on the bark component and plays nothing itself.
    if (BarkComponent* voice = FindBarkComponent(&npc)) voice->voiceVariant = voiceId;
  }
  void PlayVoiceEntry(Instance& npc, uint32_t index) override {
    // The index is handed on unchecked, unlike the cue above.
    if (BarkComponent* voice = FindBarkComponent(&npc)) voice->PlayBarkByIndex(index);
  }
};

}  // namespace

void InstallGameNpcServices() {
  // Both adapters are static so that they live on after this function returns.
  static GameNpcShell shell;
  static GameNpcSounds sounds;
  NpcShellSlot().Install(shell);
  NpcSoundsSlot().Install(sounds);
  InstallNpcCombatAnswers();
  InstallConductorLinkTraversal();
  InstallConductorMeleeAnswers();
  InstallConductorAttackAnswers();
  InstallNpcCarryOperations();
  InstallNpcItemServices();
  InstallNpcRopeArrows();
  InstallConductorGroupTest();
  InstallNpcProjectileMotion();
  InstallNpcBodyTurns();
  InstallNpcInstanceStep();
  InstallNpcSenseServices();
  InstallConductorStimulusSink();
  InstallNpcProxyHooks();
}

}  // namespace zyn
