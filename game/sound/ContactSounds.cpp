/*
 * Picks the sound of a physics contact from the materials of the two bodies' instances and runs
 * the resulting sound owners for the physics layer. Once InstallContactSounds has run, that layer
 * can ask for a pair's sound, create an owner from it and steer the owner through the returned
 * key. Each key leads through the HeldOwners map to a weak handle, so calls with an unknown key or
 * a dead owner do nothing or return a default.
 */
#include "game/sound/ContactSounds.h"

#include <unordered_map>

#include "engine/core/refcount/WeakRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/objects/LoadedSpan.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/sound/PhysicsSoundServices.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlex.h"

namespace zyn {

namespace {

uint32_t g_contactSoundsStarted = 0;

const SoundDefinition* SoundOf(uint32_t id) {
  return id != 0 ? static_cast<const SoundDefinition*>(FindDTPData(id)) : nullptr;
}

const Instance* InstanceOf(const PhysicsBody* body) {
  return body != nullptr ? static_cast<const Instance*>(body->owner) : nullptr;
}

// The member pointer lets both thresholds share one lookup. The -1 tells a missing material apart
// from one whose threshold is 0.
float ThresholdOf(const PhysicsBody& body, float SoundMaterial::*field) {
  const SoundMaterial* material = FindSoundMaterial(InstanceOf(&body));
  return material != nullptr ? material->*field : -1.0f;
}

// The contact code's owners by their weak-reference proxy index: each entry's handle keeps the
// proxy (so the index names no other owner while the entry lives) and empties when the owner
// dies; the entry goes when its last holder releases it.
struct HeldOwner {
  SoundHandle handle;
  uint32_t holders = 0;
};

std::unordered_map<SoundOwnerHandle, HeldOwner>& HeldOwners() {
  static std::unordered_map<SoundOwnerHandle, HeldOwner> owners;
  return owners;
}

// Null covers both a key that is not held and a held one whose owner has died, so callers need a
// single test.
SoundOwner* OwnerOf(SoundOwnerHandle handle) {
  auto found = HeldOwners().find(handle);
  return found != HeldOwners().end() ? found->second.handle.Get() : nullptr;
}

class GameContactSounds final : public PhysicsSoundLayer {
 public:
  const SoundDefinition* FindPairSound(const PhysicsBody* a, const PhysicsBody& b) override {
    return ChooseBodyContactSound(a, b);
  }
  float ImpactThreshold(const PhysicsBody& body) override { return GetImpactThreshold(body); }
  float SlideThreshold(const PhysicsBody& body) override { return GetScrapeThreshold(body); }
  float DefaultImpactThreshold() override {
    const GlobalSoundInfo* info = GetGlobalSoundInfo();
    return info != nullptr ? info->contactThresholds[0] : 0.0f;
  }
  float DefaultSlideThreshold() override {
    const GlobalSoundInfo* info = GetGlobalSoundInfo();
    return info != nullptr ? info->contactThresholds[1] : 0.0f;
  }
  // The caller starts as the one holder and must pair this with ReleaseOwner. A result of 0 means
  // no owner is there after the play call; nothing is then held or counted.
  SoundOwnerHandle CreateOwner(const SoundDefinition& definition) override {
    SoundHandle handle;
    PlaySoundNow(&handle, &definition);
    SoundOwner* owner = handle.Get();
    if (owner == nullptr) return 0;
    ++g_contactSoundsStarted;
    const SoundOwnerHandle key = owner->GetWeakProxyIndex();
    // The map's copy of the handle keeps the proxy after the local handle goes, which is what
    // stops the key from being reused for another owner.
    HeldOwners()[key] = {handle, 1};
    return key;
  }
  void RetainOwner(SoundOwnerHandle handle) override {
    auto found = HeldOwners().find(handle);
    if (found != HeldOwners().end()) ++found->second.holders;
  }
  // Create, retain and two releases take the holders through 1, 2, 1 and 0, and the entry goes at
  // 0. Stop is not called here; ending the sound on purpose is StopOwner's part.
  void ReleaseOwner(SoundOwnerHandle handle) override {
    auto found = HeldOwners().find(handle);
    if (found != HeldOwners().end() && --found->second.holders == 0) HeldOwners().erase(found);
  }
  // Changes nothing: it reports whether the owner still plays. An owner that is done reads false
  // even while its key is held.
  bool RefreshOwner(SoundOwnerHandle handle) override {
    SoundOwner* owner = OwnerOf(handle);
    return owner != nullptr && owner->GetState() != kSoundDone;
  }
  void StopOwner(SoundOwnerHandle handle, uint32_t reason) override {
    if (SoundOwner* owner = OwnerOf(handle)) owner->Stop(static_cast<int32_t>(reason));
  }
  void SetOwnerPosition(SoundOwnerHandle handle, const Vector3& position) override {
    const float at[4] = {position.x, position.y, position.z, 1.0f};
    if (SoundOwner* owner = OwnerOf(handle)) owner->SetPosition(at);
  }
  float FloatParam(SoundOwnerHandle handle, uint32_t key) override {
    SoundOwner* owner = OwnerOf(handle);
    return owner != nullptr ? owner->FloatVariable(key) : 0.0f;
  }
  void SetFloatParam(SoundOwnerHandle handle, uint32_t key, float value) override {
    // FloatVariable gives a reference, so the assignment writes straight into the owner's
    // variable.
    if (SoundOwner* owner = OwnerOf(handle)) owner->FloatVariable(key) = value;
  }
  void SetIntParam(SoundOwnerHandle handle, uint32_t key, int32_t value) override {
    if (SoundOwner* owner = OwnerOf(handle)) owner->IntVariable(key) = value;
  }
  void SetOneShot(SoundOwnerHandle handle, bool oneShot) override {
    if (SoundOwner* owner = OwnerOf(handle)) owner->setUp = oneShot ? 1 : 0;
  }
};

}  // namespace

const SoundMaterial* FindSoundMaterial(const Instance* instance) {
  const ObjectData* data = instance != nullptr ? instance->objectData : nullptr;
  // Kind 130 is turned away before its entries are searched, so it has no material whatever its
  // data lists.
  if (data == nullptr || data->objectType == kNoMaterialObjectKind) return nullptr;
  return static_cast<const SoundMaterial*>(
      FindEntryByNameHash(data->componentEntries, data->componentEntryCount, kSoundMaterialName));
}

// The order of the arguments matters, as only B is tested for being portable. Take A with sound 10
// and portableSound 11, and B with sound 20, all of them loaded: an ordinary B gives 20, an
// ordinary B whose sound is 0 falls back to 10, and a portable B gives 11.
const SoundDefinition* ChooseContactSound(const Instance* a, const Instance* b) {
  const SoundMaterial* materialB = FindSoundMaterial(b);
  const SoundMaterial* materialA = FindSoundMaterial(a);
  const bool portableB = b != nullptr && b->objectData != nullptr && b->objectData->objectType == kPortableObjectKind;
  if (portableB) {
    // For a portable B there is no fallback: without A, or without a material on A, the contact is
    // silent even if B has a material.
    if (a == nullptr) return nullptr;
    // A portable object's own sound (its portable component's) is not carried by its data yet.
    return materialA != nullptr ? SoundOf(materialA->portableSound) : nullptr;
  }
  // The test is on the resource found, not on the id, so B's sound also gives way to A's when its
  // id is set but its data is not found.
  if (const SoundDefinition* own = materialB != nullptr ? SoundOf(materialB->sound) : nullptr) return own;
  if (a == nullptr) return nullptr;
  return materialA != nullptr ? SoundOf(materialA->sound) : nullptr;
}

const SoundDefinition* ChooseBodyContactSound(const PhysicsBody* a, const PhysicsBody& b) {
  return ChooseContactSound(InstanceOf(a), InstanceOf(&b));
}

float GetImpactThreshold(const PhysicsBody& body) { return ThresholdOf(body, &SoundMaterial::impactThreshold); }
float GetScrapeThreshold(const PhysicsBody& body) { return ThresholdOf(body, &SoundMaterial::scrapeThreshold); }

// A null material fails too, and `why` is written only on failure.
bool SoundMaterialFits(const SoundMaterial* material, const void* section, uint32_t size, const char** why) {
  if (material != nullptr && ElementsInsideSection(material, 1, section, size)) return true;
  *why = "sound material: the record lies outside the section";
  return false;
}

uint32_t ContactSoundsStarted() { return g_contactSoundsStarted; }

void InstallContactSounds() {
  // Being static, the object outlives this call, and a repeated install passes the same one.
  static GameContactSounds sounds;
  PhysicsSoundLayerSlot().Install(sounds);
}

}  // namespace zyn
