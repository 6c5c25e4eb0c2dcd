#pragma once
// The weapon, item and inventory statements of object sources (see ObjectSources.h). KEY is a
// whole number or SCOPE/NAME, the name hash of NAME in SCOPE ("Ammo/Arrows"); A and B words are
// floats when written with a point, whole numbers otherwise; flags take 0 or 1.
// The weapon record ("WeaponComponent"):
//   weapon [NAME VALUE]...         the record's values: magazine shots unlimited low-ammo
//                                  ammo-kind launch-mode limit-a limit-b ammo-value flags
//                                  (whole numbers), secondary-per-shot fire-interval
//                                  loadout-value heat-loss-held heat-loss-other heat-clear
//                                  jam-interval jam-threshold heat-per-shot drift-step
//                                  longest-burst noise-radius noise-value (numbers; the heat and
//                                  jam ones enable heat and jamming), noise-flag (flag); the
//                                  camera recoil: recoil-mode recovery-shot-limit (whole
//                                  numbers), recoil-max-yaw recoil-max-pitch (degrees)
//                                  recovery-time recovery-factor (numbers), recoil-yaw
//                                  recoil-reverse-at-limit recoil-separate-yaw-count (flags);
//                                  draw-time-variable destabilise-variable hud-value-variable
//                                  (symbol ids of the holder's variables)
//   weapon-bloom T Y [T Y]...      the bloom curve
//   weapon-shot-pattern COUNT [NAME VALUE]...   projectiles a shot (1 to 64) and unspread
//                                  shot-byte (whole numbers), damage-low damage-high (numbers)
//   weapon-damage-curve X Y [X Y]...   the shot pattern's damage curve over distance
//   weapon-value-curve MODE CONSTANT INPUT-MAX [X Y]...   the value curve (a shot's spread)
// The ammunition object's shot record ("AmmunitionData"):
//   ammunition hitscan|projectile|pellets [NAME VALUE]...   damage damage-easy damage-hard
//                                  impulse notice-radius speed range (numbers), damage-type
//                                  (-1 none) impact-kind impact-effect impact-every (whole
//                                  numbers), critical pass-through predicted-hit no-celebration
//                                  (flags)
//   weapon-loadout HAND [NAME VALUE]...    the next loadout, for hand 0 or 1: usable available
//                                  third keep-stowed keep-lock no-landing-noise (flags), value trait-a trait-b trait-c
//                                  ammo-type ammo-kind partner second-hand icon reticule
//                                  (whole numbers; -1 none; the trait words 65535 for none)
//   weapon-ammo KEY OBJECT [NAME VALUE]...   an item link of the last loadout: inventory
//                                  shared (flags), section loadout mode (whole numbers), name KEY
//   weapon-anim VARIABLE VALUE     a holder variable the last loadout's animation set gives
//   weapon-modifier KIND A B       a modifier of the last loadout
//   weapon-trait TRAIT [KIND A B]...   a trait modifier list
//   weapon-ammo-type BYTE          the next ammunition type (its type byte)
// The item definition ("InventoryMemberComponent"):
//   item KIND [NAME VALUE]...      the item kind and values: same-object other-object multi-slot
//                                  linked-slot reattach-bone count-variable kind-value id flag
//                                  side-mode section equip-animation unequip-animation (whole
//                                  numbers; a re-attach bone enables the re-attach),
//                                  allow-flagged holster-on-take stow-when-taken hide-equipped
//                                  remove-slot not-kept attaches (flags), carry-factor (a
//                                  number)
//   item-values VALUE...           the value table from entry 0 (at most 26 whole numbers)
//   item-name TEXT                 the item's name (the rest of the line)
//   item-names KEY...              the name list a weapon's required name is looked up in
//   item-attach HOLSTERED OTHER [HOLSTERED-0 HOLSTERED-1 OTHER-0 OTHER-1]   attach values of
//                                  kind 3 and other kinds; the sided ones make the item attach
//                                  by its own values
//   item-grip SIDE VALUE SEGMENT   the grip record of side 0 or 1 in the item's override set
//   item-data WORD...              the member data words
//   item-carried INDEX...          carried-object indices (0 to 3) the item may hold
//   item-state stowed|equipped|holstered|event [NAME VALUE]...   a state record (event: the
//                                  next animation-event record): enter exit priority animation
//                                  (whole numbers), active visible collidable hide-no-ammo (flags)
//   item-keys default|alternate|second-alternate KEY...   slot reference keys (0 to 3)
//   item-anim VARIABLE VALUE       a holder variable of the definition's animation set
//   item-traits TRAIT...           traits the holder needs to stow the item
//   item-capacity KEY COUNT [TRAIT]    a capacity bonus the item grants
//   item-capabilities ID...        capabilities the item gives its holder
// The projectile block ("ProjectileComponent"; its effect records stay null):
//   projectile [NAME VALUE]...     release-mode timeout-action range-release-mode attach-lost
//                                  collide-value trail-effect-id world-response object-response
//                                  character-response (whole numbers), flight-timer attach-timer
//                                  release-timer character-attach-time special-attach-time
//                                  (frames; -1 a timer that does not run), max-release-speed
//                                  release-mass release-push release-damping notice-radius
//                                  impulse-scale pin-angle pin-speed-scale noise-radius (its
//                                  landing noise's reach; negative: the weapon's) noise-value
//                                  (numbers), max-distance (makes the projectile range-limited),
//                                  pin-distance (enables the pin), attach-without-joint announce
//                                  ignore-kept-timeouts nearest-contact noise-flag (flags)
//   projectile-anim release|flight|attached|stopped TAG ANIMATION   an animation entry
// The inventory block ("InventoryComponent"):
//   inventory-capacity KEY COUNT [TRAIT]   a capacity grant
//   inventory-default KEY COUNT    a default ammunition count
//   inventory-ammo KEY COUNT [TRAIT]   a starting ammunition grant
//   inventory-items first|second ID...  starting object ids (second: granted before the ammunition)
//   inventory-slot-set KEY [AMMO-KEY...]   the next slot set
//   inventory-default-slot-set INDEX   the default slot set (by its place)

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement kept
/// in `object`; false with `problem` set when the statement is malformed.
bool ReadGameplayObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                            std::string* problem);

/// False with `problem` when a loadout index or the default slot set names nothing written.
bool FinishGameplayObject(const ObjectContents& object, std::string* problem);

}  // namespace packer
