#include "game/npc/senses/NpcSightQuery.h"

#include "game/npc/NpcComponent.h"

void NpcSightQuery::Init(zyn::Instance* from, zyn::Instance* towards) {
  range = kDefaultRange;
  resultFlags &= kKeptResultFlag;
  npcInstance = from;
  target = towards;
  npc = GetInstanceNpcComponent(from);
  hitInstance = nullptr;
  hitObject = nullptr;
  hitIndex = -1;
}
