// The generated player classes written and read for a match: 64 players (all 34 datasets of
// each through its class, as at creation, three of the instance's and three of the
// player's extrapolated) and 16 player-information objects (seven datasets), then updates
// of the players' input-action and state-control datasets as journals; beside a plain
// reference: the same fields of the same widths in flat arrays, the same containers as
// plain vectors, written field by field with the same presence, mode and sample bytes. The
// counters show the same data went through: bytes, fields and journal entries per pass,
// and the extrapolated samples of a creation pass.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInfo.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"

// Its own namespace: the benchmark's files are compiled as one unit.
namespace player_bench {
namespace {

constexpr int kPlayers = 64;
constexpr int kPlayerInfos = 16;
// Extrapolated datasets of a player: the instance's position and two rotations, the
// player's camera aim, rotated aim and markup place.
constexpr uint64_t kSamplesPerPlayer = 6;
// The update: one assigned element in each of the three input-action containers and the
// two state-control ones.
constexpr uint64_t kJournalEntriesPerPlayer = 5;
constexpr int kActions = 16;
constexpr int kAnalogs = 8;
constexpr int kDirections = 4;
constexpr int kTransitions = 6;
constexpr int kTraits = 4;
constexpr int kInSightBytes = 8;
constexpr int kPersistentNodes = 4;
constexpr int kAdaptations = 2;
constexpr int kStatsElements = 2;
// The game's order: NetObject's file at 39, the instance's at 44, the player's at 32, the
// player information's at 37.
constexpr std::pair<Corvane::DDLDeclarations& (*)(), uint32_t> kFiles[] = {
    {&Corvane::GetNetObject_DDLDeclarations, 39},
    {&Corvane::GetNetInstance_DDLDeclarations, 44},
    {&Corvane::GetNetPlayer_DDLDeclarations, 32},
    {&Corvane::GetNetPlayerInfo_DDLDeclarations, 37},
};

void RegisterClasses() {
  static const bool registered = [] {
    for (const auto& [declarations, counter] : kFiles) {
      Corvane::DDLDeclarations::ResetAll();
      Corvane::DDLDeclarations::AdvanceClassID(counter - Corvane::DDLDeclarations::GetNextClassID());
      declarations().Init();
    }
    return true;
  }();
  static_cast<void>(registered);
}
Corvane::DOClass& PlayerClass() {
  RegisterClasses();
  return *Corvane::DOClass::FromClassID(Corvane::_DO_NetPlayer::StaticClassId());
}
Corvane::DOClass& InfoClass() {
  RegisterClasses();
  return *Corvane::DOClass::FromClassID(Corvane::_DO_NetPlayerInfo::StaticClassId());
}

template <typename Element>
Element Record(auto&&... set) {
  Element element;
  (set(element.value), ...);
  return element;
}

void FillPlayer(zyn::NetPlayer& player, int seed) {
  for (int i = 0; i < kActions; ++i)
    player.m_dsInputActions.m_VecActive.PushBack(Record<Corvane::DDLClassMetaType<Corvane::NetPlayerInputActionsActive>>(
        [&](auto& v) { v.m_bActive = (i & 1) != 0; }));
  for (int i = 0; i < kAnalogs; ++i)
    player.m_dsInputActions.m_VecAnalog.PushBack(Record<Corvane::DDLClassMetaType<Corvane::NetPlayerInputActionsAnalog>>(
        [&](auto& v) { v.m_Analog = static_cast<float>(i); }));
  for (int i = 0; i < kDirections; ++i)
    player.m_dsInputActions.m_VecDirection.PushBack(Record<Corvane::DDLClassMetaType<zyn::NetVector3>>([&](auto& v) {
      v.m_x = 1.0f;
      v.m_y = 0.0f;
      v.m_z = static_cast<float>(i);
    }));
  for (int i = 0; i < kTransitions; ++i) {
    player.m_dsStateControlPrimary.m_TransitionIndices.PushBack(static_cast<uint16_t>(seed + i));
    player.m_dsStateControlSecondary.m_TransitionIndices.PushBack(static_cast<uint16_t>(i));
  }
  for (int i = 0; i < kTraits; ++i) {
    player.m_persistentTraits.m_Traits.PushBack(static_cast<uint16_t>(i));
    player.m_transientTraits.m_Traits.PushBack(static_cast<uint16_t>(i + 1));
  }
  for (int i = 0; i < kInSightBytes; ++i) player.m_dsInSight.m_Bitset.PushBack(static_cast<int8_t>(i));
  for (int i = 0; i < kPersistentNodes; ++i)
    player.m_dsPersistentDataArray.m_Vec.PushBack(
        Record<Corvane::DDLClassMetaType<Corvane::NetPersistentNodeData>>([&](auto& v) {
          v.m_iGraphIndex = 1;
          v.m_iNodeIndex = static_cast<uint16_t>(i);
          v.m_iNetHandle = static_cast<uint32_t>(seed);
          v.m_iDataValue = i;
        }));
  player.m_dsCurrentUnit.m_CurrentUnitID = static_cast<uint32_t>(seed);
  player.m_dsCameraInformation.m_worldPitch = static_cast<int8_t>(seed);
  player.m_dsPos.m_x = static_cast<float>(seed);
}

void FillInfo(zyn::NetPlayerInfo& info, int seed) {
  for (int i = 0; i < kAdaptations; ++i)
    info.m_dsAdaptations.m_Vec.PushBack(Record<Corvane::DDLClassMetaType<Corvane::NetAdaptationInfo>>([&](auto& v) {
      v.m_AdaptationIndex = static_cast<int8_t>(i);
      v.m_uiStartTime = static_cast<uint64_t>(seed);
    }));
  for (int i = 0; i < kStatsElements; ++i) {
    info.m_dsStats.m_playerKillVector.PushBack(seed + i);
    info.m_dsStats.m_playerDeathPendingList.PushBack(i);
  }
  info.m_dsData.m_netPlayerCharacterObjectID = seed;
  info.m_dsOwner.m_userName = u"";
  info.m_dsOwner.m_loginMachineName = u"";
}

struct Match {
  Match() {
    for (int p = 0; p < kPlayers; ++p) {
      players.push_back(static_cast<zyn::NetPlayer*>(PlayerClass().CreateObject()));
      playerDuplicas.push_back(static_cast<zyn::NetPlayer*>(PlayerClass().CreateObject()));
      FillPlayer(*players.back(), p);
    }
    for (int i = 0; i < kPlayerInfos; ++i) {
      infos.push_back(static_cast<zyn::NetPlayerInfo*>(InfoClass().CreateObject()));
      infoDuplicas.push_back(static_cast<zyn::NetPlayerInfo*>(InfoClass().CreateObject()));
      FillInfo(*infos.back(), i);
    }
  }
  ~Match() {
    for (auto* list : {&players, &playerDuplicas})
      for (zyn::NetPlayer* player : *list) PlayerClass().DeleteObject(player);
    for (auto* list : {&infos, &infoDuplicas})
      for (zyn::NetPlayerInfo* info : *list) InfoClass().DeleteObject(info);
  }
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  /// Every object's datasets for creation into one message, read on the duplicas; its bytes.
  uint32_t Create(Corvane::ByteStream& out) {
    out.Reset();
    for (zyn::NetPlayer* player : players) PlayerClass().WriteAllDataSets(*player, Corvane::DOHandle(), out);
    for (zyn::NetPlayerInfo* info : infos) InfoClass().WriteAllDataSets(*info, Corvane::DOHandle(), out);
    Corvane::ByteStream in(out.GetBuffer());
    for (zyn::NetPlayer* player : playerDuplicas) PlayerClass().ReadAllDataSets(*player, in);
    for (zyn::NetPlayerInfo* info : infoDuplicas) InfoClass().ReadAllDataSets(*info, in);
    return out.GetBuffer()->GetLength();
  }

