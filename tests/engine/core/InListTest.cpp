/*
 * Checks the intrusive doubly linked list by following its links after each change. The head is
 * itself a node, so the first element's prev points to it, while the last element's next is null.
 */
#include "engine/core/InList.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

TEST(InListTest, PushUnlinkAndPopKeepTheLinksConsistent) {
  InListNode head{};
  InListNode a{}, b{}, c{};
  InList::PushFront(&head, &a);
  InList::PushFront(&head, &b);
  InList::PushFront(&head, &c);  // c b a
  EXPECT_EQ(head.next, &c);
  EXPECT_EQ(c.prev, &head);
  EXPECT_EQ(a.prev, &b);
  EXPECT_EQ(a.next, nullptr);

  InList::Unlink(&b);  // from the middle: c a
  // An unlinked node keeps no pointers into the list.
  EXPECT_EQ(b.prev, nullptr);
  EXPECT_EQ(b.next, nullptr);
  EXPECT_EQ(c.next, &a);
  EXPECT_EQ(a.prev, &c);

  InList::Unlink(&c);  // the first: a
  EXPECT_EQ(head.next, &a);
  EXPECT_EQ(a.prev, &head);

  EXPECT_EQ(InList::PopFront(&head), &a);
  EXPECT_EQ(head.next, nullptr);
  EXPECT_EQ(InList::PopFront(&head), nullptr);
}

}  // namespace
}  // namespace zyn
