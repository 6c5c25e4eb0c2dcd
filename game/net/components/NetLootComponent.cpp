/*
 * Carries a loot container's items from the loot component into a replicated dataset on one side,
 * and from the dataset back into a loot component on the other. PublishItems fills the dataset and
 * requests an update; on a duplica the end of that update leads to ApplyItems, which Initialize
 * also runs once the component is bound. Loot requests arrive as a remote call and are recorded by
 * player handle.
 */
#include "game/net/components/NetLootComponent.h"

#include <cstdint>
#include <string_view>

#include "game/components/interact/LootComponent.h"
#include "game/net/components/NetLootData.h"
#include "net/objects/DOOperations.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/ObjectErrors.h"

namespace zyn {

namespace {
// The players' class, known by name: nothing here depends on the player classes.
constexpr std::u16string_view kPlayerClassName = u"NetPlayer";
}  // namespace

void NetLootComponent::PublishItems(const LootComponent& loot) {
  ds_LootData.m_Items.Clear();
  for (uint32_t i = 0; i < loot.items.Count(); ++i) {
    const LootComponent::Item& entry = loot.items[i];
    // Kinds 0 to 4 pass and 5 is left out, so the replicated list can be shorter than the source.
    // The bound also keeps the cast to int8_t in range.
    if (entry.kind > kLastItemKind) continue;
    Corvane::DDLClassMetaType<Corvane::NetLootItem> item;
    item.value.category = static_cast<int8_t>(entry.kind);
    item.value.subtype = entry.reference;
    item.value.amount = entry.count;
    ds_LootData.m_Items.PushBack(item);
  }
  ds_LootData.RequestUpdate();
}

void NetLootComponent::ApplyItems(LootComponent& loot) const {
  loot.items.Clear();
  for (uint32_t i = 0; i < ds_LootData.m_Items.Size(); ++i) {
    const Corvane::NetLootItem& item = ds_LootData.m_Items[i].value;
    // A kind the game does not know (or a negative one) comes from a broken or newer peer.
    if (item.category < 0 || static_cast<uint32_t>(item.category) > kLastItemKind) continue;
    loot.items.PushBack({static_cast<uint32_t>(item.category), item.subtype, item.amount});
  }
}

void NetLootComponent::RMC_RequestLoot(uint32_t playerHandle) {
  const Corvane::DOHandle handle(playerHandle);
  // Existence is tested first, so an unknown handle and an object of the wrong class give
  // different codes.
  if (Corvane::DOCore::FindObject(handle) == nullptr) {
    Corvane::SignalErrorCode(Corvane::kWarningEmptyReference);
    return;
  }
  if (std::u16string_view(Corvane::DOClass::GetClassName(handle)) != kPlayerClassName) {
    Corvane::SignalErrorCode(Corvane::kErrorWrongClass);
    return;
  }
  // Duplicates are kept: two accepted calls for one player leave two entries.
  lootedBy_.push_back(playerHandle);
}

LootComponent* NetLootComponent::FindLoot() const { return FindLootComponent(GetOwnerInstance()); }

ISavableComponent* NetLootComponent::FindGameComponent() const { return FindLoot(); }

void NetLootComponent::Initialize() {
  // FindLoot's result is dereferenced untested, so a true from BindToGameComponent has to mean
  // that the loot component exists.
  if (BindToGameComponent()) ApplyItems(*FindLoot());
}

void NetLootComponent::DebugDumpDataSets() {
  NetComponent::DebugDumpDataSets();
  AppendDataSetLine("ds_LootData", ds_LootData.Statistics().GetUpdateTotal());
}

void NetLootData::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  Corvane::DuplicatedObject* target = operation.GetTarget();
  // The master is excluded because its loot component is the source: ApplyItems would clear it and
  // bring back just the kinds that were published.
  if (target == nullptr || target->IsADuplicationMaster() || !target->IsAKindOf(NetLootComponent::StaticClassId())) return;
  const auto* twin = static_cast<NetLootComponent*>(target);
  if (LootComponent* loot = twin->FindLoot()) twin->ApplyItems(*loot);
}

}  // namespace zyn
