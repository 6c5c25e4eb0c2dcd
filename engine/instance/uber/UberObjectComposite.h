#pragma once
// A breakable object made of several instances: the composite instance (family 2), whose
// object data lists the sections, owns an UberObjectComposite in its user data; each
// section instance, born by the composite and parented to it, owns an UberObjectSection.
// The composite keeps one handle per section descriptor and builds the sections once.
//
//   auto* composite = new zyn::UberObjectComposite(*instance, false);  // owned by the instance
//   zyn::Instance* wing = composite->GetSectionInstance(2);             // null once it is gone
//   zyn::UberObjectComposite* same = zyn::UberObjectComposite::FromInstance(instance);

#include <cstdint>
#include <vector>

#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/components/uberjoints/UberJointList.h"

namespace zyn {

struct IntroRecord;
struct UberFamilyRecord;
struct UberSectionDescriptor;

class UberObjectComposite : public InstanceUserData {
 public:
  /// The base kind word of a composite.
  static constexpr uint32_t kKindWord = 0x1001;
  /// No id base assigned yet.
  static constexpr int32_t kNoIdBase = -1;
  /// Object component state flags a new section gets once its user data exists.
  static constexpr uint32_t kSectionBuiltFlags = 0x1008;

  /// Hangs the composite on the instance's user data (which owns it from now on), marks the
  /// instance uber driven and sizes the section table from the object's family record;
  /// builds the sections unless told to defer.
  UberObjectComposite(Instance& instance, bool deferBuild);
  /// Removes the live sections now (for good, out of the pending set).
  ~UberObjectComposite() override;
  UberObjectComposite(const UberObjectComposite&) = delete;
  UberObjectComposite& operator=(const UberObjectComposite&) = delete;

  /// The composite the instance's user data holds, or null.
  static UberObjectComposite* FromInstance(const Instance* instance);

  /// Assigns the ids and creates the section instances, once; later calls do nothing. A
  /// composite mirrored on the network creates only the sections its replicated object holds
  /// (none, with the error signalled, when its handle names no replicated composite).
  void BuildSections();
  /// Births the section of one descriptor; null when it has no Drawable entry or no slot is free.
  Instance* CreateSectionInstance(const UberSectionDescriptor& descriptor, int32_t sectionIndex);
  /// The object-data set-up's joints: each definition of the record in order, once (a
  /// definition that cannot be made yet is left out); answers how many are listed.
  uint32_t MakeDefinedJoints();
  /// Builds the sections, starts the composite's script, then readies every live section:
  /// its script component and the descriptor's script, its attachment to another section
  /// (keeping its place), and its action-graph registration.
  void StartScripts(const void* script, const IntroRecord* placement, void* argument);
  /// Moves every live section into the composite's unit (the old one kept as previous).
  void CopyStreamUnitToSections();
  /// Makes the section record of a section instance just born (owned by that instance).
  virtual void CreateSection(Instance& section, const UberSectionDescriptor* descriptor, const ComponentBlock& block);

  /// Queues the composite for the frame's joint pass.
  virtual void QueueJointUpdate();
  /// A section leaves: the joints that tie it are freed and its handle cleared; with no
  /// section left alive the composite dies and is queued for removal; a composite mirrored on
  /// the network then tells its replicated object (when this station is its master).
  void OnSectionGone(int32_t sectionIndex);

  /// The index whose handle resolves to the instance, -1 when none.
  int32_t IndexOfSection(const Instance* section) const;
  /// The live section of the index, or null (out of range or gone).
  Instance* GetSectionInstance(int32_t index) const;
  /// True when a live section is neither attached nor dead.
  bool HasLiveDetachedSection() const;

  /// Id base, saved word, per section a present byte and the section's state, then the joint
  /// records. False when anything did not fit.
  virtual bool SaveState(StateWriter& writer);
  /// Reads the id base, builds the sections with it, then the saved word, the sections (one
  /// saved absent is queued for removal) and the joints. Stops at the first short read (false).
  virtual bool LoadState(StateReader& reader);

  uint32_t kindWord = kKindWord;
  Instance* owner;
  const void* birthParams = nullptr;
  int32_t savedWord = 0;
  bool sectionsBuilt = false;
  int32_t idBase = kNoIdBase;
  std::vector<InstanceHandle> sections;
  UberJointList joints;

 private:
  const UberFamilyRecord* Record() const;
  void TellReplicaSectionGone(int32_t sectionIndex);
};

/// Runs the joint pass (thresholds, ropes) of every composite queued since the last pass that
/// is still alive, then empties the queue.
void RunCompositeJointPass();

/// Logs the live composites, the sections they have built and still hold, and their joints.
void LogUberComposites();

/// The composite of the instance's parent, or null.
UberObjectComposite* GetParentComposite(const Instance* instance);

}  // namespace zyn
