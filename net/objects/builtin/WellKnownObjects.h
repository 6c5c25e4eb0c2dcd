#pragma once
// What the store holds of the well-known objects: the registry of their handles lives
// below the store, so the questions that need the store are asked here.
//
//   if (!Corvane::WellKnownObjects::AnyExists()) ...   // none made yet on this station
//   Corvane::WellKnownObjects::AllPublished();          // true for an empty registry

namespace Corvane {

class WellKnownObjects {
 public:
  /// True when the store holds an object for any registered handle.
  static bool AnyExists();
  /// True when every registered handle resolves to a published object.
  static bool AllPublished();
  /// Resolves every registered handle once.
  static void TouchAll();
};

}  // namespace Corvane
