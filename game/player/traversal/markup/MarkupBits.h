#pragma once
// The markup flag bits the traversal rules read: from the markup's dynamic data when it has
// some, else from words of its static data record.

#include <cstdint>

namespace zyn {
struct Markup;
}

namespace zyn::markup_bits {

/// Markup flag n: bit n % 8 of dynamic byte 79 + n / 8 when the markup has dynamic data,
/// else bit n of its static flag word (byte 52 of its data record); false without either.
bool MarkupFlag(const Markup& markup, uint32_t n);
/// Bit `bit` of dynamic byte `byte`; false without dynamic data.
bool DynamicBit(const Markup& markup, uint32_t byte, uint32_t bit);
/// Condition kind 45: a cover markup, or a ledge marked for it.
bool IsCoverOrMarkedLedge(const Markup& markup);
/// Condition kinds 48 and 49's flag.
bool Flag48(const Markup& markup);
/// The class-2 flag of the classification.
bool Class2Allowed(const Markup& markup);
/// The probe-group-4 flag of the classification.
bool Group4Flag(const Markup& markup);

}  // namespace zyn::markup_bits
