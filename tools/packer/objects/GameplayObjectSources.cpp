/*
 * Reads the source statements that give an object its weapon, ammunition, projectile, item,
 * inventory, sensing and team data. ReadGameplayObjectLine takes one line at a time, picks the
 * component by the keyword's prefix, creates it on first use and hands the rest of the line to
 * that component's reader. Most statements end in NAME VALUE pairs, which ReadNamedValues matches
 * against a static table of field readers. Lines build up state in the ObjectContents, and some
 * apply to the entry added last, so their order counts. FinishGameplayObject belongs after the
 * last line, because it checks indices that may point forward.
 */
#include "tools/packer/objects/GameplayObjectSources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/hash/NameHash.h"
#include "tools/packer/objects/physics/RopeSettingsSource.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

// The limits are long long so that signed and unsigned words fit one comparison. A range from
// kMinWord to kMaxWord lets a word be written either way: -1 and 4294967295 are both accepted.
constexpr long long kMinWord = std::numeric_limits<int32_t>::min();
constexpr long long kMaxWord = std::numeric_limits<uint32_t>::max();
constexpr long long kMaxShort = 0xFFFF;

// True when a word is left on the line (nothing is taken).
bool MoreWords(std::istringstream& in) { return (in >> std::ws).peek() != std::char_traits<char>::eof(); }

// One NAME VALUE pair: reads the value into the record.
template <typename Record>
struct NamedValue {
  // Compared by content with the word on the line, so it has to match the source spelling exactly.
  const char* name;
  // Returns false when the value is missing or out of range. The field may already have been
  // written by then.
  std::function<bool(std::istringstream&, Record*)> read;
};

// Makes the table entry for a whole-number field. The bounds have to fit the field's type T,
// because they are the only limit stated for it.
template <typename T, typename Record>
NamedValue<Record> Whole(const char* name, T Record::*field, long long low, long long high) {
  // The captures are by value because the tables are static and outlive this call; the record
  // itself is passed in at each read.
  return {name, [=](std::istringstream& in, Record* r) { return Read(in, &(r->*field), low, high); }};
}
// The value must be written out as 0 or 1. A name alone does not switch the flag on, and 0 can
// switch off what an earlier line set.
template <typename Record>
NamedValue<Record> Flag(const char* name, uint8_t Record::*field) {
  return Whole(name, field, 0, 1);
}
template <typename Record>
NamedValue<Record> Number(const char* name, float Record::*field) {
  // The float is stored first and tested afterwards, so an infinity or NaN fails the line but is
  // already in the record.
  return {name, [=](std::istringstream& in, Record* r) {
            return ReadFloat(in, &(r->*field)) && std::isfinite(r->*field);
          }};
}
// A value whose presence also sets a flag byte.
template <typename Record>
NamedValue<Record> Enabling(NamedValue<Record> value, uint8_t Record::*flag) {
  // The comma expression sets the flag only once the value has been read, then yields true. The
  // value itself does not matter: "heat-clear 0" still sets heatEnabled. Nothing here sets a flag
  // back to 0.
  return {value.name, [=](std::istringstream& in, Record* r) { return value.read(in, r) && (r->*flag = 1, true); }};
}

// Reads NAME VALUE pairs to the end of the line.
template <typename Record>
bool ReadNamedValues(std::istringstream& in, Record* record, const std::vector<NamedValue<Record>>& names,
                     const std::string& statement, std::string* problem) {
  // Pairs may come in any order, and a repeated name overwrites its earlier value. When a pair
  // fails, the pairs before it stay in the record, so a caller that needs all or nothing reads
  // into a local record first. An empty rest of line succeeds and changes nothing.
  std::string name;
  while (in >> name) {
    bool known = false;
    // The scan goes on after a match, so a name must appear only once in a table; a second entry
    // would take the next word of the line as its own value.
    for (const NamedValue<Record>& value : names) {
      if (name != value.name) continue;
      known = true;
      if (!value.read(in, record)) return Fail(problem, statement + ": bad value of " + name);
    }
    if (!known) return Fail(problem, statement + ": unknown name " + name);
  }
  return true;
}

// A key: a whole number, or SCOPE/NAME hashed.
bool ReadKey(std::istringstream& in, uint32_t* key) {
  std::string token;
  if (!(in >> token)) return false;
  // Only the first slash splits the token: "a/b/c" has the scope "a" and the name "b/c".
  const size_t slash = token.find('/');
  if (slash != std::string::npos) {
    *key = zyn::NameHash(token.substr(0, slash).c_str(), token.substr(slash + 1).c_str()).Value();
    // A token that ends in its slash, such as "ammo/", has no name and is refused.
    return slash + 1 < token.size();
  }
  std::istringstream number(token);
  return Read(number, key, kMinWord, kMaxWord);
}

// A modifier word: a float's bits when written with a point, else a whole number.
bool ReadModifierWord(std::istringstream& in, uint32_t* word) {
  std::string token;
  if (!(in >> token)) return false;
  std::istringstream value(token);
  // The point alone decides the kind: "1" stores the integer 1, while "1.0" stores the float's
  // bits, 0x3F800000. A float with a whole value therefore has to be written with its point.
  if (token.find('.') == std::string::npos) return Read(value, word, kMinWord, kMaxWord);
  float number = 0.0f;
  if (!ReadFloat(value, &number) || !std::isfinite(number)) return false;
  // Copies the bits; an assignment would convert 1.0 to the integer 1.
  memcpy(word, &number, sizeof *word);
  return true;
}

// Does not ask for the end of the line, because weapon-trait reads several of these triples in a
// row. The weapon-modifier branch makes that check itself.
bool ReadModifier(std::istringstream& in, zyn::WeaponModifier* modifier) {
  *modifier = {};
  return Read(in, &modifier->kind, 0, kMaxShort) && ReadModifierWord(in, &modifier->a) &&
         ReadModifierWord(in, &modifier->b);
}

// Includes the check for the end of the line, so its callers need none of their own.
bool ReadAnimPair(std::istringstream& in, zyn::AnimSetPair* pair) {
  *pair = {};
  return Read(in, &pair->variable, 0, kMaxShort) && Read(in, &pair->value, kMinWord, INT32_MAX) && AtEnd(in);
}

// A grant KEY COUNT [TRAIT] (no trait when not given).
bool ReadGrant(std::istringstream& in, zyn::InventoryGrantEntry* grant) {
  uint32_t key = 0;
  if (!ReadKey(in, &key) || !Read(in, &grant->count, 0, kMaxShort)) return false;
  grant->key = static_cast<int32_t>(key);
  // Set before the optional word is looked for, so "KEY 30" keeps kGrantNoTrait and "KEY 30 7"
  // replaces it with 7. A fourth word fails.
  grant->trait = zyn::kGrantNoTrait;
  return !MoreWords(in) || (Read(in, &grant->trait, 0, kMaxShort) && AtEnd(in));
}

