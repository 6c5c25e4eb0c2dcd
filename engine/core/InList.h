#pragma once
// An intrusive doubly linked list: nodes carry their own links, nothing is allocated.
//
//   zyn::InListNode head{};                 // head.next is the first node
//   zyn::InList::PushFront(&head, &item.node);
//   zyn::InList::Unlink(&item.node);        // from anywhere in the list
//   while (zyn::InListNode* node = zyn::InList::PopFront(&head)) { ... }
//
// The first node's prev points at the head, so Unlink needs no head; a node that is
// not in a list has both links null.

namespace zyn {

struct InListNode {
  InListNode* prev;
  InListNode* next;
};

struct InList {
  /// Puts node first in the list behind head.
  static void PushFront(InListNode* head, InListNode* node) {
    node->prev = head;
    node->next = head->next;
    if (head->next != nullptr) head->next->prev = node;
    head->next = node;
  }
  /// Takes node out of its list and clears its links.
  static void Unlink(InListNode* node) {
    if (node->next != nullptr) node->next->prev = node->prev;
    if (node->prev != nullptr) node->prev->next = node->next;
    node->prev = nullptr;
    node->next = nullptr;
  }
  /// Unlinks and returns the first node, or null for an empty list.
  static InListNode* PopFront(InListNode* head) {
    InListNode* first = head->next;
    if (first != nullptr) Unlink(first);
    return first;
  }
};

}  // namespace zyn
