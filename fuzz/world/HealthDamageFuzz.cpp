// Damage, Health and Flammable data as an object's section holds them, written by the packer
// and then mutated: each record is checked against the section; accepted ones set up their
// components, and the health component receives one damage record, the damage component
// answers amounts, the flammable component ignites and burns.
//
// Input: a settings byte (difficulty, damage kind and mode, part count), a damage amount
// (16 bits), then patches of 3 bytes each: a 16-bit offset into the written section and a
// byte to xor there.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/instance/damage/DamageComponent.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/health/CellPrimitives.h"
#include "engine/instance/components/health/DamageReports.h"
#include "engine/instance/components/FlammableComponent.h"
#include "engine/instance/components/FlammableHost.h"
#include "engine/instance/components/health/FriendlyDamage.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthNetwork.h"
#include "engine/instance/components/health/HealthReplication.h"
#include "fuzz/LowBlock.h"
#include "tools/packer/objects/combat/DamageDefinitionWriter.h"
#include "tools/packer/objects/combat/FlammableDataWriter.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace {

// The settings byte and the two amount bytes. An input of exactly this size is valid and runs the
// section as the packer wrote it, with no patches.
constexpr size_t kHeaderSize = 3;
constexpr size_t kPatchSize = 3;

// The packed section with the place of each root record in it. The three values are byte offsets,
// not pointers, because each input works on its own copy at its own address.
struct Written {
  packer::ByteLayout layout;
  uint32_t damage = 0, health = 0, flammable = 0;
};

// Builds the section on the first call and returns the same one afterwards. Callers must copy it
// before patching: a change here would carry over into each later input.
const Written& Section() {
  static const Written written = [] {
    Written w;
    packer::DamageDefinitionContents damage;
    damage.defaultRule = {.kind = 1, .baseAmount = 5, .secondAmount = 50, .bonusDifficulty0 = 1,
                          .bonusDifficulty2 = 2, .inputMinimum = 0, .inputMaximum = 10,
                          .curve = {{0, 0}, {0.5f, 0.3f}, {1, 1}}};
    // Key 3 is the one the entry point asks about first; its second query uses key 0, so both an
    // entry with its own rule and the other route are asked for.
    packer::DamageEntryContents own{.targetKey = 3, .hasOwnRule = true, .category = 2, .damageType = 4, .rule = {}};
    own.rule.kind = 5;
    own.rule.baseAmount = 40;
    own.rule.secondAmount = 50;
    damage.rows = {{.primitiveKind = 1, .subGroup = 0, .entries = {{}, own}},
                   {.primitiveKind = 5, .subGroup = -1, .entries = {own}}};
    // All three records are appended to one layout, so a single bounds check range covers them and
    // a patched pointer in one record can land inside another.
    w.damage = packer::AppendDamageDefinition(w.layout, damage);

    packer::HealthDataContents health;
    // Thresholds fall from best to worst and end at 0. Keep that order when adding a state, so the
    // unpatched data still describes a health bar running down.
    health.states = {packer::HealthStateAt(0.75f), packer::HealthStateAt(0.5f), packer::HealthStateAt(0.0f)};
    health.states[1].stop = 1;
    health.states[1].secondsAfterEnteringFromBetter = 1.0f;
    health.states[0].regenerationDelay = {0.5f, 0.5f, 0.5f};
    health.states[0].regenerationTime = {2.0f, 2.0f, 2.0f};
    health.alternateStates = {packer::HealthStateAt(0.5f), packer::HealthStateAt(0.0f)};
    health.traitBonuses = {{.trait = 1, .reserved = {}, .bonus = 10, .factorDifficulty0 = 1, .factorDifficulty2 = 1}};
    health.responsesEnabled = true;
    health.responses = {{1, 4, 0, 50}, {2, 64, 0, 1000}};
    // Cell entries refer to these by position: breakable uses definition 0 and plain uses
    // definition 1. Reordering this list changes what both cells mean.
    health.cellDefinitions = {packer::CellDefinition(true, 10, {{64, 0.0f}}), packer::CellDefinition(false, 0)};
    health.cellDefinitions[1].scalesDamage = true;
    health.cellDefinitions[1].combine = zyn::FactorCombine::kProduct;
    // Type 4 is also the damageType of the hit sent later, as it is in the responses, overflow
    // rules and accepted types. Changing it in one place only would stop the unpatched hit from
    // matching the others.
    health.cellDefinitions[1].parameters = {{4, 0.5f}, {64, 2.0f}};
    health.cellDefinitions[1].angleFactors = {{1, 90.0f, -90.0f, 0.25f}};
    health.cellDefinitions[1].distanceFactors = {{0.0f, 10.0f, 3.0f}};
    health.cellDefinitions[1].lastStand = true;
    health.cellDefinitions[1].lastStandSeconds = 2.0f;
    health.cellDefinitions[0].defaultOverflowRule = 1;
    health.cellDefinitions[0].overflowPercentage = 50.0f;
    health.cellDefinitions[0].overflowRules = {{4, 2}};
    packer::HealthCellEntryContents breakable;
    breakable.definitionIndex = 0;
    breakable.chancePercent = 50;
    breakable.response = 3;
    breakable.cellState = 1;
    breakable.firstSegments = {1, 2};
    breakable.secondSegments = {3};
    breakable.angleWindows = {{0, 180.0f, -180.0f}};
    packer::HealthCellEntryContents plain;
    plain.definitionIndex = 1;
    plain.ignoredTypes = {7};
    // Both regions hold the same two cells in opposite order, so cell 1 is plain in region 0 but
    // breakable in region 1. The first region lists the pair 1, 2, which the first of
    // FuzzCellPrimitives' entries carries; the second matches every primitive.
    health.regions = {{.enabled = true, .match = zyn::RegionMatch::kPairList, .group = 0, .pairs = {1, 2},
                       .cells = {breakable, plain}},
                      {.enabled = true, .match = zyn::RegionMatch::kEveryPrimitive, .group = 0, .pairs = {},
                       .cells = {plain, breakable}}};
    health.friendlyRuleEnabled = true;
    health.friendlyScale = 0.5f;
    health.exemptTypes = {3};
    health.armourResponseEnabled = true;
    health.armourResponse = 9;
    health.acceptedTypesEnabled = true;
    health.acceptedTypes = {4};
    w.health = packer::AppendHealthData(w.layout, health);

    packer::FlammableDataContents flammable;
    flammable.profileIndex = 0;
    // A single profile, so profileIndex 0 is the one valid index as written; a patch to that field
    // makes it point past the list.
    flammable.profiles = {{.shortestBurn = 1, .longestBurn = 3, .partSource = 1, .neededForAskingIgnition = false,
                           .effectsStartDisabled = false,
                           .overrides = {{.partIndex = 1, .startAtStageZero = true, .invertEffects = true}},
                           .curve = {{0, 0}, {1, 1}}, .ignitionEffect = 1, .stage2Effect = 2, .stage3Effect = 3}};
    w.flammable = packer::AppendFlammableData(w.layout, flammable);
    return w;
  }();
  return written;
}

