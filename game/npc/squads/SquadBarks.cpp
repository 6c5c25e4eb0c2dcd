// The squad's barks: one member speaks for the squad, in the words its NPC definition gives for
// the bark's kind.
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/squads/Squad.h"

namespace {

// A squad of fewer members has nobody to bark to.
constexpr int32_t kFewestToBark = 2;

}  // namespace

void Squad::Bark(uint32_t kind) {
  if (kind >= NpcData::kSquadBarkKinds || memberCount < kFewestToBark) return;
  NpcComponent* speaker = MemberNpcAt(leader);
  if (speaker == nullptr) speaker = NearestMemberNpc(true);
  if (speaker == nullptr) return;
  const int32_t entry = speaker->npcData->squadBarks[kind].voiceEntry;
  if (entry != NpcSquadBark::kNone) speaker->PlayVoiceEntry(entry);
}
