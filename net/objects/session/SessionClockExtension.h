#pragma once
// The session-clock extension: its declarations build the clock's class (id 12, the
// third well-known handle) and its component in the "Session" group makes the clock when
// this station creates a session, and is ready once the local clock is synchronised.
//
//   Corvane::SessionClockExtDDLDeclarations::Get().Link();   // before the declarations start
//   group.AddComponent(new Corvane::SessionClockExtension);   // the facade's extensions
//

#include <cstdint>

#include "net/kit/components/SystemComponent.h"
#include "net/objects/DDLDeclarations.h"

namespace Corvane {

class WellKnownDOHandle;

class SessionClockExtDDLDeclarations final : public DDLDeclarations {
 public:
  /// The clock's class takes the counter + 5; the counter moves on by 6.
  static constexpr uint32_t kClassOffset = 5;
  static constexpr uint32_t kClassIdsTaken = 6;

  SessionClockExtDDLDeclarations() : DDLDeclarations(1) {}
  void Init() override;
  /// The process's declarations object.
  static SessionClockExtDDLDeclarations& Get();
  /// The clock's well-known entry, registered by Init.
  static WellKnownDOHandle& ClockEntry();
};

class SessionClockExtension final : public SystemComponent {
 public:
  /// Registers the session-creation hook and makes the clock's time the session time of
  /// dataset updates and station states.
  SessionClockExtension();
  /// The session time is 0 again.
  ~SessionClockExtension() override;
  const char16_t* GetTypeName() const override { return u"SessionClockExtension"; }

 protected:
  /// Ready once the instance has a clock and it is synchronised.
  bool BeginInitialization() override { return IsClockSynchronised(); }
  bool ContinueInitialization() override { return IsClockSynchronised(); }
  /// Removes the session-creation hook.
  bool BeginTermination() override;

 private:
  static bool IsClockSynchronised();
  static void CreateClock();
};

}  // namespace Corvane
