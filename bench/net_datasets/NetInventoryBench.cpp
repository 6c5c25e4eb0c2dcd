// The generated inventory written and read for 256 players: every dataset of a whole
// object through its class (creation), and the item array's journal (an update of one
// assigned item each), beside a plain reference: the same items, ammunition and words in
// plain structs, written field by field with the same presence and mode bytes. The counters
// show the same amount of data went through: bytes, fields and journal entries per pass.

#include <benchmark/benchmark.h>

#include <cstring>
#include <utility>
#include <vector>

#include "game/net/inventory/NetInventory.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"

namespace {

constexpr int kInventories = 256;
constexpr int kItemsEach = 8;
constexpr int kAmmoEach = 4;
constexpr int kInventoryFields = 4;  // one per dataset
// NetObject's file runs at 39 in the game's order; the inventory's class takes 43.
constexpr uint32_t kObjectFileCounter = 39;
constexpr uint32_t kInventoryFileCounter = 42;

// Registers both declaration files once, on the first call, and returns the same class afterwards.
// For each file the counter is reset, then advanced by the distance to its target, 39 and then 42,
// before Init runs; the reset comes first because the distance is measured from the value it
// leaves.
Corvane::DOClass& InventoryClass() {
  static Corvane::DOClass* type = [] {
    for (auto [declarations, counter] :
         {std::pair{&Corvane::GetNetObject_DDLDeclarations(), kObjectFileCounter},
          std::pair{&Corvane::GetNetInventory_DDLDeclarations(), kInventoryFileCounter}}) {
      Corvane::DDLDeclarations::ResetAll();
      Corvane::DDLDeclarations::AdvanceClassID(counter - Corvane::DDLDeclarations::GetNextClassID());
      declarations->Init();
    }
    return Corvane::DOClass::FromClassID(Corvane::_DO_NetInventory::StaticClassId());
  }();
  return *type;
}

// Owns both sets of objects: the inventory's class creates them and the destructor gives them back
// to it. Only the masters are filled; the duplicas stay as created until a benchmark reads into
// them, so items found there came through the stream.
struct Inventories {
  Inventories() {
    for (int i = 0; i < kInventories; ++i) {
      masters.push_back(static_cast<zyn::NetInventory*>(InventoryClass().CreateObject()));
      duplicas.push_back(static_cast<zyn::NetInventory*>(InventoryClass().CreateObject()));
      zyn::NetInventory& inventory = *masters.back();
      inventory.m_CurrentItem.m_Item = static_cast<uint32_t>(i);
      inventory.m_Data.m_hOwner = Corvane::DOHandle(static_cast<uint32_t>(i + 1));
      for (int k = 0; k < kItemsEach; ++k) {
        Corvane::DDLClassMetaType<Corvane::NetInventoryItem> item;
        // Handles differ across all inventories: item 3 of inventory 2 gets 2 * 8 + 3 = 19, and
        // the range is 0 to 2047.
        item.value.m_hInstance = Corvane::DOHandle(static_cast<uint32_t>(i * kItemsEach + k));
        item.value.m_bReady = (k & 1) != 0;
        inventory.m_Items.m_Vec.PushBack(item);
      }
      for (int k = 0; k < kAmmoEach; ++k) {
        Corvane::DDLClassMetaType<Corvane::NetInventoryAmmo> ammo;
        ammo.value.m_iType = k;
        ammo.value.m_iAmount = static_cast<int16_t>(i);
        inventory.m_AmmoArray.m_Vec.PushBack(ammo);
      }
    }
  }
  ~Inventories() {
    for (auto* inventory : masters) InventoryClass().DeleteObject(inventory);
    for (auto* inventory : duplicas) InventoryClass().DeleteObject(inventory);
  }
  std::vector<zyn::NetInventory*> masters;
  std::vector<zyn::NetInventory*> duplicas;
};

void ReportInventory(benchmark::State& state, uint64_t bytes, uint64_t journalEntries) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["fields"] = static_cast<double>(uint64_t{kInventories} * kInventoryFields * 2);
  state.counters["journal_entries"] = static_cast<double>(journalEntries);
}

// Creation: every dataset of every inventory whole into one message, read on the duplicas.
void BM_GeneratedInventoryWhole(benchmark::State& state) {
  Inventories inventories;
  Corvane::DOClass& type = InventoryClass();
  uint64_t bytes = 0;
  Corvane::ByteStream out;
  for (auto _ : state) {
    out.Reset();
    for (zyn::NetInventory* inventory : inventories.masters) type.WriteAllDataSets(*inventory, Corvane::DOHandle(), out);
    Corvane::ByteStream in(out.GetBuffer());
    // All 256 inventories share one stream, so the duplicas must be read in the order the masters
    // were written.
    for (zyn::NetInventory* inventory : inventories.duplicas) type.ReadAllDataSets(*inventory, in);
    bytes = out.GetBuffer()->GetLength();
  }
  // Checked once, outside the timing. A size of 8 also shows that repeated whole reads replace the
  // items; appending would give 16 after two passes.
  if (inventories.duplicas[5]->m_Items.m_Vec.Size() != kItemsEach) state.SkipWithError("the items did not arrive");
  ReportInventory(state, bytes, 0);
}