// The part counts the model would have.
class FuzzFlammableHost final : public zyn::FlammableHost {
 public:
  uint32_t ModelPartCount(zyn::Instance&) override { return parts; }
  // Half the model's parts, rounded down, so the two counts differ whenever there are parts: 5
  // parts give 2 fire parts, and 1 part gives none.
  bool FirePartCount(zyn::Instance&, uint32_t& count) override {
    count = parts / 2;
    return true;
  }
  void BurnCloth(zyn::Instance&, uint32_t) override {}
  void StartEffect(zyn::Instance&, uint32_t, uint32_t) override {}
  void SetDrawableParams(zyn::Instance&, uint32_t, const zyn::Vector3*, uint32_t, uint32_t) override {}
  void SendEvent(zyn::Instance&, zyn::EventId, uintptr_t) override {}
  uint32_t parts = 0;
};

// Answers about the world around the instance. The entry point sets the difficulty for each input,
// while the clock runs on from one input to the next.
class FuzzDamageServices final : public zyn::DamageServices {
 public:
  // Each reading moves the clock on by 100 ms, so delays can elapse within one input without
  // waiting. Code under test sees different times from two readings in a row.
  uint32_t GameTimeMs() override { return now += 100; }
  int32_t Difficulty() override { return difficulty; }
  // Odd trait ids are held and even ones are not: the written bonus for trait 1 applies, and a
  // patch that turns the id into 2 switches it off.
  bool CharacterHasTrait(const zyn::Instance&, uint16_t trait) override { return (trait & 1) != 0; }
  zyn::Instance* ProjectileShooter(const zyn::Instance&) override { return nullptr; }
  bool RigidBodyPosition(const zyn::Instance&, zyn::Vector3&) override { return false; }
  bool ForwardAxis(const zyn::Instance&, zyn::Vector3& axis) override {
    // A unit vector off both axes: 0.36 + 0.64 = 1, so angle calculations get a direction that is
    // neither aligned nor in need of normalizing.
    axis = {0.6f, -0.8f, 0.0f, 0.0f};
    return true;
  }
  uint32_t now = 1000;
  int32_t difficulty = 1;
};