  std::vector<zyn::NetPlayer*> players;
  std::vector<zyn::NetPlayer*> playerDuplicas;
  std::vector<zyn::NetPlayerInfo*> infos;
  std::vector<zyn::NetPlayerInfo*> infoDuplicas;
};

// --- The plain reference: each dataset as a layout of fields, containers and samples ---

/// A field of the given bytes, a container of `count` elements of `bytes` each, or an
/// extrapolated sample's header (the time and the state byte).
struct Part {
  enum Kind : uint8_t { kField, kContainer, kSample } kind;
  uint8_t bytes;
  uint8_t count = 0;
};
using Layout = std::vector<std::vector<Part>>;  // one entry per dataset

constexpr Part F(uint8_t bytes) { return {Part::kField, bytes}; }
constexpr Part C(uint8_t bytes, uint8_t count) { return {Part::kContainer, bytes, count}; }
constexpr Part S() { return {Part::kSample, 9}; }

const Layout& PlayerLayout() {
  static const Layout layout = {
      // The instance's: animation, birth, dynamic markup, persistent data, platform, the
      // position and the two rotations.
      {F(1), F(1), F(1), F(4)},
      {F(1), F(4), F(4), F(4), F(4), F(4), F(4), F(4), F(4), F(4), F(1), F(4), F(4), F(4), F(4), F(4)},
      {F(1), F(4), F(4), F(4), F(4)},
      {C(11, kPersistentNodes)},
      {F(4), F(1), F(4), F(4), F(4)},
      {S(), F(4), F(4), F(4)},
      {S(), F(2), F(2), F(2)},
      {S(), F(4)},
      // The player's, in index order.
      {F(1), F(1)},
      {S(), F(1), F(1), F(1)},
      {S(), F(2)},
      {F(4)},
      {F(1)},
      {F(1)},
      {F(2), F(4)},
      {F(4)},
      {C(1, kInSightBytes)},
      {F(4)},
      {C(1, kActions), C(4, kAnalogs), C(12, kDirections)},
      {F(4), F(1), F(2)},
      {F(4)},
      {F(2), F(4), F(4)},
      {S(), F(4)},
      {F(4)},
      {F(2), F(4)},
      {F(1)},
      {C(2, kTransitions)},
      {C(2, kTransitions)},
      {F(2), F(4), F(1), F(4), F(2), F(4)},
      {F(2), F(4)},
      {F(4)},
      {C(2, kTraits), F(1)},
      {C(2, kTraits), F(1)},
      {F(1)},
  };
  return layout;
}

const Layout& InfoLayout() {
  static const Layout layout = [] {
    Layout info = {
        {C(9, kAdaptations)},
        {F(4), F(8), F(1), F(2)},
        {F(4), F(4), F(8), F(1), F(2), F(4), F(1), F(1)},
        {F(4), F(4)},
        // The owner: two empty names (their counts), the station, the five words of the user.
        {F(2), F(4), F(1), F(4), F(1), F(8), F(8), F(8), F(8), F(8), F(2)},
        {F(2)},
        {},
    };
    // The statistics: 3 16-bit and 17 32-bit fields, 22 containers (two holding elements).
    std::vector<Part>& stats = info.back();
    for (int i = 0; i < 3; ++i) stats.push_back(F(2));
    for (int i = 0; i < 17; ++i) stats.push_back(F(4));
    for (int i = 0; i < 22; ++i) stats.push_back(C(4, i < 2 ? kStatsElements : 0));
    return info;
  }();
  return layout;
}

/// One object's values: a flat array of words for the fields and one vector of bytes per
/// container, in layout order.
struct PlainObject {
  std::vector<uint64_t> fields;
  std::vector<std::vector<uint8_t>> containers;
};

PlainObject MakePlain(const Layout& layout, uint64_t seed) {
  PlainObject object;
  for (const std::vector<Part>& dataset : layout)
    for (const Part& part : dataset) {
      if (part.kind == Part::kContainer) object.containers.emplace_back(size_t{part.bytes} * part.count, uint8_t{1});
      else object.fields.push_back(seed);
    }
  return object;
}

template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
  const size_t at = out.size();
  out.resize(at + sizeof(value));
  std::memcpy(out.data() + at, &value, sizeof(value));
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t bytes) {
  const size_t at = out.size();
  out.resize(at + bytes);
  if (bytes != 0) std::memcpy(out.data() + at, data, bytes);
}

void WritePlain(const Layout& layout, const PlainObject& object, std::vector<uint8_t>& out) {
  size_t field = 0;
  size_t container = 0;
  for (const std::vector<Part>& dataset : layout) {
    Put<uint8_t>(out, 1);  // present
    for (const Part& part : dataset) {
      if (part.kind == Part::kContainer) {
        const std::vector<uint8_t>& elements = object.containers[container++];
        Put<uint8_t>(out, 1);  // whole
        Put(out, static_cast<uint32_t>(part.count));
        PutBytes(out, elements.data(), elements.size());
      } else {
        PutBytes(out, &object.fields[field++], part.bytes);
      }
    }
  }
}

void ReadPlain(const Layout& layout, PlainObject& object, const std::vector<uint8_t>& in, size_t& at) {
  size_t field = 0;
  size_t container = 0;
  for (const std::vector<Part>& dataset : layout) {
    ++at;
    for (const Part& part : dataset) {
      if (part.kind == Part::kContainer) {
        uint32_t count = 0;
        std::memcpy(&count, in.data() + at + 1, sizeof(count));
        at += 1 + sizeof(count);
        std::vector<uint8_t>& elements = object.containers[container++];
        elements.resize(size_t{count} * part.bytes);
        if (!elements.empty()) std::memcpy(elements.data(), in.data() + at, elements.size());
        at += elements.size();
      } else {
        uint64_t& value = object.fields[field++];
        value = 0;
        std::memcpy(&value, in.data() + at, part.bytes);
        at += part.bytes;
      }
    }
  }
}

uint64_t CountFields(const Layout& layout) {
  uint64_t fields = 0;
  for (const std::vector<Part>& dataset : layout)
    for (const Part& part : dataset) fields += part.kind == Part::kSample ? 0 : 1;
  return fields;
}

uint64_t CreationFields() {
  return (uint64_t{kPlayers} * CountFields(PlayerLayout()) + uint64_t{kPlayerInfos} * CountFields(InfoLayout())) * 2;
}

void Report(benchmark::State& state, uint64_t bytes, uint64_t fields, uint64_t journalEntries, uint64_t samples) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["fields"] = static_cast<double>(fields);
  state.counters["journal_entries"] = static_cast<double>(journalEntries);
  state.counters["extrapolated_samples"] = static_cast<double>(samples);
}

