#pragma once
// What the player's markup conditions read of a traversal markup that the markup layer does
// not keep yet: the flag words of its dynamic data and of its static data, its reservation
// time, and the flag bit of its owner's object data. The least reads answer as a markup
// without dynamic or static data, never reserved, whose owner has no flags.
//
//   uint32_t first = 0, second = 0;
//   if (zyn::GetPlayerMarkupReads().StaticFlags(*markup, &first, &second)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;

class PlayerMarkupReads {
 public:
  virtual ~PlayerMarkupReads() = default;
  /// The flag word of the markup's dynamic data; false without dynamic data.
  virtual bool DynamicFlags(const Markup& markup, uint32_t* word) = 0;
  /// The first and second flag words of its static data; false without static data.
  virtual bool StaticFlags(const Markup& markup, uint32_t* first, uint32_t* second) = 0;
  /// The time until which the markup is reserved (play ms offline, session time online).
  virtual uint64_t ReservationTime(const Markup& markup) = 0;
  /// The owner's object data has its flag bit 1.
  virtual bool OwnerDataFlag1(const Instance& owner) = 0;
  /// The network session's time (ms) that reservations are measured in online.
  virtual uint64_t SessionTimeMs() = 0;
};

class LeastPlayerMarkupReads final : public PlayerMarkupReads {
 public:
  bool DynamicFlags(const Markup&, uint32_t*) override { return false; }
  bool StaticFlags(const Markup&, uint32_t*, uint32_t*) override { return false; }
  uint64_t ReservationTime(const Markup&) override { return 0; }
  bool OwnerDataFlag1(const Instance&) override { return false; }
  uint64_t SessionTimeMs() override { return 0; }
};

ServiceSlot<PlayerMarkupReads>& PlayerMarkupReadsSlot();
/// The reads in force; never null.
inline PlayerMarkupReads& GetPlayerMarkupReads() { return PlayerMarkupReadsSlot().Get(); }

}  // namespace zyn
