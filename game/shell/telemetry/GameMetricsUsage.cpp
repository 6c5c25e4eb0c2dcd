/*
 * Gathers per-weapon and per-ammo counts in two tables and turns each table into a batch of metric
 * events. Shots, hits and item gains find or create an entry by key. The send methods walk a
 * table, report its entries one event apiece and then empty it, so the next batch starts from
 * zero. Salvage gains are also passed on to the unit statistics, at once or as income.
 */
#include <cstdint>
#include <map>
#include <string_view>

#include "engine/instance/objects/ObjectList.h"
#include "game/net/session/NetManagerBase.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "online/OLMetricsContext.h"

namespace zyn {
namespace {

struct WeaponUsage {
  int32_t shots = 0;
  int32_t hits = 0;
  int32_t headshots = 0;
  uint32_t lastHitMs = 0;
  bool hit = false;  ///< whether lastHitMs holds a hit
};
struct AmmoUsage {
  int32_t given = 0;
  int32_t used = 0;
};

// Main thread only. Ordered, so reports go out in key order.
std::map<uint32_t, WeaponUsage> g_weaponUsage;
std::map<uint32_t, AmmoUsage> g_ammoUsage;

// A hit within this much game clock of the pair's last one is the same hit.
constexpr uint32_t kHitSpacingMs = 250;
constexpr int32_t kItemGain = 0;

// Owner in the high 16 bits, weapon in the low: owner 3 with weapon 5 gives 0x30005, which
// SendWeaponUsage splits again with a shift and a mask. That split needs both ids to fit in 16
// bits.
uint32_t WeaponKey(uint32_t ownerObjectId, uint32_t weaponObjectId) { return (ownerObjectId << 16) + weaponObjectId; }

const char* ObjectNameOrEmpty(uint32_t objectId) {
  const char* name = GetObjectName(objectId);
  return name != nullptr ? name : "";
}

// Shots and hits are counted where the game's outcome is decided.
bool CountsHere() { return !NetManagerBase::IsOnline() || NetManagerBase::IsHost(); }

}  // namespace

void GameMetrics::CountShot(uint32_t shooterObjectId, uint32_t weaponObjectId) {
  if (!CountsHere()) return;
  ++g_weaponUsage[WeaponKey(shooterObjectId, weaponObjectId)].shots;
}

void GameMetrics::CountHit(uint32_t playerObjectId, uint32_t weaponObjectId, bool headshot, uint32_t gameClockMs) {
  if (playerObjectId == 0 || weaponObjectId == 0) return;
  WeaponUsage& usage = g_weaponUsage[WeaponKey(playerObjectId, weaponObjectId)];
  // The flag lets a pair's first hit count even at clock 100, where 100 - 0 would fall inside the
  // spacing. A dropped hit does not move lastHitMs: of hits at 1000, 1200 and 1300 the first and
  // third count.
  if (usage.hit && gameClockMs - usage.lastHitMs < kHitSpacingMs) return;
  ++usage.hits;
  if (headshot) ++usage.headshots;
  usage.lastHitMs = gameClockMs;
  usage.hit = true;
}

void GameMetrics::CountItemChange(int32_t kind, uint32_t itemHash, int32_t amount, bool immediate) {
  if (itemHash == 0 || amount < 1 || kind != kItemGain) return;
  g_ammoUsage[itemHash].given += amount;
  // The gain is already in the table here; what follows is for salvage alone, matched by
  // characters and not by pointer.
  if (std::string_view(GetAmmoTypeName(itemHash)) != "Salvage") return;
  if (immediate) {
    SendUnitStatsNow(amount, 0, GetGameFlowState().gameMicroseconds);
  } else {
    AddUnitIncome(amount, 0);
  }
}

void GameMetrics::SendWeaponUsage() {
  for (const auto& [key, usage] : g_weaponUsage) {
    OLMetric* metric = nullptr;
    // An entry whose event does not begin is skipped, and the clear after the loop drops its
    // counts too.
    if (!BeginEvent(metric, "WeaponUsage")) continue;
    metric->AddText("OwnerObjectName", ObjectNameOrEmpty(key >> 16));
    metric->AddText("WeaponObjectName", ObjectNameOrEmpty(key & 0xFFFFu));
    metric->AddInt32("Shots", usage.shots);
    metric->AddInt32("Hits", usage.hits);
    metric->AddInt32("Headshots", usage.headshots);
    SendEvent(metric);
  }
  g_weaponUsage.clear();
}

void GameMetrics::SendAmmoUsage() {
  for (const auto& [hash, usage] : g_ammoUsage) {
    OLMetric* metric = nullptr;
    if (!BeginEvent(metric, "AmmoUsage")) continue;
    metric->AddText("AmmoType", GetAmmoTypeName(hash));
    metric->AddInt32("Given", usage.given);
    metric->AddInt32("Used", usage.used);
    // The zone is the unit current when the report is sent, not the one where the ammo was given.
    metric->AddText("ZoneID", ObjectNameOrEmpty(static_cast<uint32_t>(GetCurrentUnitStats().unitId)));
    SendEvent(metric);
  }
  g_ammoUsage.clear();
}

uint32_t GameMetrics::GetWeaponUsageCount() { return static_cast<uint32_t>(g_weaponUsage.size()); }
uint32_t GameMetrics::GetAmmoUsageCount() { return static_cast<uint32_t>(g_ammoUsage.size()); }

bool GameMetrics::GetWeaponUsage(uint32_t ownerObjectId, uint32_t weaponObjectId, int32_t* shots, int32_t* hits,
                                 int32_t* headshots) {
  // A lookup with find adds no entry, so asking about an unused pair changes neither the count nor
  // the next report. On false the outputs stay untouched.
  const auto found = g_weaponUsage.find(WeaponKey(ownerObjectId, weaponObjectId));
  if (found == g_weaponUsage.end()) return false;
  *shots = found->second.shots;
  *hits = found->second.hits;
  *headshots = found->second.headshots;
  return true;
}

int32_t GameMetrics::GetAmmoGiven(uint32_t itemHash) {
  const auto found = g_ammoUsage.find(itemHash);
  return found != g_ammoUsage.end() ? found->second.given : 0;
}

void GameMetrics::ClearUsageTables() {
  g_weaponUsage.clear();
  g_ammoUsage.clear();
}

}  // namespace zyn
