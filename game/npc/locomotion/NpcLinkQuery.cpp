/*
 * Passes link queries to the traversal steps in force and finds the instance a link belongs to.
 */
#include "game/npc/locomotion/NpcLinkQuery.h"

#include "bfx/planner/links/LinkCreation.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/locomotion/NpcLinkTraversalSteps.h"

// `answer` is not cleared here, so it means something only after a true result.
bool LinkQuery::Init(const bfx::ResourceHandle& queried, const zyn::Vector3& at, float with) {
  link = queried;
  point = at;
  value = with;
  kind = kKind;
  return GetNpcLinkTraversalSteps().RunLinkQuery(*this);
}

zyn::Instance* GetLinkOwnerInstance(const bfx::ResourceHandle& link) {
  if (!link.IsValid()) return nullptr;
  bfx::LinkDat params;
  bfx::GetLinkDat(link, &params);
  return params.m_userWord != 0 ? zyn::FindInstanceByIntroID(params.m_userWord) : nullptr;
}