// Whole numbers to the end of the line (at least one).
template <typename T>
bool ReadList(std::istringstream& in, std::vector<T>* values, long long low, long long high) {
  // Values are appended to what the vector already holds, so repeated statements extend one list.
  // Those read before a bad word stay in it. The bounds must fit T, as each value is cast to it.
  long long value = 0;
  const size_t before = values->size();
  while (MoreWords(in)) {
    if (!ReadNumber(in, low, high, &value)) return false;
    values->push_back(static_cast<T>(value));
  }
  // Compares with the size at the start, so a line without numbers fails even when earlier lines
  // have filled the list.
  return values->size() > before;
}

// The fields are not reset, so several "weapon" lines add up, and a weapon-recoil or
// weapon-value-curve line may come before or after them.
bool WeaponLine(std::istringstream& in, WeaponDataContents* weapon, std::string* problem) {
  using zyn::WeaponData;
  // Built once, on the first call, and shared by later ones. The heat and jam entries are wrapped
  // in Enabling, so giving one of their numbers also turns that feature on.
  static const std::vector<NamedValue<WeaponData>> kNames = {
      Whole("magazine", &WeaponData::magazineCapacity, 0, INT32_MAX),
      Whole("shots", &WeaponData::initialShots, 0, INT32_MAX),
      Whole("unlimited", &WeaponData::unlimited, 0, 1),
      Whole("low-ammo", &WeaponData::lowAmmo, kMinWord, INT32_MAX),
      Whole("low-clip", &WeaponData::lowClip, kMinWord, INT32_MAX),
      {"alternate-ammo",
       [](std::istringstream& line, WeaponData* data) {
         // Stored one higher, so that 0 is none.
         long long slot = 0;
         // The limit is 254 because the stored byte is one higher: slot 254 becomes 255, while 255
         // would wrap round to 0 and read as none.
         if (!ReadNumber(line, 0, 254, &slot)) return false;
         data->alternateAmmoSlot = static_cast<uint8_t>(slot + 1);
         return true;
       }},
      Whole("ammo-kind", &WeaponData::defaultAmmoKind, kMinWord, INT32_MAX),
      Whole("launch-mode", &WeaponData::launchMode, kMinWord, INT32_MAX),
      Number("stand-off", &WeaponData::standOffDistance),
      Flag("aim-at-position", &WeaponData::aimAtPosition),
      Whole("arc-kind", &WeaponData::arcKind, kMinWord, INT32_MAX),
      Whole("limit-a", &WeaponData::limitA, 0, kMaxWord),
      Whole("limit-b", &WeaponData::limitB, 0, kMaxWord),
      Whole("ammo-value", &WeaponData::ammoValue, 0, kMaxWord),
      Whole("recoil-yaw-block", &WeaponData::recoilYawBlock, 0, 1),
      Whole("recoil-mode", &WeaponData::recoilMode, 0, 255),
      Flag("recoil-yaw", &WeaponData::recoilYawEnabled),
      Flag("recoil-reverse-at-limit", &WeaponData::recoilReverseAtLimit),
      Flag("recoil-separate-yaw-count", &WeaponData::recoilSeparateYawCount),
      Number("recoil-max-yaw", &WeaponData::recoilMaxYaw),
      Number("recoil-max-pitch", &WeaponData::recoilMaxPitch),
      Whole("recovery-shot-limit", &WeaponData::recoveryShotLimit, 0, INT32_MAX),
      Number("recovery-time", &WeaponData::recoveryTime),
      Number("recovery-factor", &WeaponData::recoveryFactor),
      Whole("draw-time-variable", &WeaponData::drawTimeVariable, 0, kMaxShort),
      Whole("destabilise-variable", &WeaponData::destabiliseVariable, 0, kMaxShort),
      Whole("hud-value-variable", &WeaponData::hudValueVariable, 0, kMaxShort),
      Whole("flags", &WeaponData::flags, 0, kMaxWord),
      Number("secondary-per-shot", &WeaponData::secondaryPerShot),
      Number("fire-interval", &WeaponData::recentShotSeconds),
      Number("loadout-value", &WeaponData::defaultLoadoutValue),
      Enabling(Number("heat-loss-held", &WeaponData::heatLossHeld), &WeaponData::heatEnabled),
      Enabling(Number("heat-loss-other", &WeaponData::heatLossOther), &WeaponData::heatEnabled),
      Enabling(Number("heat-clear", &WeaponData::heatClear), &WeaponData::heatEnabled),
      Enabling(Number("jam-interval", &WeaponData::jamInterval), &WeaponData::jamEnabled),
      Enabling(Number("jam-threshold", &WeaponData::jamThreshold), &WeaponData::jamEnabled),
      Enabling(Number("heat-per-shot", &WeaponData::heatPerShot), &WeaponData::heatEnabled),
      Number("drift-step", &WeaponData::driftStep),
      Number("longest-burst", &WeaponData::longestBurst),
      Number("noise-radius", &WeaponData::noiseRadius),
      Flag("noise-flag", &WeaponData::noiseFlag),
      Number("noise-value", &WeaponData::noiseValue),
  };
  return ReadNamedValues(in, &weapon->fields, kNames, "weapon", problem);
}

/// Reads X Y pairs to the end of the line into `points` (at most kMaxShotCurvePoints).
bool ReadCurvePoints(std::istringstream& in, std::vector<zyn::CurvePoint>* points) {
  // Appends, and no points at all is a valid, empty curve. An X without its Y fails.
  while (MoreWords(in)) {
    zyn::CurvePoint point = {};
    if (!ReadFloat(in, &point.x) || !ReadFloat(in, &point.y) || !std::isfinite(point.x) || !std::isfinite(point.y))
      return false;
    points->push_back(point);
  }
  // The limit applies to the whole vector, not just to what this line added. The callers clear the
  // vector first, so for them it is a limit per line.
  return points->size() <= zyn::kMaxShotCurvePoints;
}

/// MODE CONSTANT INPUT-MAX [X Y]...: a value curve and its points.
bool ReadValueCurve(std::istringstream& in, zyn::WeaponValueCurve* curve, std::vector<zyn::CurvePoint>* points) {
  // The mode, constant and largest input are required even when no points follow. The two floats
  // are tested once all three are read, before the points.
  return Read(in, &curve->mode, 0, kMaxWord) && ReadFloat(in, &curve->constant) && ReadFloat(in, &curve->inputMax) &&
         std::isfinite(curve->constant) && std::isfinite(curve->inputMax) && ReadCurvePoints(in, points);
}

