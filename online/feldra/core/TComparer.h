#pragma once
// How the containers compare elements and keys: the type's own equality and order, and
// for library strings their Equals and Less (null first, then the bytes as unsigned).

#include "online/feldra/core/ZString.h"

namespace Feldra {

template <typename T>
struct TOperatorComparer {
  bool Equals(const T& a, const T& b) const { return a == b; }
  bool Less(const T& a, const T& b) const { return a < b; }
};

template <>
struct TOperatorComparer<ZString> {
  bool Equals(const ZString& a, const ZString& b) const { return a.Equals(b); }
  bool Less(const ZString& a, const ZString& b) const { return a.Less(b); }
};

}  // namespace Feldra
