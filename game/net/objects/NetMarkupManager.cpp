/*
 * Mirrors markup states from the master to the duplicas through one replicated array. Recording,
 * removing and clearing edit the array and raise changed_, and PostUpdate sends it once per frame
 * however many edits were made. On a duplica an array update applies the states at once, while
 * entering the store leaves that to the next PreUpdate. When an element finds no markup,
 * pendingApply_ stays set and the whole array is applied again next frame, which works because
 * states are set and never toggled.
 */
#include "game/net/objects/NetMarkupManager.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupRecords.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetMarkupArray.h"
#include "net/objects/DOOperations.h"

namespace zyn {

namespace {

using Item = Corvane::DDLClassMetaType<Corvane::NetMarkupArrayItem>;
// Width of each half: 5 and 2 pack to 0x0000000200000005, and ApplyMarkups gets 5 back by
// truncating and 2 by shifting down.
constexpr uint32_t kValueBits = 32;

// The two values travel as one 64-bit word, the first in its low half.
uint64_t PackValues(uint32_t first, uint32_t second) { return uint64_t{first} | (uint64_t{second} << kValueBits); }

// The unit record's id goes before the data's id, the same order in which FindMarkupOf searches
// for it on the receiving side.
int16_t MarkupIdOf(const Markup& markup) {
  if (markup.unitRecord != nullptr) return markup.unitRecord->markupId;
  if (markup.data != nullptr) return markup.data->markupId;
  return NetMarkupManager::kNoMarkupId;
}

// The markup of an element: by its unit record's id among the owner's markups, then by its
// data's id; null when the owner or the markup is missing.
Markup* FindMarkupOf(const MarkupManager& markups, const Corvane::NetMarkupArrayItem& item) {
  uint32_t introId = 0;
  if (item.m_IntroHandle.GetValue() != 0) {
    NetInstance* owner = NetInstance::Find(item.m_IntroHandle.GetValue());
    // An owner that is not here yet counts as missing. Going on with an introId of 0 would search
    // the level's own markups and could change the wrong one.
    if (owner == nullptr || owner->GetGameInstance() == nullptr) return nullptr;
    introId = owner->GetGameInstance()->uniqueId;
  }
  // The id travels unsigned; the cast restores the sign, so 65535 becomes -1 again.
  const auto id = static_cast<int16_t>(item.m_ID);
  Markup* markup = markups.FindMarkup(id, introId);
  return markup != nullptr ? markup : markups.FindMarkupByDataId(id, introId);
}

}  // namespace

NetMarkupManager::MarkupState NetMarkupManager::StateOf(const Markup& markup) {
  MarkupState state;
  state.instanceHandle = markup.owner != nullptr ? markup.owner->netHandle : 0;
  state.markupId = MarkupIdOf(markup);
  state.enabled = (markup.flags & Markup::kDisabled) == 0;
  state.value1 = markup.userValue;
  state.value2 = markup.userState;
  return state;
}

void NetMarkupManager::RecordMarkup(const MarkupState& state) {
  Item item;
  item.value.m_IntroHandle = Corvane::DOHandle(state.instanceHandle);
  item.value.m_ID = static_cast<uint16_t>(state.markupId);
  item.value.m_bState = state.enabled;
  item.value.m_ziplineSlipperyTimeout = PackValues(state.value1, state.value2);
  auto& elements = m_dsMarkupStateArray.m_Vec;
  changed_ = true;
  for (uint32_t i = 0; i < elements.Size(); ++i) {
    const Corvane::NetMarkupArrayItem& held = elements[i].value;
    // The same id under another owner is a different markup and keeps its own element.
    if (held.m_ID == item.value.m_ID && held.m_IntroHandle.GetValue() == state.instanceHandle) {
      elements.Set(i, item);
      return;
    }
  }
  elements.PushBack(item);
}

void NetMarkupManager::RemoveMarkup(int16_t markupId) {
  auto& elements = m_dsMarkupStateArray.m_Vec;
  changed_ = true;
  for (uint32_t i = 0; i < elements.Size(); ++i) {
    if (elements[i].value.m_ID == static_cast<uint16_t>(markupId)) {
      elements.Erase(i);
      return;
    }
  }
}

void NetMarkupManager::ClearMarkups() {
  m_dsMarkupStateArray.m_Vec.Clear();
  changed_ = true;
}

bool NetMarkupManager::ApplyMarkups() {
  MarkupManager* markups = GetMarkupManager();
  if (markups == nullptr) return false;
  bool applied = true;
  const auto& elements = m_dsMarkupStateArray.m_Vec;
  for (uint32_t i = 0; i < elements.Size(); ++i) {
    const Corvane::NetMarkupArrayItem& item = elements[i].value;
    Markup* markup = FindMarkupOf(*markups, item);
    if (markup == nullptr) {
      applied = false;
      // One missing markup must not hold up the rest, so the loop goes on and only the result
      // tells the caller to try again.
      continue;
    }
    markup->SetEnabled(item.m_bState);
    if (markup->HasType(kValuedKind)) {
      markup->SetUserValues(static_cast<uint32_t>(item.m_ziplineSlipperyTimeout),
                            static_cast<uint32_t>(item.m_ziplineSlipperyTimeout >> kValueBits));
    }
  }
  return applied;
}

void NetMarkupManager::OnOperationEnd(Corvane::DOOperation& operation) {
  // The array may already hold states when the duplica enters the store, with no update to set off
  // the array's hook.
  if (operation.GetID() == Corvane::kOpAddToStore && !IsADuplicationMaster()) pendingApply_ = true;
}

void NetMarkupManager::PostUpdate() {
  if (!changed_) return;
  UpdateDataSet(&m_dsMarkupStateArray);
  changed_ = false;
}

void NetMarkupManager::PreUpdate() {
  if (pendingApply_) pendingApply_ = !ApplyMarkups();
}

void NetMarkupArray::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  Corvane::DuplicatedObject* target = operation.GetTarget();
  // The kind test must come before the cast below, which does no check of its own.
  if (target == nullptr || target->IsADuplicationMaster() || !target->IsAKindOf(NetMarkupManager::StaticClassId())) return;
  static_cast<NetMarkupManager*>(target)->ApplyReceived();
}

}  // namespace zyn