bool ShotPatternLine(std::istringstream& in, WeaponDataContents* weapon, std::string* problem) {
  using zyn::WeaponShotPattern;
  static const std::vector<NamedValue<WeaponShotPattern>> kNames = {
      Whole("unspread", &WeaponShotPattern::unspreadCount, 0, zyn::kMaxShotProjectiles),
      Whole("shot-byte", &WeaponShotPattern::shotByte, 0, 255),
      Number("damage-low", &WeaponShotPattern::damageLow),
      Number("damage-high", &WeaponShotPattern::damageHigh),
  };
  // Created only when missing: a second weapon-shot-pattern line changes the values it names but
  // keeps the others and the damage curve.
  if (!weapon->shotPattern) weapon->shotPattern.emplace();
  WeaponShotPattern& pattern = weapon->shotPattern->fields;
  if (!Read(in, &pattern.projectilesPerShot, 1, zyn::kMaxShotProjectiles))
    return Fail(problem, "expected weapon-shot-pattern COUNT [NAME VALUE]... with a count of 1 to 64");
  return ReadNamedValues(in, &pattern, kNames, "weapon-shot-pattern", problem);
}

// Unlike a "weapon" line, this one starts the data afresh, so a second "ammunition" line replaces
// the first one entirely.
bool AmmunitionLine(std::istringstream& in, zyn::AmmunitionData* ammo, std::string* problem) {
  using zyn::AmmunitionData;
  static const std::vector<NamedValue<AmmunitionData>> kNames = {
      Number("damage", &AmmunitionData::damage),
      Number("damage-easy", &AmmunitionData::damageEasy),
      Number("damage-hard", &AmmunitionData::damageHard),
      Whole("damage-type", &AmmunitionData::damageType, -1, INT32_MAX),
      Number("impulse", &AmmunitionData::impulse),
      Whole("impact-kind", &AmmunitionData::impactKind, 0, kMaxWord),
      Whole("impact-effect", &AmmunitionData::impactEffect, 0, kMaxWord),
      Whole("impact-every", &AmmunitionData::impactEvery, 0, INT32_MAX),
      Flag("critical", &AmmunitionData::criticalHit),
      Number("notice-radius", &AmmunitionData::noticeRadius),
      Flag("pass-through", &AmmunitionData::passThroughTrace),
      Number("speed", &AmmunitionData::launchSpeed),
      Number("range", &AmmunitionData::range),
      Flag("predicted-hit", &AmmunitionData::predictedHit),
      Flag("no-celebration", &AmmunitionData::noCelebration),
      Whole("muzzle-effect", &AmmunitionData::muzzleEffect, 0, kMaxWord),
      Whole("trail-effect", &AmmunitionData::trailEffect, 0, kMaxWord),
      Number("gravity", &AmmunitionData::gravity),
      Number("fade", &AmmunitionData::fade),
      Whole("preview-near", &AmmunitionData::previewNear, 0, kMaxWord),
      Whole("preview-far", &AmmunitionData::previewFar, 0, kMaxWord),
      Whole("preview-segments", &AmmunitionData::previewSegments, 0, zyn::kMaxAmmoPreviewSegments),
      Number("preview-scroll", &AmmunitionData::previewScroll),
  };
  static const char* const kKinds[] = {"hitscan", "projectile", "pellets"};
  // With nothing left on the line the string stays empty, matches no kind and ends in the same
  // message as a wrong word.
  std::string kind;
  in >> kind;
  const auto* found = std::find(std::begin(kKinds), std::end(kKinds), kind);
  if (found == std::end(kKinds)) return Fail(problem, "expected ammunition hitscan|projectile|pellets [NAME VALUE]...");
  *ammo = {};
  // The stored kind is the position in kKinds: hitscan 0, projectile 1, pellets 2. Reordering that
  // array would change the written data.
  ammo->shotKind = static_cast<uint32_t>(found - std::begin(kKinds));
  // Clearing the record leaves 0 here, which is itself a value that damage-type accepts, so -1 has
  // to be set by hand. It must come before the pairs are read, or it would undo a given
  // damage-type.
  ammo->damageType = -1;
  return ReadNamedValues(in, ammo, kNames, "ammunition", problem);
}

bool LoadoutLine(std::istringstream& in, WeaponDataContents* weapon, std::string* problem) {
  using zyn::WeaponLoadout;
  // The entries for ammo-kind and second-hand also set a flag that tells they were given, and
  // second-hand does so for -1 too. The partner entry has no such flag.
  static const std::vector<NamedValue<WeaponLoadout>> kNames = {
      Flag("usable", &WeaponLoadout::usable),
      Flag("available", &WeaponLoadout::usableWhenAvailable),
      Flag("third", &WeaponLoadout::usableThirdCondition),
      Flag("keep-stowed", &WeaponLoadout::keepWhenStowed),
      Whole("value", &WeaponLoadout::inventoryValue, 0, kMaxWord),
      Whole("trait-a", &WeaponLoadout::traitA, 0, kMaxShort),
      Whole("trait-b", &WeaponLoadout::traitB, 0, kMaxShort),
      Whole("trait-c", &WeaponLoadout::thirdWord, 0, kMaxShort),
      Whole("ammo-type", &WeaponLoadout::ammoTypeIndex, 0, 255),
      Whole("icon", &WeaponLoadout::ammoIcon, kMinWord, INT32_MAX),
      Whole("reticule", &WeaponLoadout::reticule, 0, 255),
      Whole("display-name", &WeaponLoadout::displayName, 0, INT32_MAX),
      {"hud-ammo",
       [](std::istringstream& line, WeaponLoadout* loadout) {
         std::string name;
         if (!(line >> name)) return false;
         // Starts at 1, so the entry at index 0 of the name table cannot be chosen by a statement.
         // An unknown name fails the line.
         for (uint32_t i = 1; i < zyn::kWeaponHudAmmoNameCount; ++i)
           if (name == zyn::kWeaponHudAmmoNames[i]) {
             loadout->hudAmmoName = static_cast<uint8_t>(i);
             return true;
           }
         return false;
       }},
      Flag("keep-lock", &WeaponLoadout::keepsLock),
      Flag("no-landing-noise", &WeaponLoadout::noLandingNoise),
      Enabling(Whole("ammo-kind", &WeaponLoadout::ammoKind, kMinWord, INT32_MAX), &WeaponLoadout::hasAmmoKind),
      Whole("partner", &WeaponLoadout::partnerLoadout, -1, zyn::kMaxWeaponLoadouts - 1),
      Enabling(Whole("second-hand", &WeaponLoadout::secondHandLoadout, -1, zyn::kMaxWeaponLoadouts - 1),
               &WeaponLoadout::selectsSecondHand),
  };
  // Read into a local loadout and added only when the whole line is good, so a bad line does not
  // leave a half-filled loadout for later statements to attach to.
  WeaponLoadoutContents loadout;
  if (!Read(in, &loadout.fields.hand, 0, zyn::kWeaponHands - 1))
    return Fail(problem, "expected weapon-loadout HAND [NAME VALUE]... with hand 0 or 1");
  if (!ReadNamedValues(in, &loadout.fields, kNames, "weapon-loadout", problem)) return false;
  // The position in this vector is the number that partner and second-hand refer to, so the order
  // of the weapon-loadout lines is part of the data. Whether such a number exists is checked in
  // FinishGameplayObject, as it may name a later loadout.
  if (weapon->loadouts.size() >= zyn::kMaxWeaponLoadouts) return Fail(problem, "too many weapon loadouts");
  weapon->loadouts.push_back(std::move(loadout));
  return true;
}

