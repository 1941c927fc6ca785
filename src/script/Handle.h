#pragma once
#include <memory>

// A reference that knows when its object is gone. Actions that keep a script
// or a variable across frames hold one of these: once the object is deleted
// (or marked for deletion) the handle reads as null.
template <class T>
class Handle {
public:
    Handle() = default;
    T* get() const { return cell_ ? *cell_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    void reset() { cell_.reset(); }

private:
    template <class>
    friend class Lifeline;
    explicit Handle(std::shared_ptr<T*> cell) : cell_(std::move(cell)) {}
    std::shared_ptr<T*> cell_;
};

// Held by the object itself: hands out handles and empties them all when the
// object dies. Not copyable: a copy of the object is a new object.
template <class T>
class Lifeline {
public:
    explicit Lifeline(T* self) : cell_(std::make_shared<T*>(self)) {}
    ~Lifeline() { *cell_ = nullptr; }
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    Handle<T> handle() const { return Handle<T>(cell_); }
    // Handles read as null from now on, before the object itself goes.
    void cut() { *cell_ = nullptr; }

private:
    std::shared_ptr<T*> cell_;
};