// Updates: one assigned item per inventory, its array sent as a journal of one entry.
void BM_GeneratedInventoryJournal(benchmark::State& state) {
  Inventories inventories;
  for (int i = 0; i < kInventories; ++i) {
    Corvane::ByteStream creation;
    // The duplicas first get the items whole, because the journal below only assigns index 0,
    // which has to exist already on the reading side.
    inventories.masters[i]->m_Items.Write(creation, true);
    Corvane::ByteStream in(creation.GetBuffer());
    inventories.duplicas[i]->m_Items.Read(in);
  }
  uint64_t bytes = 0;
  uint32_t round = 0;
  Corvane::ByteStream out;
  for (auto _ : state) {
    ++round;
    for (zyn::NetInventory* inventory : inventories.masters) {
      Corvane::DDLClassMetaType<Corvane::NetInventoryItem> item;
      // The pass number serves as the new handle, so each pass sends a different value and the
      // check after the loop can tell the last journal from an earlier one.
      item.value.m_hInstance = Corvane::DOHandle(round);
      inventory->m_Items.m_Vec.Set(0, item);
    }
    out.Reset();
    for (zyn::NetInventory* inventory : inventories.masters) inventory->m_Items.Write(out, false);
    Corvane::ByteStream in(out.GetBuffer());
    for (zyn::NetInventory* inventory : inventories.duplicas) benchmark::DoNotOptimize(inventory->m_Items.Read(in));
    bytes = out.GetBuffer()->GetLength();
  }
  if (inventories.duplicas[3]->m_Items.m_Vec[0].value.m_hInstance != Corvane::DOHandle(round))
    state.SkipWithError("the journals did not arrive");
  ReportInventory(state, bytes, kInventories);
}

// The reference: the same datasets as plain structs, written field by field with the same
// presence and mode bytes and read back.
struct PlainItem {
  uint32_t handle;
  bool ready;
};
// Written field by field it takes 4 + 2 = 6 bytes; copying the struct whole would add its padding
// to the byte count.
struct PlainAmmo {
  int32_t type;
  int16_t amount;
};
struct PlainInventory {
  std::vector<PlainAmmo> ammo;
  uint32_t current = 0;
  uint32_t owner = 0;
  std::vector<PlainItem> items;
};

// The width in the buffer is that of T, so a literal needs its type spelled out: Put(out, 1) would
// write an int where one byte is meant. memcpy is used because values land at unaligned offsets.
template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
  const size_t at = out.size();
  out.resize(at + sizeof(value));
  std::memcpy(out.data() + at, &value, sizeof(value));
}
// Moves at past the value, so calls must repeat the order and types of the Put calls, and the
// caller must know that sizeof(T) bytes remain.
template <typename T>
T Take(const std::vector<uint8_t>& in, size_t& at) {
  T value;
  std::memcpy(&value, in.data() + at, sizeof(value));
  at += sizeof(value);
  return value;
}

void BM_PlainInventoryWhole(benchmark::State& state) {
  std::vector<PlainInventory> masters(kInventories);
  std::vector<PlainInventory> duplicas(kInventories);
  for (int i = 0; i < kInventories; ++i) {
    masters[i].current = static_cast<uint32_t>(i);
    masters[i].owner = static_cast<uint32_t>(i + 1);
    for (int k = 0; k < kItemsEach; ++k) masters[i].items.push_back({static_cast<uint32_t>(i * kItemsEach + k), (k & 1) != 0});
    for (int k = 0; k < kAmmoEach; ++k) masters[i].ammo.push_back({k, static_cast<int16_t>(i)});
  }
  uint64_t bytes = 0;
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    for (const PlainInventory& inventory : masters) {
      // Presence and mode bytes of the ammunition array; the two single words below carry a
      // presence byte alone. One inventory comes to 30 + 5 + 5 + 46 = 86 bytes, so a pass gives
      // 256 * 86 = 22016.
      Put<uint8_t>(out, 1);
      Put<uint8_t>(out, 1);
      Put(out, static_cast<uint32_t>(inventory.ammo.size()));
      for (const PlainAmmo& ammo : inventory.ammo) {
        Put(out, ammo.type);
        Put(out, ammo.amount);
      }
      Put<uint8_t>(out, 1);
      Put(out, inventory.current);
      Put<uint8_t>(out, 1);
      Put(out, inventory.owner);
      Put<uint8_t>(out, 1);
      Put<uint8_t>(out, 1);
      Put(out, static_cast<uint32_t>(inventory.items.size()));
      for (const PlainItem& item : inventory.items) {
        Put(out, item.handle);
        Put<uint8_t>(out, item.ready ? 1 : 0);
      }
    }
    size_t at = 0;
    for (PlainInventory& inventory : duplicas) {
      // Steps over the presence and mode bytes without looking at them; the writer above puts 1 in
      // both.
      at += 2;
      inventory.ammo.resize(Take<uint32_t>(out, at));
      // Braces guarantee that the two Take calls run left to right, type before amount; as
      // function arguments their order would be open and the fields could be read from the wrong
      // offsets.
      for (PlainAmmo& ammo : inventory.ammo) ammo = {Take<int32_t>(out, at), Take<int16_t>(out, at)};
      at += 1;
      inventory.current = Take<uint32_t>(out, at);
      at += 1;
      inventory.owner = Take<uint32_t>(out, at);
      at += 2;
      inventory.items.resize(Take<uint32_t>(out, at));
      for (PlainItem& item : inventory.items) item = {Take<uint32_t>(out, at), Take<uint8_t>(out, at) != 0};
    }
    benchmark::DoNotOptimize(duplicas.data());
    bytes = out.size();
  }
  ReportInventory(state, bytes, 0);
}

// BENCHMARK_MAIN stands in NetDatasetsBench.cpp; a second one here would define main twice when
// the two are built together.
BENCHMARK(BM_GeneratedInventoryWhole);
BENCHMARK(BM_GeneratedInventoryJournal);
BENCHMARK(BM_PlainInventoryWhole);

}  // namespace