bool AmmoLine(std::istringstream& in, WeaponLoadoutContents* loadout, std::string* problem) {
  using zyn::WeaponAmmoSlot;
  // The "name" entry reads a key, so it takes a number or SCOPE/NAME like the slot's own key.
  static const std::vector<NamedValue<WeaponAmmoSlot>> kNames = {
      Flag("inventory", &WeaponAmmoSlot::usesInventory),
      Flag("shared", &WeaponAmmoSlot::shared),
      Whole("section", &WeaponAmmoSlot::sectionIndex, kMinWord, INT32_MAX),
      Whole("loadout", &WeaponAmmoSlot::sectionLoadout, 0, kMaxShort),
      Whole("mode", &WeaponAmmoSlot::ammoMode, kMinWord, INT32_MAX),
      {"name", [](std::istringstream& line, WeaponAmmoSlot* slot) { return ReadKey(line, &slot->inventoryName); }},
  };
  WeaponAmmoSlotContents slot;
  uint32_t key = 0;
  if (!ReadKey(in, &key) || !Read(in, &slot.fields.ammoObjectId, 0, kMaxShort))
    return Fail(problem, "expected weapon-ammo KEY OBJECT [NAME VALUE]...");
  // The key is read as an unsigned word and stored as a signed one. A hash with its top bit set
  // becomes negative here but keeps its bits.
  slot.fields.ammoKey = static_cast<int32_t>(key);
  if (!ReadNamedValues(in, &slot.fields, kNames, "weapon-ammo", problem)) return false;
  loadout->ammoSlots.push_back(std::move(slot));
  return true;
}

// The branches fall into two groups: those down to weapon-trait describe the weapon as a whole,
// and those behind the check for a loadout apply to the loadout added last.
bool WeaponStatement(const std::string& keyword, std::istringstream& in, WeaponDataContents* weapon,
                     std::string* problem) {
  if (keyword == "weapon") return WeaponLine(in, weapon, problem);
  if (keyword == "weapon-loadout") return LoadoutLine(in, weapon, problem);
  if (keyword == "weapon-bloom") {
    // Points are added to the curve rather than replacing it, so a long curve can be spread over
    // several weapon-bloom lines. This differs from the other curves, which start again with each
    // line.
    zyn::BloomPoint point = {};
    while (MoreWords(in)) {
      if (!ReadFloat(in, &point.x) || !ReadFloat(in, &point.y) || !std::isfinite(point.x) || !std::isfinite(point.y))
        return Fail(problem, "expected weapon-bloom T Y [T Y]...");
      weapon->bloomCurve.push_back(point);
    }
    return true;
  }
  if (keyword == "weapon-shot-pattern") return ShotPatternLine(in, weapon, problem);
  if (keyword == "weapon-damage-curve") {
    // The curve is stored inside the shot pattern, so that statement has to come first.
    if (!weapon->shotPattern) return Fail(problem, "weapon-damage-curve before weapon-shot-pattern");
    // Cleared so that a second line replaces the curve and the point limit counts this line only.
    weapon->shotPattern->damageCurve.clear();
    if (!ReadCurvePoints(in, &weapon->shotPattern->damageCurve))
      return Fail(problem, "expected weapon-damage-curve X Y [X Y]... (at most 64 points)");
    return true;
  }
  if (keyword == "weapon-recoil") {
    static const char* const kCurves[] = {"pitch", "yaw-a", "yaw-b"};
    std::string which;
    in >> which;
    const auto* found = std::find(std::begin(kCurves), std::end(kCurves), which);
    // The array points into this weapon, so unlike the names it cannot be static. Three orders
    // have to agree: kCurves, this array and weapon->recoilCurves. For "yaw-b" the index is 2,
    // which picks recoilYaw[1] here and recoilCurves[2] for the points.
    zyn::WeaponRecoilCurve* curves[] = {&weapon->fields.recoilPitch, &weapon->fields.recoilYaw[0],
                                        &weapon->fields.recoilYaw[1]};
    if (found == std::end(kCurves))
      return Fail(problem, "expected weapon-recoil pitch|yaw-a|yaw-b RANGE PERCENT [X Y]... (at most 64 points)");
    const auto index = static_cast<size_t>(found - std::begin(kCurves));
    zyn::WeaponRecoilCurve& curve = *curves[index];
    weapon->recoilCurves[index].clear();
    if (!ReadFloat(in, &curve.range) || !ReadFloat(in, &curve.positivePercentage) || !std::isfinite(curve.range) ||
        !std::isfinite(curve.positivePercentage) || !ReadCurvePoints(in, &weapon->recoilCurves[index]))
      return Fail(problem, "expected weapon-recoil pitch|yaw-a|yaw-b RANGE PERCENT [X Y]... (at most 64 points)");
    return true;
  }
  if (keyword == "weapon-value-curve") {
    weapon->valueCurve.clear();
    if (!ReadValueCurve(in, &weapon->fields.valueCurve, &weapon->valueCurve))
      return Fail(problem, "expected weapon-value-curve MODE CONSTANT INPUT-MAX [X Y]... (at most 64 points)");
    return true;
  }
  if (keyword == "weapon-ammo-type") {
    zyn::WeaponAmmoType type = {};
    if (!Read(in, &type.typeByte, 0, 255) || !AtEnd(in)) return Fail(problem, "expected weapon-ammo-type BYTE");
    // The order of these lines numbers the types: the ammo-type of a loadout is an index into this
    // list.
    weapon->ammoTypes.push_back(type);
    return true;
  }
  if (keyword == "weapon-trait") {
    TraitModifierContents list;
    if (!Read(in, &list.trait, 0, kMaxShort)) return Fail(problem, "expected weapon-trait TRAIT [KIND A B]...");
    zyn::WeaponModifier modifier;
    // No triples at all is accepted, and the trait is then added with an empty list. Each
    // weapon-trait line makes its own entry, even for a trait that was named before.
    while (MoreWords(in)) {
      if (!ReadModifier(in, &modifier)) return Fail(problem, "expected weapon-trait TRAIT [KIND A B]...");
      list.modifiers.push_back(modifier);
    }
    weapon->traitModifiers.push_back(std::move(list));
    return true;
  }
  // The statements from here on need a loadout to go to. With two loadouts written, a weapon-ammo
  // line after the second belongs to the second, and the first can no longer be reached.
  if (weapon->loadouts.empty()) return Fail(problem, keyword + " before any weapon-loadout");
  WeaponLoadoutContents& loadout = weapon->loadouts.back();
  if (keyword == "weapon-ammo") return AmmoLine(in, &loadout, problem);
  if (keyword == "weapon-loadout-value-curve") {
    // Replaces a curve given earlier for this loadout, and the points are cleared with it, so that
    // old points do not stay behind under a new mode.
    loadout.valueCurve.emplace();
    loadout.valueCurvePoints.clear();
    if (!ReadValueCurve(in, &*loadout.valueCurve, &loadout.valueCurvePoints))
      return Fail(problem, "expected weapon-loadout-value-curve MODE CONSTANT INPUT-MAX [X Y]... (at most 64 points)");
    return true;
  }
  if (keyword == "weapon-anim") {
    zyn::AnimSetPair pair;
    if (!ReadAnimPair(in, &pair)) return Fail(problem, "expected weapon-anim VARIABLE VALUE");
    loadout.animSet.push_back(pair);
    return true;
  }
  // Reached by weapon-modifier only. A new weapon keyword added to kStatements needs its own
  // branch above, or it would be read as a modifier.
  zyn::WeaponModifier modifier;
  if (!ReadModifier(in, &modifier) || !AtEnd(in)) return Fail(problem, "expected weapon-modifier KIND A B");
  loadout.modifiers.push_back(modifier);
  return true;
}

