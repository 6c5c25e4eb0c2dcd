/*
 * Turns numbers and item hashes into the texts that telemetry events carry. The formatters print
 * into local buffers and return strings of their own, while the ammunition lookup returns a
 * pointer to a constant text that the caller must not free.
 */
#include <cinttypes>
#include <cstdio>

#include "engine/core/hash/NameHash.h"
#include "game/shell/telemetry/GameMetrics.h"

namespace zyn {
namespace {

constexpr const char* kAmmoScope = "Ammo";
// Each name is hashed together with the scope above, so a changed spelling matches a different
// item. "None" is an ordinary entry; a hash that matches no entry gives "Unknown".
constexpr const char* kAmmoTypeNames[] = {
    "ArrowNormal",     "ArrowExplosive",  "ArrowFire",        "ArrowRope",    "ShotgunShellFlaming", "ShotgunShell",
    "Scythe",          "MachinegunShell", "HandgunBullet",    "Food",         "Arrowhead",           "Rag",
    "Powder",          "Salvage",         "BrokenBow",        "BrokenShotgun", "BrokenMachinegun",   "BrokenPistol",
    "GrenadeFlash",    "Grenade",         "TurretAmmo",       "HarpoonBullet", "Explosives",         "FireExtinguisher",
    "None"};
constexpr const char* kUnknownAmmo = "Unknown";
// The store id's instance bits (20 bits above the 32-bit account number) are cleared.
constexpr uint64_t kStoreInstanceBits = 0x000FFFFF00000000ull;
constexpr double kMicrosecondsToSeconds = 1e-6;
// Minutes as the reports have always counted them (0.01667, not 1/60).
constexpr double kSecondsToMinutes = 0.01667;

}  // namespace

std::string GameMetrics::FormatHex64(uint64_t value) {
  // Sixteen digits and the terminating zero fill this exactly.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIX64, value);
  return text;
}

std::string GameMetrics::FormatFloat2(double value) {
  // Holds 47 characters and the terminating zero; snprintf cuts the text of a larger number there.
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string GameMetrics::FormatStoreUid(uint64_t storeId) {
  // For 0x011000010000002A the mask turns the upper word into 0x01100000, and the text is
  // "011000002a": the upper word is padded to 8 digits, the lower one is not.
  const uint64_t id = storeId & ~kStoreInstanceBits;
  char text[24];
  std::snprintf(text, sizeof text, "%08x%x", static_cast<uint32_t>(id >> 32), static_cast<uint32_t>(id));
  return text;
}

std::string GameMetrics::FormatPlayTimeMinutes(uint64_t elapsedMicroseconds) {
  const float elapsed = static_cast<float>(elapsedMicroseconds);
  // The rounded factor shows in long times: one hour, 3600000000 microseconds, gives 3600 x
  // 0.01667 = 60.012 and prints as "60.01".
  return FormatFloat2(elapsed * kMicrosecondsToSeconds * kSecondsToMinutes);
}

const char* GameMetrics::GetAmmoTypeName(uint32_t itemHash) {
  for (const char* name : kAmmoTypeNames)
    if (NameHash(kAmmoScope, name).Value() == itemHash) return name;
  return kUnknownAmmo;
}

}  // namespace zyn