// Primitives of every kind the regions can match.
class FuzzCellPrimitives final : public zyn::CellPrimitives {
 public:
  // Must equal the length of the primitives array below, since At indexes it without a check.
  uint32_t Count(zyn::Instance&) override { return 4; }
  zyn::CellPrimitive* At(zyn::Instance&, uint32_t i) override { return &primitives[i]; }
  void PrepareForCellChanges(zyn::Instance&) override {}
  zyn::CellPrimitive primitives[4] = {{1, 1, 2, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 1, 1}, {10, 3, 1, 7, 0, 0, 0},
                                      {13, 1, 2, 9, 0, 1, 0}};
};

// Every instance is its own ally, so the friendly rule applies to self-inflicted hits.
class FuzzFriendlyRules final : public zyn::FriendlyDamageRules {
 public:
  bool RuleInForce() override { return true; }
  bool Allied(const zyn::Instance&, const zyn::Instance&) override { return true; }
  void SendPlayerEvent(zyn::Instance&, uint32_t) override {}
};

// Every player answer and rule condition holds, so the instant-death, linked-hit, award and
// report paths all run; players are tokens the instance layer never reads.
int g_playerToken = 0;
class FuzzReports final : public zyn::DamageReports {
 public:
  // One address stands for every player, so the attacker, the victim and the local player compare
  // equal. It may be compared and passed on, but reading a Player through it would read an int.
  zyn::Player* Token() { return reinterpret_cast<zyn::Player*>(&g_playerToken); }
  bool SinglePlayer() override { return singlePlayer; }
  bool AutoExperienceAward() override { return true; }
  zyn::Instance* FirstPlayerInstance() override { return nullptr; }
  zyn::Player* PlayerOf(const zyn::Instance&) override { return Token(); }
  zyn::Player* ResponsiblePlayer(const zyn::DamageInfo&) override { return Token(); }
  bool IsLocal(const zyn::Player&) override { return true; }
  bool InstantDeathAllowed(zyn::Player&) override { return true; }
  void SendInstantDeath(zyn::Player&) override {}
  bool LinkedThroughNetwork(zyn::Instance&, zyn::Instance&) override { return true; }
  void OnKill(zyn::Player*, zyn::Instance&, const zyn::DamageInfo&, bool) override {}
  void KillDamageHook(zyn::Player&, zyn::Instance&, const zyn::DamageInfo&) override {}
  bool DeathPropertySet(zyn::Player&) override { return false; }
  void RecordPlayerDeath(zyn::Instance&, bool) override {}
  void PlayerKilled(zyn::Instance&) override {}
  void ProgressionHit(zyn::Player&, zyn::Instance&, bool, bool) override {}
  void ProgressionKill(zyn::Player&, zyn::Instance&, bool, const zyn::DamageInfo&, uint32_t, uint32_t) override {}
  void AddAwardProgress(zyn::Player&, const char*, int32_t) override {}
  bool FumbleKill(zyn::Instance&, zyn::Instance&) override { return true; }
  zyn::Player* LocalPlayer() override { return Token(); }
  void HostDamageReport(zyn::Player&, const zyn::DamageInfo&) override {}
  void NetworkDamageReport(zyn::Instance*, zyn::Instance&, const zyn::DamageInfo&) override {}
  void NpcDamageNotice(zyn::Instance&, int32_t) override {}
  bool DeadeyeTarget(zyn::Instance&) override { return true; }
  void NpcDamageSummary(zyn::Instance&, const zyn::DamageInfo&) override {}
  bool singlePlayer = true;
};