// One word of a three-word table of the block.
template <typename T>
NamedValue<zyn::ProjectileData> Slot(const char* name, T (zyn::ProjectileData::*table)[3], uint32_t index, long long low,
                                     long long high) {
  // Reads one element of an array member, which a plain pointer to a field cannot name; the index
  // is fixed when the table is built.
  return {name, [=](std::istringstream& in, zyn::ProjectileData* r) { return Read(in, &(r->*table)[index], low, high); }};
}

// One number of a three-number table of the block.
NamedValue<zyn::ProjectileData> FloatSlot(const char* name, float (zyn::ProjectileData::*table)[3], uint32_t index) {
  return {name, [=](std::istringstream& in, zyn::ProjectileData* r) {
            return ReadFloat(in, &(r->*table)[index]) && std::isfinite((r->*table)[index]);
          }};
}

bool ProjectileStatement(const std::string& keyword, std::istringstream& in, zyn::ProjectileData* block,
                         std::string* problem) {
  using zyn::ProjectileData;
  // The rope parameters are a rope description: its simulation settings from its tenth word.
  if (keyword == "projectile-rope") {
    // Read into a local first, so a bad line leaves the block's rope words untouched.
    zyn::RopeVisualSettings rope = {};
    if (!ReadRopeSettings(in, &rope) || !AtEnd(in))
      return Fail(problem, "projectile-rope takes thirteen rope settings, the sweeps and rest frames whole");
    // The offset counts elements of ropeParams while the size counts bytes. The words in front of
    // the settings are left as they were.
    std::memcpy(block->ropeParams + zyn::kRopeDescriptionSettingsOffset, &rope, sizeof(rope));
    return true;
  }
  if (keyword == "projectile-anim") {
    static const char* const kWhich[] = {"release", "flight", "attached", "stopped"};
    // In the same order as kWhich, since one index serves both: "attached" is 2 and picks
    // attachedAnim.
    zyn::ProjectileAnimEntry* const entries[] = {&block->releaseAnim, &block->flightAnim, &block->attachedAnim,
                                                 &block->stoppedAnim};
    std::string which;
    in >> which;
    for (size_t i = 0; i < std::size(kWhich); ++i) {
      if (which != kWhich[i]) continue;
      // Breaking out leads to the message below, so a bad number and an unknown name are reported
      // alike.
      if (!Read(in, &entries[i]->tag, 0, kMaxShort) || !Read(in, &entries[i]->animation, 0, kMaxShort) || !AtEnd(in))
        break;
      return true;
    }
    return Fail(problem, "expected projectile-anim release|flight|attached|stopped TAG ANIMATION");
  }
  // The Slot entries share arrays by index. Responses are world 0, object 1, character 2, and
  // timers are flight 0, attach 1, release 2. The rope percentages run x, z, y, so rope-z-percent
  // is element 1 and rope-y-percent element 2. Giving max-distance or pin-distance also switches
  // its limit on.
  static const std::vector<NamedValue<ProjectileData>> kNames = {
      Whole("release-mode", &ProjectileData::releaseMode, 0, kMaxWord),
      Number("max-release-speed", &ProjectileData::maxReleaseSpeed),
      Number("release-mass", &ProjectileData::releaseMass),
      Number("release-push", &ProjectileData::releasePush),
      Number("release-damping", &ProjectileData::releaseDamping),
      Number("notice-radius", &ProjectileData::landedNoticeRadius),
      Slot("world-response", &ProjectileData::responses, 0, 0, kMaxWord),
      Slot("object-response", &ProjectileData::responses, 1, 0, kMaxWord),
      Slot("character-response", &ProjectileData::responses, 2, 0, kMaxWord),
      Whole("character-attach-time", &ProjectileData::characterAttachTime, kMinWord, INT32_MAX),
      Whole("special-attach-time", &ProjectileData::specialAttachTime, kMinWord, INT32_MAX),
      Whole("timeout-action", &ProjectileData::timeOutAction, 0, kMaxWord),
      Slot("flight-timer", &ProjectileData::timers, 0, kMinWord, INT32_MAX),
      Slot("attach-timer", &ProjectileData::timers, 1, kMinWord, INT32_MAX),
      Slot("release-timer", &ProjectileData::timers, 2, kMinWord, INT32_MAX),
      Enabling(Number("max-distance", &ProjectileData::maxDistance), &ProjectileData::rangeLimited),
      Whole("range-release-mode", &ProjectileData::rangeReleaseMode, 0, kMaxWord),
      Whole("attach-lost", &ProjectileData::attachLostAction, 0, kMaxWord),
      Flag("attach-without-joint", &ProjectileData::attachWithoutJoint),
      Number("impulse-scale", &ProjectileData::impactImpulseScale),
      Flag("announce", &ProjectileData::announceLaunch),
      Flag("ignore-kept-timeouts", &ProjectileData::ignoreKeptTimeOuts),
      Whole("collide-value", &ProjectileData::collideMessageValue, 0, kMaxWord),
      Enabling(Number("pin-distance", &ProjectileData::maxPinDistance), &ProjectileData::pinEnabled),
      Number("pin-angle", &ProjectileData::maxPinAngle),
      Number("pin-speed-scale", &ProjectileData::pinSpeedScale),
      Whole("trail-effect-id", &ProjectileData::trailEffectId, 0, kMaxWord),
      Flag("nearest-contact", &ProjectileData::nearestContact),
      FloatSlot("rope-x-percent", &ProjectileData::ropeVelocityPercent, 0),
      FloatSlot("rope-z-percent", &ProjectileData::ropeVelocityPercent, 1),
      FloatSlot("rope-y-percent", &ProjectileData::ropeVelocityPercent, 2),
      Whole("rope-segment", &ProjectileData::ropeSegment, kMinWord, INT32_MAX),
      Number("rope-straighten", &ProjectileData::ropeStraighten),
      Number("noise-radius", &ProjectileData::noiseRadius),
      Flag("noise-flag", &ProjectileData::noiseFlag),
      Number("noise-value", &ProjectileData::noiseValue),
  };
  return ReadNamedValues(in, block, kNames, "projectile", problem);
}

