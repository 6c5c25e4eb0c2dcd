// A fuzzed squad object's data as a squad meets it: its family record (the tuning block, read
// in place, and its weighted choice list) and a placement's squad data record (kind 1032) with
// its spawn list and use lists. The input is a 32-bit word, the record's offset in the section,
// then the section, laid over the packer's sample (a squad object with a choice list and a
// record naming both lists); a word with its top bit set becomes an address in (or a little
// past) the section's low block. The checks run on both; when the block is taken, a squad is
// made from it (with the record when that is taken too) and, driven by a generator seeded from
// the input, takes fake members with movers, is updated, targets, alerts, engages, asks and
// counts attacks, orbits, surrounds, repositions, moves, walks, chooses and reserves, and loses
// members, before it is destroyed as its object's removal destroys it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "fuzz/LowBlock.h"
#include "fuzz/npc/MarkedNpcData.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadHoldPoint.h"
#include "game/npc/squads/SquadSettings.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/squads/FakeSquadNavigation.h"
#include "tools/packer/objects/ObjectSources.h"

namespace {

constexpr size_t kMaxSection = 1 << 12;
constexpr uint32_t kMostMembers = 6;
constexpr uint32_t kSteps = 64;
constexpr uint16_t kUnitId = 12;
constexpr uint32_t kFirstMemberId = 200;
constexpr uint32_t kOffsetWord = sizeof(uint32_t);

// The sample squad object: a block whose rules the squad's steps read, and a choice list.
constexpr const char* kSquadSource =
    "id 76\nsquad-object\nsquad leader-election 1\nsquad leader-margin 100\nsquad boost 1\nsquad boost-period 2\n"
    "squad boost-factor 1.5\nsquad speed-variation 1\nsquad speed-variation-longest 2\n"
    "squad speed-variation-percent 20\n"
    "squad attack-range-cap 1500\nsquad attack-turn-seconds 2\nsquad max-attackers 2\nsquad short-pause 0.5\n"
    "squad long-pause 1\nsquad long-pause-every 2\nsquad paced-above 1\nsquad ring-radius-min 200\n"
    "squad ring-radius-max 600\nsquad surround-radius 400\nsquad ring-base-slots 8\nsquad ring-spacing 100\n"
    "squad orbit-engage-low 300\nsquad orbit-engage-high 500\nsquad orbit-updates-per-turn 4\n"
    "squad orbit-hold-seconds 1\nsquad most-members 8\nsquad empty-lifetime 5\nsquad side-flags 1\n"
    "squad alert-duration 3\nsquad alert-lapse 4\nsquad engage-flag 1\nsquad engage-member-limit 3\n"
    "squad hold-search-radius 500\nsquad min-hold-time 1\nsquad destination-tolerance 50\n"
    "squad-choice 64 3\nsquad-choice 65 1\n";

constexpr uint32_t kMark = fuzz::LowBlock::kAddressMark;

template <typename T>
void PutAt(std::vector<uint8_t>& bytes, size_t at, T value) {
  if (bytes.size() < at + sizeof value) bytes.resize(at + sizeof value, 0);
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The offset word, then the squad object's record, the 1032 record, its spawn list (two
// entries) and its use list (three references).
std::vector<uint8_t> Sample() {
  packer::ObjectContents object;
  std::string error;
  packer::ParseObjectSource(kSquadSource, "squad.object.txt", &object, &error);
  std::vector<uint8_t> section = object.record;
  for (const packer::RecordPointer& p : object.recordPointers) PutAt<uint32_t>(section, p.offset, kMark | p.target);
  section.resize((section.size() + 3) & ~size_t{3}, 0);
  const auto record = static_cast<uint32_t>(section.size());
  const uint32_t spawnList = record + sizeof(SquadDataRecord);
  const uint32_t useList = spawnList + sizeof(uint32_t) + 2 * zyn::kWeightedEntrySize;
  PutAt<uint32_t>(section, record + offsetof(SquadDataRecord, kind), kSquadDataRecordKind);
  PutAt<uint8_t>(section, record + offsetof(SquadDataRecord, mode), 1);
  PutAt<uint32_t>(section, record + offsetof(SquadDataRecord, flags),
                  SquadDataRecord::kJoinable | SquadDataRecord::kKeepsToWaypoints);
  PutAt<int16_t>(section, record + offsetof(SquadDataRecord, waypointSet), 0);
  PutAt<int32_t>(section, record + offsetof(SquadDataRecord, introId), 7);
  PutAt<uint32_t>(section, record + offsetof(SquadDataRecord, spawnList), kMark | spawnList);
  PutAt<uint32_t>(section, record + offsetof(SquadDataRecord, useList), kMark | useList);
  PutAt<uint32_t>(section, record + offsetof(SquadDataRecord, walkFlags), SquadDataRecord::kWalksInOrder);
  PutAt<uint32_t>(section, spawnList, 2);
  PutAt<uint16_t>(section, spawnList + sizeof(uint32_t), 64);
  PutAt<uint8_t>(section, spawnList + sizeof(uint32_t) + sizeof(uint16_t), 2);
  PutAt<uint16_t>(section, spawnList + sizeof(uint32_t) + zyn::kWeightedEntrySize, 65);
  PutAt<uint8_t>(section, spawnList + sizeof(uint32_t) + zyn::kWeightedEntrySize + sizeof(uint16_t), 1);
  PutAt<uint32_t>(section, useList, 3);
  for (int16_t i = 0; i < 3; ++i) {
    const size_t ref = useList + sizeof(uint32_t) + i * sizeof(zyn::UnitMarkerRef);
    PutAt<int16_t>(section, ref + offsetof(zyn::UnitMarkerRef, unitId), static_cast<int16_t>(kUnitId));
    PutAt<int16_t>(section, ref + offsetof(zyn::UnitMarkerRef, index), i);
  }
  std::vector<uint8_t> input(kOffsetWord, 0);
  std::memcpy(input.data(), &record, sizeof record);
  input.insert(input.end(), section.begin(), section.end());
  return input;
}

struct Draws {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
  float Distance() {
    static constexpr float kOdd[] = {0.0f, 50.0f, 400.0f, 3000.0f, -700.0f, 1e30f};
    return kOdd[Below(sizeof kOdd / sizeof kOdd[0])];
  }
  zyn::Vector3 Point() { return {Distance(), Distance(), Distance() * 0.01f, 0.0f}; }
};

// The member NPCs' definition, relocated into its own low block.
struct MemberData {
  MemberData() : layout(PackMarkedNpcData("npc alliance 2\nnpc walk-speed 160\nnpc run-speed 420\n")),
                 block(layout.bytes.data(), layout.bytes.size()) {
    block.RelocateMarkedWords(layout.bytes.size());
  }
  const NpcData* Data() const { return reinterpret_cast<const NpcData*>(block.get()); }
  packer::ByteLayout layout;
  fuzz::LowBlock block;
};

NpcComponent* AddFakeMember(Squad& squad, const NpcData& data, uint32_t uniqueId, const zyn::Vector3& at) {
  zyn::Instance* instance = zyn::AllocateInstance();
  if (instance == nullptr) return nullptr;
  instance->uniqueId = uniqueId;
  instance->position = at;
  zyn::CreateObjectComponent(*instance);
  NpcComponent* npc = CreateNpcComponentWith(instance->handle.slotIndex, instance->handle.uniqueId, &data, nullptr);
  if (npc == nullptr) return nullptr;
  npc->locomotion.mover = std::make_unique<test::FakeMover>();  // the squad keeps members with movers only
  squad.AddMember(instance, false);
  return npc;
}

// One step the generator picks, on the squad, its members and its target.
void Step(Squad& squad, Draws& draws, zyn::Instance& target, const NpcData& data, uint32_t* nextId) {
  NpcComponent* member = squad.MemberNpcAt(static_cast<int32_t>(draws.Below(kMostMembers + 1)) - 1);
  switch (draws.Below(23)) {
    case 0: squad.Update(draws.Below(4) * 0.25f); break;
    case 1:
      if (squad.memberCount < static_cast<int32_t>(kMostMembers)) AddFakeMember(squad, data, (*nextId)++, draws.Point());
      break;
    case 2: if (member != nullptr) squad.RemoveMember(member->instance); break;
    case 3: squad.target = draws.Below(3) == 0 ? zyn::InstanceHandle{0, 0} : target.handle; break;
    case 4: squad.Alert(&target, draws.Next()); break;
    case 5: squad.TryEngage(draws.Below(4) == 0 ? nullptr : &target); break;
    case 6:
      if (member != nullptr) squad.RequestAttack(*member, &target, draws.Below(2) == 0);
      break;
    case 7:
      if (member != nullptr) {
        squad.CountMemberAttack(*member, &target);
        squad.NoteAttack(*member, &target);
      }
      break;
    case 8: squad.UpdateAttackMode(); break;
    case 9: squad.UpdateOrbit(draws.Below(4) == 0 ? nullptr : &target); break;
    case 10: squad.Reposition(draws.Point(), draws.Below(2) == 0); break;
    case 11: squad.Surround(draws.Point()); break;
    case 12: squad.MoveTo(draws.Point()); break;
    case 13: squad.RequestDestination(draws.Point()); break;
    case 14:
      squad.Advance();
      squad.ResumeRoute();
      squad.ReturnToRoute();
      break;
    case 15:
      squad.SetWaypointSet({static_cast<int16_t>(kUnitId), static_cast<int16_t>(draws.Below(3))},
                           static_cast<int32_t>(draws.Below(3)), static_cast<int32_t>(draws.Below(4)) - 1);
      break;
    case 16:
      if (member != nullptr) {
        zyn::UseRecord* record = nullptr;
        zyn::UseSpot* spot = nullptr;
        squad.FindUseRecord(&record, &spot, *member);
      }
      break;
    case 17: {
      squad.SetTimedReservation({static_cast<int16_t>(kUnitId), static_cast<int16_t>(draws.Below(3))},
                                static_cast<int32_t>(draws.Below(5)) - 1);
      zyn::UnitMarkerRef ref;
      int32_t spot = 0;
      squad.TakeTimedReservation(&ref, &spot);
      break;
    }
    case 18: {
      const zyn::ObjectSectionData* object = nullptr;
      float value = 0.0f;
      uint32_t word = 0;
      squad.NextWeightedChoice(&object, &value, &word);
      break;
    }
    case 19:
      squad.Spread(draws.Point(), draws.Below(2) == 0);
      squad.ElectLeader();
      squad.FrontMember();
      squad.Centroid(draws.Below(2) == 0);
      break;
    case 20:
      if (member != nullptr) squad.OnMemberDamaged(*member, draws.Below(5) * 0.25f);
      squad.SeekHoldPoint();
      squad.UpdateHoldPoint(0.5f);
      break;
    case 21:
      squad.VarySpeeds(draws.Below(4) * 0.5f);
      squad.Bark(draws.Below(12));
      if (member != nullptr && draws.Below(4) == 0) squad.OnMemberDefeated(*member);
      break;
    default:
      squad.ResetFromPlacement();
      squad.Translate(draws.Point());
      break;
  }
}

void LiveASquad(const SquadSettings& settings, const SquadDataRecord* record, uint32_t seed) {
  static const MemberData members;
  const NpcFuzzPair pair = StartNpcFuzzWorld();
  test::FakeSquadNavigation navigation;
  test::UseFakeSquadNavigation useNavigation(navigation);
  if (pair.owner != nullptr && pair.other != nullptr) {
    zyn::GetObjectComponent(pair.owner)->familyId = kSquadFamily;
    auto* squad = new Squad(*pair.owner, settings);
    zyn::GetOrCreateUserDataComponent(*pair.owner).Push(squad);
    if (record != nullptr) squad->AttachData(*record, kUnitId);
    Draws draws{seed};
    // The area under a gathering point: none, or one whose first edge and normal are drawn.
    navigation.hasAreaGeometry = draws.Below(2) == 0;
    navigation.areaEdgeStart = draws.Point();
    navigation.areaEdgeEnd = draws.Point();
    navigation.areaNormal = draws.Point();
    uint32_t nextId = kFirstMemberId;
    for (uint32_t i = 0; i < 1 + draws.Below(kMostMembers); ++i)
      AddFakeMember(*squad, *members.Data(), nextId++, draws.Point());
    for (uint32_t step = 0; step < kSteps; ++step) {
      Step(*squad, draws, *pair.other, *members.Data(), &nextId);
      zyn::UpdateEventSystem(1.0f, 0.0f);
    }
    // As the object's removal destroys its squad.
    squad->ReleaseReservation(kSquadReleaseForced);
    squad->ReleaseSquadCover();
    zyn::GetOrCreateUserDataComponent(*pair.owner).Unlink(squad);
    delete squad;
    BattleConductor::Get().RemoveSquad(pair.owner);
  }
  NpcComponentArray().RemoveAll();
  zyn::UpdateEventSystem(1.0f, 0.0f);
  zyn::UpdateEventSystem(1.0f, 0.0f);
  BattleConductor::Get().Reset();
  zyn::ConstructInstanceComponentTables();
  zyn::FreeAllInstances();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxSection) return 0;
  static const std::vector<uint8_t> sample = Sample();
  std::vector<uint8_t> input = sample;
  if (input.size() < size) input.resize(size);
  if (size != 0) std::memcpy(input.data(), data, size);
  uint32_t recordAt = 0;
  std::memcpy(&recordAt, input.data(), sizeof recordAt);
  const size_t sectionSize = input.size() - kOffsetWord;
  const fuzz::LowBlock section(input.data() + kOffsetWord, sectionSize);
  section.RelocateMarkedWords(sectionSize);
  recordAt = (recordAt % static_cast<uint32_t>(sectionSize)) & ~3u;

  SquadSettings settings;
  const char* why = nullptr;
  const auto* bytes = reinterpret_cast<const std::byte*>(section.get());
  if (!SquadSettings::Read(std::span(bytes, sectionSize), &settings, &why)) return 0;
  // The record's kind word is read before its checks, as the placement's record dispatch does.
  const SquadDataRecord* record =
      recordAt + sizeof(uint32_t) <= sectionSize ? AsSquadDataRecord(section.get() + recordAt) : nullptr;
  if (record != nullptr && !CheckSquadDataRecord(record, section.get(), sectionSize, &why)) record = nullptr;
  uint32_t seed = static_cast<uint32_t>(size);
  for (size_t i = 0; i < size; i += 7) seed = seed * 31u + data[i];
  LiveASquad(settings, record, seed);
  return 0;
}