// A hosted network game (when `online`) whose duplicates are all made.
class FuzzNetwork final : public zyn::HealthNetwork, public zyn::HealthReplication {
 public:
  bool InNetworkGame() override { return online; }
  bool IsSessionHost() override { return true; }
  uint64_t NetworkTimeMs() override { return now += 50; }
  uint32_t CreateDuplicate(const zyn::NetHealthStart& start) override {
    cells += start.cellCount;  // every reported cell is read
    // Touching each entry makes a cellCount larger than the array behind it show up as a bad read
    // under a memory checker.
    for (uint32_t i = 0; i < start.cellCount; ++i) cells += start.cells[i].active;
    return 0;
  }
  void ReportError(uint32_t) override {}
  void SendHealth(uint32_t, int32_t) override {}
  void SendTimer(uint32_t, uint64_t, uint32_t) override {}
  void SendCellValue(uint32_t, uint32_t, int32_t) override {}
  void SendCellActive(uint32_t, uint32_t, bool) override {}
  int32_t DuplicateCounter(uint32_t) override { return 1; }
  void Register(zyn::HealthComponent&) override {}
  void Unregister(zyn::HealthComponent&) override {}
  bool online = false;
  uint64_t now = 0;
  uint64_t cells = 0;
};

// The service slots keep using these after the first input, so they live as long as the process.
// Fields that depend on the input are set again on each run.
FuzzReports g_reports;
FuzzNetwork g_network;
FuzzFlammableHost g_host;
FuzzCellPrimitives g_primitives;
FuzzFriendlyRules g_rules;
FuzzDamageServices g_services;

}  // namespace