bool ItemLine(std::istringstream& in, ItemDefinitionContents* item, std::string* problem) {
  using zyn::ItemDefinition;
  // A few names differ from what they set: "not-kept" writes saveFlags and "flag" takes a full
  // byte, 0 to 255. Giving reattach-bone, even as 0, also sets reattachOnEquip.
  static const std::vector<NamedValue<ItemDefinition>> kNames = {
      Whole("same-object", &ItemDefinition::sameObjectMode, 0, kMaxWord),
      Whole("other-object", &ItemDefinition::otherObjectMode, 0, kMaxWord),
      Whole("multi-slot", &ItemDefinition::multiSlotMode, 0, kMaxWord),
      Whole("linked-slot", &ItemDefinition::linkedSlotKey, kMinWord, INT32_MAX),
      Enabling(Whole("reattach-bone", &ItemDefinition::reattachBone, 0, kMaxShort), &ItemDefinition::reattachOnEquip),
      Whole("second-reattach-bone", &ItemDefinition::secondReattachBone, 0, kMaxShort),
      Whole("count-variable", &ItemDefinition::countVariable, 0, kMaxWord),
      Whole("kind-value", &ItemDefinition::kindMatchValue, 0, kMaxWord),
      Whole("id", &ItemDefinition::itemId, kMinWord, INT32_MAX),
      Whole("companion", &ItemDefinition::companionObject, 0, kMaxWord),
      Whole("image", &ItemDefinition::imageNumber, kMinWord, INT32_MAX),
      Whole("flag", &ItemDefinition::flagByte, 0, 255),
      Whole("definition-flags", &ItemDefinition::definitionFlags, 0, kMaxWord),
      Whole("equip-animation", &ItemDefinition::equipAnimation, 0, kMaxShort),
      Whole("unequip-animation", &ItemDefinition::unequipAnimation, 0, kMaxShort),
      Whole("side-mode", &ItemDefinition::sideMode, zyn::kSideAlways, zyn::kSideAsSet),
      Whole("section", &ItemDefinition::sectionIndex, 0, kMaxShort),
      Flag("allow-flagged", &ItemDefinition::allowOnFlagged),
      Flag("holster-on-take", &ItemDefinition::holsterOnTake),
      Flag("stow-when-taken", &ItemDefinition::stowWhenTaken),
      Flag("hide-equipped", &ItemDefinition::hideWhileEquipped),
      Flag("remove-slot", &ItemDefinition::removeSlotOnDestroy),
      Flag("not-kept", &ItemDefinition::saveFlags),
      Flag("attaches", &ItemDefinition::attachesToHolder),
      Number("carry-factor", &ItemDefinition::carryFactor),
  };
  // The kind comes first and is required. The other fields are not reset, so the item's other
  // statements may stand before or after this line.
  if (!Read(in, &item->fields.itemKind, kMinWord, INT32_MAX))
    return Fail(problem, "expected item KIND [NAME VALUE]...");
  return ReadNamedValues(in, &item->fields, kNames, "item", problem);
}

bool StateLine(std::istringstream& in, ItemDefinitionContents* item, std::string* problem) {
  using zyn::MemberStateRecord;
  static const std::vector<NamedValue<MemberStateRecord>> kNames = {
      Whole("enter", &MemberStateRecord::enterEvent, 0, kMaxWord),
      Whole("exit", &MemberStateRecord::exitEvent, 0, kMaxWord),
      Whole("priority", &MemberStateRecord::priority, kMinWord, INT32_MAX),
      Whole("animation", &MemberStateRecord::animation, -1, INT16_MAX),
      Flag("active", &MemberStateRecord::active),
      Flag("visible", &MemberStateRecord::visible),
      Flag("collidable", &MemberStateRecord::collidable),
      Flag("hide-no-ammo", &MemberStateRecord::hideWithoutAmmo),
  };
  std::string which;
  in >> which;
  // Stays null for an unknown word, which is how the error below is found.
  MemberStateRecord* record = nullptr;
  if (which == "stowed") record = &item->fields.stowed;
  if (which == "equipped") record = &item->fields.equipped;
  if (which == "holstered") record = &item->fields.holstered;
  // Each "event" line adds a new record, while the three named states are single records. The
  // pointer is good only until the vector grows again, so it must not be kept beyond this call.
  if (which == "event") record = &item->animEvents.emplace_back();
  if (record == nullptr) return Fail(problem, "expected item-state stowed|equipped|holstered|event [NAME VALUE]...");
  // The Stowed record's alternative lists live in its middle bytes: keep them.
  const zyn::MemberStateRecord kept = *record;
  *record = PlainStateRecord();
  // The two flags are set by item-keys in the Stowed record. Putting them back after the reset
  // lets item-keys and item-state come in either order. The rest starts from the plain state, so a
  // second line for the same state does not build on the first.
  record->alternateUnlessVariant = kept.alternateUnlessVariant;
  record->alternateOnVariant = kept.alternateOnVariant;
  return ReadNamedValues(in, record, kNames, "item-state", problem);
}

