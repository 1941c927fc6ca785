#pragma once
#include "platform/Window.h"

// A window listener for the length of one test. The window's lists outlive
// every test: a listener left in them would call into a finished test's
// locals at the next test's reset.
class ScopedResetListener {
public:
    ScopedResetListener(Window::Hook release, Window::Hook restore)
        : id_(Window::AddResetListener(std::move(release), std::move(restore))) {}
    ~ScopedResetListener() { Window::RemoveResetListener(id_); }
    ScopedResetListener(const ScopedResetListener&) = delete;
    ScopedResetListener& operator=(const ScopedResetListener&) = delete;

private:
    int id_;
};

class ScopedActiveListener {
public:
    explicit ScopedActiveListener(Window::ActiveHook hook) : id_(Window::AddActiveListener(std::move(hook))) {}
    ~ScopedActiveListener() { Window::RemoveActiveListener(id_); }
    ScopedActiveListener(const ScopedActiveListener&) = delete;
    ScopedActiveListener& operator=(const ScopedActiveListener&) = delete;

private:
    int id_;
};