// Patches a private copy of the packed section, then takes the damage, health and flammable
// records in turn. Each is used only if its Fits check accepts it, so one rejected record does not
// keep the others from running. The components are locals that start fresh for each input, but the
// instance and the services are shared by all inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once, on the first call, even when that input is too short to use. The services are
  // installed before the instance exists, and the instance array and component tables are set up
  // before anything is allocated from them.
  static zyn::Instance* instance = [] {
    zyn::FlammableHostSlot().Install(g_host);
    zyn::DamageServicesSlot().Install(g_services);
    zyn::CellPrimitivesSlot().Install(g_primitives);
    zyn::FriendlyDamageRulesSlot().Install(g_rules);
    zyn::DamageReportsSlot().Install(g_reports);
    zyn::HealthNetworkSlot().Install(g_network);
    zyn::HealthReplicationSlot().Install(g_network);
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::Instance* crate = zyn::AllocateInstance();
    // The one instance is flagged as a player and is later the source, and sometimes the target,
    // of the hit.
    crate->flags |= zyn::Instance::kPlayerFlag;
    zyn::CreateObjectComponent(*crate);
    return crate;
  }();
  if (size < kHeaderSize) return 0;
  const Written& written = Section();
  const std::vector<uint8_t>& bytes = written.layout.bytes;
  fuzz::LowBlock section(bytes.data(), bytes.size());
  // Pointers are resolved before the patches go in, so a patch can also damage a finished pointer,
  // and the Fits checks have to notice it.
  written.layout.FixUpPointers(section.get());
  // The offset is little-endian: bytes 10 01 FF flip all bits of the byte at 0x0110, which is 272.
  // Offsets past the section are skipped, one or two leftover bytes are ignored, and the same
  // patch given twice cancels itself.
  for (size_t at = kHeaderSize; at + kPatchSize <= size; at += kPatchSize) {
    const uint16_t offset = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
    if (offset < bytes.size()) section.get()[offset] ^= data[at + 2];
  }
  // The settings overlap, so one bit can steer several choices. With 0xB6 (182), difficulty is 182
  // % 3 = 2, parts is 11, and the game is online and single-player at once; further down, kind is
  // 45 % 6 = 3 and mode is 5.
  const uint8_t settings = data[0];
  g_services.difficulty = settings % 3;
  g_host.parts = settings >> 4;
  g_network.online = (settings & 0x80) != 0;
  g_reports.singlePlayer = (settings & 0x2) != 0;
  // Going through int16_t keeps the sign: bytes FF FF give -1, not 65535. Amounts run from -32768
  // to 32767, so negative damage reaches the components too.
  const int32_t amount = static_cast<int16_t>(data[1] | (data[2] << 8));

  const auto* damageData = reinterpret_cast<const zyn::DamageDefinition*>(section.get() + written.damage);
  // The check gets the section's start and size along with the record, so it can judge the
  // pointers in it. Nothing may be read through damageData before it passes.
  if (zyn::DamageDefinitionFits(damageData, section.get(), bytes.size())) {
    zyn::DamageComponent damage;
    damage.Start(instance, damageData);
    const zyn::DamageHitPart parts[] = {{true, false, 1, 0}, {false, true, 0, -1}, {true, false, 5, 3}};
    for (const zyn::DamageHitPart& part : parts) {
      int32_t type = 0;
      uint8_t category = 0;
      damage.GetDamageForPrimitive(3, &part, static_cast<float>(amount), type, category, (settings & 4) != 0);
      damage.GetDamageForPrimitive(0, &part, static_cast<float>(amount), type, category, false);
    }
    // Set after the queries, so those were answered from the section's rows and only GetBonus runs
    // with the override in place.
    damage.SetRowOverride(1, amount);
    damage.GetBonus();
  }

  const auto* healthData = reinterpret_cast<const zyn::HealthData*>(section.get() + written.health);
  if (zyn::HealthDataFits(healthData, section.get(), bytes.size())) {
    zyn::HealthComponent health;
    health.Setup(instance, healthData);
    zyn::DamageInfo hit;
    hit.amount = amount;
    hit.kind = (settings >> 2) % 6;
    // The shift leaves 0 to 7 and the modulo folds 7 back to 0, so modes 0 to 6 occur.
    hit.mode = (settings >> 5) % 7;
    hit.damageType = 4;
    hit.flags = settings & 0x30;
    hit.source = instance->handle;
    // The hit is aimed either at the instance itself or at the handle {0, 0}. Since the source is
    // the instance too, the first case is a self-inflicted hit.
    hit.target = (settings & 0x40) != 0 ? instance->handle : zyn::InstanceHandle{0, 0};
    hit.partIndices[0] = 1;
    hit.partIndices[1] = 2;
    // Reuses the amount's high byte as a signed angle from -128 to 127, so angle and amount are
    // tied: 0x80 gives -128 degrees and an amount of -32513 or lower.
    hit.hitAngles[0] = static_cast<float>(static_cast<int8_t>(data[2]));
    hit.percentage = 50.0f;
    hit.direction = {static_cast<float>(static_cast<int8_t>(data[1])), static_cast<float>(static_cast<int8_t>(data[2])),
                     0.0f, 0.0f};
    hit.orientation = {0.0f, 0.0f, static_cast<float>(static_cast<int8_t>(data[1])) / 128.0f, 1.0f};
    health.ReceiveDamage(hit);
    zyn::DamagePreview preview;
    health.PreviewDamage(hit, preview);
    health.Update();
    health.SetInjured(true, false);
    // Passes the count itself, the value at the bound, rather than a number below it.
    health.ForceState(health.StateCount());
    // The region and cell numbers here fit the two regions of two cells as written. A patched
    // section may be accepted with fewer, so these calls must also cope with cells that are not
    // there.
    health.SetCellValue(0, 0, amount, false);
    health.SetCellActive(0, 1, true, false);
    health.SetCellActive(0, 0, false, false);
    health.SetCellActive(1, 1, false, false);
    // The same hit again, now against cells whose value and active state were changed by hand.
    health.ReceiveDamage(hit);
    health.Update();
    // Milliseconds to seconds: 1500 gives 1.5. A negative amount asks for a negative time.
    health.StartTimer(static_cast<float>(amount) / 1000.0f);
    health.CreateNetObject();
    for (const zyn::CellPrimitive& primitive : g_primitives.primitives) {
      // The cell number is 0, 1 or 2; each region is written with two cells, so 2 is past the end.
      health.HasGoverningCell(primitive.group, &primitive, static_cast<uint32_t>(settings) % 3);
      health.PrimitiveImmune(primitive);
    }
    health.HasGoverningCell(1, nullptr, zyn::HealthComponent::kAnyCell);
    health.LastDamageDirection(static_cast<float>(amount));
    // Written directly, so the next hit meets a component with no health left, whatever the
    // earlier hits and updates did.
    health.currentHealth = 0;
    health.ReceiveDamage(hit);
    // Called by hand with no first argument, so the kill path runs even if the hit before it did
    // not lead there.
    health.OnKilled(nullptr, hit);
  }

  const auto* flammableData = reinterpret_cast<const zyn::FlammableData*>(section.get() + written.flammable);
  if (zyn::FlammableDataFits(flammableData, section.get(), bytes.size())) {
    zyn::FlammableComponent fire;
    fire.Start(instance, flammableData);
    fire.IgniteParts((settings & 8) != 0, 0);
    // The steps are 0.5, 1.5, 2.5 and 3.5, 8 in total, which goes past the written longestBurn of
    // 3, so a fire can also burn out within the loop.
    for (int step = 0; step < 4; ++step) fire.Burn(0.5f + static_cast<float>(step));
  }
  return 0;
}
