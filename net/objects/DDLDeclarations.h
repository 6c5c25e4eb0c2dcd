#pragma once
// The declarations of one definition file: its Init builds the file's class objects, with
// class ids taken from one counter that starts at 2. Declarations objects are linked into
// one list when the program starts and initialised once each when the kit starts; the
// core's heads the list, so the kit's classes take the first ids.
//
//   static GameDeclarations gGame;  gGame.Link();
//   static DOCoreDDLDeclarations gCore;  gCore.Link();   // heads the list
//   DDLDeclarations::InitAll();                         // core first: ids 2..6, then the game's

#include <cstdint>

namespace Corvane {

class WellKnownDOHandle;

class DDLDeclarations {
 public:
  explicit DDLDeclarations(int core) : core_(core) {}
  virtual ~DDLDeclarations() = default;
  DDLDeclarations(const DDLDeclarations&) = delete;
  DDLDeclarations& operator=(const DDLDeclarations&) = delete;

  /// Pushes the object at the front of the list, once.
  void Link();
  /// Builds the file's class objects.
  virtual void Init() = 0;
  int GetInitCount() const { return initCount_; }

  /// Initialises every listed object not initialised yet, from the head.
  static void InitAll();
  /// One initialisation less for every listed object.
  static void ReleaseAll();
  /// Empties the list and starts the class ids at 2 again.
  static void ResetAll();
  /// Starts the class ids at 2 again, the list kept (the end of the kit's last start).
  static void RestartClassIDs();
  /// The id the next class takes; advanced by each Init.
  static uint32_t GetNextClassID();
  static void AdvanceClassID(uint32_t count);
  /// The first id of the user classes: the counter after the last core declarations.
  static uint32_t GetFirstUserClassID();

 private:
  int initCount_ = 0;
  bool linked_ = false;
  DDLDeclarations* next_ = nullptr;
  int core_;
};

/// The kit's own classes: IDGenerator, PromotionReferee, RootDO, Session and Station, and
/// the well-known handles of the promotion referee and the session.
class DOCoreDDLDeclarations final : public DDLDeclarations {
 public:
  DOCoreDDLDeclarations() : DDLDeclarations(1) {}
  void Init() override;
  /// The well-known entries Init registers.
  static WellKnownDOHandle& PromotionRefereeEntry();
  static WellKnownDOHandle& SessionEntry();
};

}  // namespace Corvane