bool ItemStatement(const std::string& keyword, std::istringstream& in, ItemDefinitionContents* item,
                   std::string* problem) {
  if (keyword == "item") return ItemLine(in, item, problem);
  if (keyword == "item-state") return StateLine(in, item, problem);
  if (keyword == "item-keys") {
    std::string which;
    in >> which;
    // The conditional chain ends in null for an unknown word, and the test for null comes before
    // ReadList, so the null pointer is not used.
    std::vector<uint32_t>* keys = which == "default"            ? &item->slotKeys
                                  : which == "alternate"        ? &item->alternateKeys
                                  : which == "second-alternate" ? &item->secondAlternateKeys
                                                                : nullptr;
    if (keys == nullptr || !ReadList(in, keys, 0, zyn::kSlotReferenceKeys - 1))
      return Fail(problem, "expected item-keys default|alternate|second-alternate KEY... with keys 0 to 3");
    // Marks in the Stowed record that the alternate list is present. The default list needs no
    // mark.
    if (which == "alternate") item->fields.stowed.alternateUnlessVariant = 1;
    if (which == "second-alternate") item->fields.stowed.alternateOnVariant = 1;
    return true;
  }
  if (keyword == "item-anim") {
    zyn::AnimSetPair pair;
    if (!ReadAnimPair(in, &pair)) return Fail(problem, "expected item-anim VARIABLE VALUE");
    item->animSet.push_back(pair);
    return true;
  }
  if (keyword == "item-values") {
    // Collected locally so that the number of values is known before the copy; the limit is what
    // keeps the copy within the record.
    std::vector<int32_t> values;
    if (!ReadList(in, &values, kMinWord, INT32_MAX) || values.size() > zyn::kItemValueEntries)
      return Fail(problem, "expected item-values VALUE... (at most 26)");
    // Copies from the first entry on and leaves the rest alone. After "item-values 1 2 3", a line
    // "item-values 9" gives 9 2 3.
    std::copy(values.begin(), values.end(), item->fields.values);
    return true;
  }
  if (keyword == "item-name") {
    // Takes the rest of the line, so a name may hold spaces. Only those in front of it are
    // skipped.
    std::getline(in >> std::ws, item->name);
    if (item->name.empty() || item->name.find('\0') != std::string::npos)
      return Fail(problem, "expected item-name TEXT");
    return true;
  }
  if (keyword == "item-attach") {
    std::vector<int16_t> values;
    // Just two or six values are allowed. The six are the two general ones, then holstered for
    // side 0 and 1, then other for side 0 and 1.
    if (!ReadList(in, &values, INT16_MIN, INT16_MAX) || (values.size() != 2 && values.size() != 6))
      return Fail(problem, "expected item-attach HOLSTERED OTHER [HOLSTERED-0 HOLSTERED-1 OTHER-0 OTHER-1]");
    zyn::ItemDefinition& fields = item->fields;
    fields.attachHolstered = values[0];
    fields.attachOther = values[1];
    if (values.size() == 6) {
      // Set by the long form only. In "item-attach 5 6 1 2 3 4" the pair 1 2 goes to
      // attachHolsteredBySide and 3 4 to attachOtherBySide.
      fields.ownAttachment = 1;
      std::copy(values.begin() + 2, values.begin() + 4, fields.attachHolsteredBySide);
      std::copy(values.begin() + 4, values.end(), fields.attachOtherBySide);
    }
    return true;
  }
  if (keyword == "item-grip") {
    uint32_t side = 0;
    zyn::ItemGripRecord grip = {};
    if (!Read(in, &side, 0, 1) || !Read(in, &grip.attachValue, INT16_MIN, INT16_MAX) ||
        !Read(in, &grip.segment, INT16_MIN, INT16_MAX) || !AtEnd(in))
      return Fail(problem, "expected item-grip SIDE VALUE SEGMENT with side 0 or 1");
    item->hasGrips = true;
    // Each side has its own mark, so one side may be given without the other. A second line for
    // the same side replaces its grip.
    item->grips.hasGrip[side] = 1;
    item->grips.grips[side] = grip;
    return true;
  }
  if (keyword == "item-attachment") {
    zyn::ItemAttachmentRecord& record = item->fields.attachment;
    std::string bones;
    if (!Read(in, &record.ownKind, 0, zyn::kLargestAttachmentKind) || !Read(in, &record.ownIndex, INT16_MIN, INT16_MAX))
      return Fail(problem, "expected item-attachment KIND INDEX [bones] with kind 0 to 2");
    // The last word is optional but must be exactly "bones". It is read only when something is
    // left, and the test below also refuses words behind it.
    if (MoreWords(in)) in >> bones;
    if ((!bones.empty() && bones != "bones") || !AtEnd(in))
      return Fail(problem, "expected item-attachment KIND INDEX [bones] with kind 0 to 2");
    // Written on both paths, so a later line without the word takes the permission away again.
    record.bonesAllowed = bones.empty() ? 0 : 1;
    return true;
  }
  if (keyword == "item-data") {
    // Fail runs only when the left side is false, so the problem text is left alone on success.
    // The branches below use the same form.
    return (ReadList(in, &item->memberData, 0, kMaxWord) && !item->memberData.empty()) ||
           Fail(problem, "expected item-data WORD...");
  }
  if (keyword == "item-carried") {
    return ReadList(in, &item->carriedSlots, 0, zyn::kSlotReferenceKeys - 1) ||
           Fail(problem, "expected item-carried INDEX... with indices 0 to 3");
  }
  if (keyword == "item-names") {
    uint32_t key = 0;
    // Names are added one by one, so several item-names lines make one list, and a key may be a
    // number or SCOPE/NAME.
    while (MoreWords(in)) {
      if (!ReadKey(in, &key)) return Fail(problem, "expected item-names KEY...");
      item->names.push_back(key);
    }
    return !item->names.empty() || Fail(problem, "expected item-names KEY...");
  }
  if (keyword == "item-traits") {
    return ReadList(in, &item->stowTraits, 0, kMaxShort) || Fail(problem, "expected item-traits TRAIT...");
  }
  if (keyword == "item-capacity") {
    zyn::InventoryGrantEntry grant;
    if (!ReadGrant(in, &grant)) return Fail(problem, "expected item-capacity KEY COUNT [TRAIT]");
    item->capacityBonuses.push_back(grant);
    return true;
  }
  // Reached by item-capabilities only; another item keyword needs a branch of its own above.
  return ReadList(in, &item->capabilities, 0, kMaxShort) || Fail(problem, "expected item-capabilities ID...");
}

bool InventoryStatement(const std::string& keyword, std::istringstream& in, InventoryDataContents* inventory,
                        std::string* problem) {
  zyn::InventoryGrantEntry grant;
  if (keyword == "inventory-capacity" || keyword == "inventory-ammo") {
    // Both statements have the same form and differ only in the list they add to. The keyword is
    // put into the message, so it names the right one.
    if (!ReadGrant(in, &grant)) return Fail(problem, "expected " + keyword + " KEY COUNT [TRAIT]");
    (keyword == "inventory-ammo" ? inventory->ammoGrants : inventory->capacityGrants).push_back(grant);
    return true;
  }
  if (keyword == "inventory-default") {
    zyn::DefaultCountEntry entry = {};
    uint32_t key = 0;
    // The count here is signed 16-bit, so it may be negative, whereas the count of a grant may
    // not. There is no optional trait, so a third word fails.
    if (!ReadKey(in, &key) || !Read(in, &entry.count, INT16_MIN, INT16_MAX) || !AtEnd(in))
      return Fail(problem, "expected inventory-default KEY COUNT");
    entry.key = static_cast<int32_t>(key);
    inventory->defaultCounts.push_back(entry);
    return true;
  }
  if (keyword == "inventory-items") {
    std::string which;
    in >> which;
    std::vector<uint16_t>* ids = which == "first" ? &inventory->firstItems
                                 : which == "second" ? &inventory->secondItems
                                                     : nullptr;
    // Ids are added to the chosen list, so repeated lines extend it. At least one id is required
    // on each line.
    if (ids == nullptr || !ReadList(in, ids, 0, kMaxShort))
      return Fail(problem, "expected inventory-items first|second ID...");
    return true;
  }
  if (keyword == "inventory-slot-set") {
    // Filled locally and added only when each key has been read. A set without ammunition keys is
    // allowed. The order of the sets gives the index that inventory-default-slot-set uses.
    InventorySlotSetContents set;
    if (!ReadKey(in, &set.key)) return Fail(problem, "expected inventory-slot-set KEY [AMMO-KEY...]");
    uint32_t key = 0;
    while (MoreWords(in)) {
      if (!ReadKey(in, &key)) return Fail(problem, "expected inventory-slot-set KEY [AMMO-KEY...]");
      set.ammoKeys.push_back(key);
    }
    inventory->slotSets.push_back(std::move(set));
    return true;
  }
  // Reached by inventory-default-slot-set only. The index may be given before the sets are
  // written, because its upper limit is tested in FinishGameplayObject.
  if (!Read(in, &inventory->defaultSlotSet, -1, INT32_MAX) || !AtEnd(in))
    return Fail(problem, "expected inventory-default-slot-set INDEX");
  return true;
}

