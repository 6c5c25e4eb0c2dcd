#pragma once
// The session's default duplication space: every object of the session's space goes to
// every remote station that may receive it. It is matched only on operations (its period
// is off), and only while the process-wide switch SessionSpaceActive is on; the kit turns
// the switch off before it makes the duplication-space extension, and global discovery
// does the session space's work instead.
//
//   Corvane::SessionSpace::Get().SetDefaultFilters();   // objects, observers (stations), members
//   if (Corvane::IsInSessionSpace(object)) ...

#include <cstdint>

#include "net/objects/spaces/DuplicationSpace.h"

namespace Corvane {

/// Well-known, or of the session's space and not exempt from it.
bool IsInSessionSpace(DuplicatedObject& object);

/// The switch of the session space (on at first).
bool IsSessionSpaceActive();
void SetSessionSpaceActive(bool active);

class SessionSpace final : public DuplicationSpace {
 public:
  /// Objects of both kinds, observers that are duplicas (remote stations), no cells or
  /// members by the words; matched on operations only.
  SessionSpace();
  /// The process's session space.
  static SessionSpace& Get();

  const char16_t* GetName() const override { return u"SessionSpace"; }
  /// Objects are every RootDO, observers every station, members both (any filters held
  /// before are let go).
  void SetDefaultFilters();
  /// While the switch is on: an object of the session's space, for a station that may
  /// receive it (participating, or joining and the object goes to joining stations).
  bool IsInRange(DuplicatedObject& object, DuplicatedObject& station, uint32_t flag) override;
  bool IsInCell(DuplicatedObject&, DuplicatedObject&, uint32_t) override { return false; }
  void OnSessionCreated() override {}
  bool IsInSpace(DuplicatedObject& object) override { return IsInSessionSpace(object); }
};

}  // namespace Corvane