// Creation: every dataset of every player and player information, written and read.
void BM_GeneratedPlayersWhole(benchmark::State& state) {
  Match match;
  uint64_t bytes = 0;
  Corvane::ByteStream out;
  for (auto _ : state) bytes = match.Create(out);
  if (match.playerDuplicas[5]->m_dsCurrentUnit.m_CurrentUnitID != 5 ||
      match.playerDuplicas[7]->m_dsInputActions.m_VecDirection.Size() != kDirections ||
      match.infoDuplicas[3]->m_dsData.m_netPlayerCharacterObjectID != 3)
    state.SkipWithError("the datasets did not arrive");
  Report(state, bytes, CreationFields(), 0, uint64_t{kPlayers} * kSamplesPerPlayer);
}

void BM_PlainPlayersWhole(benchmark::State& state) {
  std::vector<PlainObject> players;
  std::vector<PlainObject> playerDuplicas;
  std::vector<PlainObject> infos;
  std::vector<PlainObject> infoDuplicas;
  for (int p = 0; p < kPlayers; ++p) {
    players.push_back(MakePlain(PlayerLayout(), static_cast<uint64_t>(p)));
    playerDuplicas.push_back(MakePlain(PlayerLayout(), 0));
  }
  for (int i = 0; i < kPlayerInfos; ++i) {
    infos.push_back(MakePlain(InfoLayout(), static_cast<uint64_t>(i)));
    infoDuplicas.push_back(MakePlain(InfoLayout(), 0));
  }
  uint64_t bytes = 0;
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    for (const PlainObject& player : players) WritePlain(PlayerLayout(), player, out);
    for (const PlainObject& info : infos) WritePlain(InfoLayout(), info, out);
    size_t at = 0;
    for (PlainObject& player : playerDuplicas) ReadPlain(PlayerLayout(), player, out, at);
    for (PlainObject& info : infoDuplicas) ReadPlain(InfoLayout(), info, out, at);
    benchmark::DoNotOptimize(playerDuplicas.data());
    bytes = out.size();
  }
  // The reference carries what the generated classes carry, byte for byte in number.
  Match match;
  Corvane::ByteStream generated;
  if (bytes != match.Create(generated)) state.SkipWithError("the reference's layout is not the classes'");
  Report(state, bytes, CreationFields(), 0, uint64_t{kPlayers} * kSamplesPerPlayer);
}