// "sensible WORD RANGE": the sensing record without points: its first word (byte 2 set marks
// a grapple point) and its range.
bool SensibleLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  SensibleContents sensible;
  // The test for an earlier record comes first, so a second "sensible" line is refused rather than
  // replacing the first.
  if (object->sensible || !Read(in, &sensible.fields.firstWord, 1, 0xFFFFFFFF) ||
      !ReadFloat(in, &sensible.fields.range) || !AtEnd(in))
    return Fail(problem, "expected one sensible WORD RANGE (WORD 1 or more)");
  // The record is written without points, so -1 is set in place of 0, which would be the index of
  // a first point.
  sensible.fields.currentIndex = -1;
  object->sensible = std::move(sensible);
  return true;
}

// "team-alliance ALLIANCE": the team component's word, the alliance NPCs judge the instance
// by (a ui-info record's "team" lines are its own).
bool TeamLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  // Read into a local, so a bad line does not change the object's team.
  int32_t alliance = 0;
  if (object->team || !Read(in, &alliance, INT32_MIN, INT32_MAX) || !AtEnd(in))
    return Fail(problem, "expected one team-alliance ALLIANCE");
  object->team = alliance;
  return true;
}

bool HasPrefix(const std::string& keyword, const char* prefix, size_t length) {
  // The character after the prefix must be a hyphen or the end of the word: "item" and "item-keys"
  // match "item", but "items" would not. The length passed in has to be that of the prefix. A
  // keyword shorter than the prefix fails the comparison, so keyword[length] is not reached for
  // it.
  return keyword.compare(0, length, prefix) == 0 && (keyword.size() == length || keyword[length] == '-');
}

}  // namespace

// A false return has two meanings, told apart by `handled`: not a keyword of this reader, with the
// problem text untouched, or a bad line, with the text set. A bad line can leave its component
// created and partly filled, so the object should not be used after one.
bool ReadGameplayObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                            std::string* problem) {
  // A keyword has to be listed here to reach the readers at all. A branch for an unlisted keyword
  // would not run, and a listed one without a branch falls through to the last statement of its
  // component.
  static const char* const kStatements[] = {
      "weapon", "weapon-bloom", "weapon-loadout", "weapon-ammo", "weapon-anim", "weapon-modifier", "weapon-trait",
      "weapon-ammo-type", "item", "item-state", "item-keys", "item-anim", "item-traits", "item-capacity",
      "item-capabilities", "item-values", "item-name", "item-names", "item-attach", "item-attachment", "item-grip", "item-data",
      "item-carried",
      "inventory-capacity", "inventory-default", "inventory-ammo", "inventory-items", "inventory-slot-set",
      "inventory-default-slot-set", "projectile", "projectile-anim", "projectile-rope", "weapon-shot-pattern",
      "weapon-damage-curve", "weapon-value-curve", "ammunition", "weapon-recoil", "weapon-loadout-value-curve",
      "sensible", "team-alliance"};
  *handled = false;
  for (const char* statement : kStatements) *handled = *handled || keyword == statement;
  if (!*handled) return false;
  // By prefix, so that any statement of the component can be the first to create it;
  // "weapon-bloom" may come before "weapon".
  if (HasPrefix(keyword, "weapon", 6)) {
    if (!object->weapon) object->weapon.emplace();
    return WeaponStatement(keyword, in, &*object->weapon, problem);
  }
  if (keyword == "sensible") return SensibleLine(in, object, problem);
  if (keyword == "team-alliance") return TeamLine(in, object, problem);
  if (keyword == "ammunition") {
    if (!object->ammunition) object->ammunition.emplace();
    return AmmunitionLine(in, &*object->ammunition, problem);
  }
  if (HasPrefix(keyword, "projectile", 10)) {
    if (!object->projectile) object->projectile.emplace();
    return ProjectileStatement(keyword, in, &object->projectile->fields.block, problem);
  }
  if (HasPrefix(keyword, "item", 4)) {
    if (!object->item) object->item.emplace();
    return ItemStatement(keyword, in, &*object->item, problem);
  }
  // What is left of the list at this point starts with "inventory", so no prefix test is needed. A
  // keyword of a new component has to be sent off before this line.
  if (!object->inventory) object->inventory.emplace();
  return InventoryStatement(keyword, in, &*object->inventory, problem);
}

// Checks the numbers that refer to other entries. This cannot be done line by line, since loadout
// 0 may name loadout 1 before that one is written.
bool FinishGameplayObject(const ObjectContents& object, std::string* problem) {
  if (object.weapon) {
    // Signed, so that a reference of -1 compares as less than the count and passes. With two
    // loadouts, 1 passes and 2 is refused.
    const auto count = static_cast<int32_t>(object.weapon->loadouts.size());
    for (const WeaponLoadoutContents& loadout : object.weapon->loadouts)
      if (loadout.fields.partnerLoadout >= count || loadout.fields.secondHandLoadout >= count)
        return Fail(problem, "a weapon-loadout names a partner or second-hand loadout that is not written");
    for (const WeaponLoadoutContents& loadout : object.weapon->loadouts) {
      // The default index stands for type 0, so it is mapped before the test and not compared as a
      // number of its own.
      const uint32_t type = loadout.fields.ammoTypeIndex == zyn::kDefaultAmmoTypeIndex ? 0 : loadout.fields.ammoTypeIndex;
      // The test applies only when types are written. With none, a loadout may hold any index;
      // with two, 0 and 1 pass and 2 is refused.
      if (!object.weapon->ammoTypes.empty() && type >= object.weapon->ammoTypes.size())
        return Fail(problem, "a weapon-loadout names an ammunition type that is not written");
    }
  }
  // The size is cast to a signed type for the same reason as above: -1 passes even when there are
  // no slot sets, while 0 then fails.
  if (object.inventory && object.inventory->defaultSlotSet >= static_cast<int32_t>(object.inventory->slotSets.size()))
    return Fail(problem, "inventory-default-slot-set names a slot set that is not written");
  return true;
}

}  // namespace packer
