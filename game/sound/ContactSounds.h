#pragma once
// The sound side of physics contacts: an object's sound material (its "SoundMaterial"
// definition: the sounds of its ordinary and portable contacts and its impact and scrape
// thresholds), the choice of the sound for a pair of objects, and the sound owners the
// contact code plays through the play API, named by their weak-reference proxy index.
//
//   const SoundMaterial* material = zyn::FindSoundMaterial(instance);     // null: none
//   const SoundDefinition* sound = zyn::ChooseContactSound(a, b);
//   zyn::InstallContactSounds();                                          // game start

#include <cstddef>
#include <cstdint>

namespace zyn {

class Instance;
class PhysicsBody;
class SoundDefinition;

struct SoundMaterial {
  uint32_t sound;          // +0 sound resource of ordinary contacts (0: none)
  uint32_t portableSound;  // +4 sound resource of contacts with a portable object (0: none)
  float impactThreshold;   // +8
  float scrapeThreshold;   // +12
};
static_assert(sizeof(SoundMaterial) == 16);

inline constexpr const char* kSoundMaterialName = "SoundMaterial";
/// Object kinds: a portable object; one that has no sound material.
inline constexpr uint16_t kPortableObjectKind = 33;
inline constexpr uint16_t kNoMaterialObjectKind = 130;

/// The instance's material, or null (no instance, kind 130, none in its data).
const SoundMaterial* FindSoundMaterial(const Instance* instance);
/// The sound for B's contact with A (A may be null), or null.
const SoundDefinition* ChooseContactSound(const Instance* a, const Instance* b);
/// The same for two bodies' instances (a may be null).
const SoundDefinition* ChooseBodyContactSound(const PhysicsBody* a, const PhysicsBody& b);
/// The threshold of the material of the body's instance, or -1.
float GetImpactThreshold(const PhysicsBody& body);
float GetScrapeThreshold(const PhysicsBody& body);
/// True when a material lies inside the object's section.
bool SoundMaterialFits(const SoundMaterial* material, const void* section, uint32_t size, const char** why);
/// Contact sounds played so far (the sound line counts them).
uint32_t ContactSoundsStarted();
/// Puts the contact sounds behind the physics sound layer.
void InstallContactSounds();

}  // namespace zyn