// Updates: one assigned element in each input-action and state-control container of every
// player, the two datasets sent as journals and read on the duplicas.
void BM_GeneratedPlayersJournal(benchmark::State& state) {
  Match match;
  Corvane::ByteStream creation;
  match.Create(creation);
  uint64_t bytes = 0;
  uint16_t round = 0;
  Corvane::ByteStream out;
  for (auto _ : state) {
    ++round;
    for (zyn::NetPlayer* player : match.players) {
      zyn::NetPlayerInputActions& input = player->m_dsInputActions;
      input.m_VecActive.Set(0, input.m_VecActive[0]);
      input.m_VecAnalog.Set(1, input.m_VecAnalog[1]);
      input.m_VecDirection.Set(2, input.m_VecDirection[2]);
      player->m_dsStateControlPrimary.m_TransitionIndices.Set(0, round);
      player->m_dsStateControlSecondary.m_TransitionIndices.Set(1, round);
    }
    out.Reset();
    for (zyn::NetPlayer* player : match.players) {
      player->m_dsInputActions.Write(out, false);
      player->m_dsStateControlPrimary.Write(out, false);
      player->m_dsStateControlSecondary.Write(out, false);
    }
    Corvane::ByteStream in(out.GetBuffer());
    for (zyn::NetPlayer* player : match.playerDuplicas) {
      benchmark::DoNotOptimize(player->m_dsInputActions.Read(in));
      benchmark::DoNotOptimize(player->m_dsStateControlPrimary.Read(in));
      benchmark::DoNotOptimize(player->m_dsStateControlSecondary.Read(in));
    }
    bytes = out.GetBuffer()->GetLength();
  }
  if (match.playerDuplicas[9]->m_dsStateControlSecondary.m_TransitionIndices[1] != round)
    state.SkipWithError("the journals did not arrive");
  Report(state, bytes, uint64_t{kPlayers} * 5 * 2, uint64_t{kPlayers} * kJournalEntriesPerPlayer, 0);
}

