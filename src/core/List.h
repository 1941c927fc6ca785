#pragma once
#include <cstdint>

// The engine's doubly linked list of pointers with a count. It owns its nodes,
// never its values, except through EraseNode, DeleteValue and DeleteAll, which
// delete the value through its virtual destructor. A node appended during a
// walk along the next links is reached by that walk. A walk whose steps may
// remove nodes (event handlers run at each node) goes through List::Walk.
// Changes() counts the changes of order and membership, so that a copy of
// the list made elsewhere can tell it is still in step.
template <class T>
struct ListNode {
    ListNode(T* v, ListNode* p) : prev(p), value(v) {}
    ListNode* next = nullptr;
    ListNode* prev = nullptr;
    T* value = nullptr;
};

template <class T>
class List {
public:
    using Node = ListNode<T>;

    List() = default;
    ~List() {
        for (Node* n = head; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    void PushBack(T* value) {
        Node* n = new Node(value, tail);
        ++count;
        ++changes_;
        if (!head) head = n;
        if (tail) tail->next = n;
        tail = n;
    }
    void AddUnique(T* value) {
        if (!FindNode(value)) PushBack(value);
    }
    Node* FindNode(const T* value) const {
        for (Node* n = head; n; n = n->next)
            if (n->value == value) return n;
        return nullptr;
    }
    bool Contains(const T* value) const { return FindNode(value) != nullptr; }
    // With a reference value that is not in the list, the value is appended.
    void InsertAfter(const T* existing, T* value) {
        Node* e = FindNode(existing);
        if (!e) return PushBack(value);
        Node* n = new Node(value, e);
        ++count;
        ++changes_;
        n->next = e->next;
        if (e->next) e->next->prev = n;
        else tail = n;
        e->next = n;
    }
    void InsertBefore(const T* existing, T* value) {
        Node* e = FindNode(existing);
        if (!e) return PushBack(value);
        Node* n = new Node(value, e->prev);
        ++count;
        ++changes_;
        n->next = e;
        if (e->prev) e->prev->next = n;
        else head = n;
        e->prev = n;
    }
    Node* RemoveNode(Node* node) {
        for (Walk* w = walks_; w; w = w->outer_) w->forget(node);
        Node* next = node->next;
        --count;
        ++changes_;
        if (node->prev) node->prev->next = node->next;
        if (node->next) node->next->prev = node->prev;
        if (head == node) head = node->next;
        if (tail == node) tail = node->prev;
        delete node;
        return next;
    }
    void Remove(const T* value) {
        if (Node* n = FindNode(value)) RemoveNode(n);
    }
    Node* EraseNode(Node* node) {
        T* value = node->value;
        Node* next = RemoveNode(node);
        delete value;
        return next;
    }
    void DeleteValue(T* value) {
        if (Node* n = FindNode(value)) EraseNode(n);
    }
    void DeleteAll() {
        while (head) EraseNode(head);
    }
    // Exchanges node with the node before it; the head has none and stays.
    void SwapWithPrev(Node* node) {
        Node* p = node->prev;
        if (!p) return;
        ++changes_;
        if (p->prev) p->prev->next = node;
        else head = node;
        if (node->next) node->next->prev = p;
        else tail = p;
        node->prev = p->prev;
        p->next = node->next;
        node->next = p;
        p->prev = node;
    }

    // Visits the values in order while the list may change under it: the
    // node it stands on, or any other, may be removed, and values appended
    // before it ends are reached. Values must not be null.
    class Walk {
    public:
        explicit Walk(List& list) : list_(list), outer_(list.walks_) { list.walks_ = this; }
        ~Walk() {
            // Walks end in the reverse order they began.
            list_.walks_ = outer_;
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        // The next value, or null at the end; called again after the end, it
        // finds what was appended since.
        T* Next() {
            Node* n = at_ ? at_->next : list_.head;
            if (!n) return nullptr;
            at_ = n;
            return n->value;
        }
        // Goes on after this node of the list, as if it had just visited
        // it: a reader that found the node some faster way hands over here.
        void StandOn(Node* node) { at_ = node; }

    private:
        friend class List;
        // The node it stands on is gone: it stands on the one before, whose
        // next link then leads on (the head when there is none before).
        void forget(const Node* node) {
            if (node == at_) at_ = node->prev;
        }

        List& list_;
        Walk* outer_;
        Node* at_ = nullptr;  // the node last visited; null: none yet
    };

    uint64_t Changes() const { return changes_; }

    Node* head = nullptr;
    Node* tail = nullptr;
    int32_t count = 0;

private:
    Walk* walks_ = nullptr;  // the walks running now, innermost first
    uint64_t changes_ = 0;
};