/// A journal entry as the reference keeps it: kind, index, the element's bytes.
struct PlainEntry {
  uint8_t kind;
  uint32_t index;
  uint8_t element[12];
  uint8_t bytes;
};

void BM_PlainPlayersJournal(benchmark::State& state) {
  // Per player the five containers' journals: bool, float, vector, two 16-bit indices.
  constexpr uint8_t kElementBytes[] = {1, 4, 12, 2, 2};
  constexpr uint32_t kKindAssign = 16;
  std::vector<std::vector<PlainEntry>> journals(size_t{kPlayers} * std::size(kElementBytes));
  std::vector<std::vector<uint8_t>> duplicas(journals.size(), std::vector<uint8_t>(12 * kActions, 0));
  uint64_t bytes = 0;
  uint16_t round = 0;
  std::vector<uint8_t> out;
  for (auto _ : state) {
    ++round;
    for (size_t j = 0; j < journals.size(); ++j) {
      PlainEntry entry{static_cast<uint8_t>(kKindAssign), static_cast<uint32_t>(j % 3), {}, kElementBytes[j % 5]};
      std::memcpy(entry.element, &round, sizeof(round));
      journals[j].assign(1, entry);
    }
    out.clear();
    for (const std::vector<PlainEntry>& journal : journals) {
      Put<uint8_t>(out, 0);
      Put(out, static_cast<uint32_t>(journal.size()));
      for (const PlainEntry& entry : journal) {
        Put(out, entry.kind);
        Put(out, entry.index);
        PutBytes(out, entry.element, entry.bytes);
        Put(out, uint32_t{1});
      }
    }
    size_t at = 0;
    for (size_t j = 0; j < journals.size(); ++j) {
      uint32_t count = 0;
      std::memcpy(&count, out.data() + at + 1, sizeof(count));
      at += 1 + sizeof(count);
      for (uint32_t e = 0; e < count; ++e) {
        uint32_t index = 0;
        std::memcpy(&index, out.data() + at + 1, sizeof(index));
        const uint8_t elementBytes = kElementBytes[j % 5];
        std::memcpy(duplicas[j].data() + size_t{index} * elementBytes, out.data() + at + 5, elementBytes);
        at += 1 + sizeof(index) + elementBytes + sizeof(uint32_t);
      }
    }
    benchmark::DoNotOptimize(duplicas.data());
    bytes = out.size();
  }
  Report(state, bytes, uint64_t{kPlayers} * 5 * 2, uint64_t{kPlayers} * kJournalEntriesPerPlayer, 0);
}

BENCHMARK(BM_GeneratedPlayersWhole);
BENCHMARK(BM_PlainPlayersWhole);
BENCHMARK(BM_GeneratedPlayersJournal);
BENCHMARK(BM_PlainPlayersJournal);

}  // namespace
}  // namespace player_bench
