#pragma once
// Real key presses, mouse buttons and pointer moves in an X server, made through its XTest
// extension: the X server and SDL's x11 driver see them as a user's. The
// libraries are opened at run time, so the tests build without their headers;
// available() is false where they are missing.
#include <dlfcn.h>

#include <string>

class FakeX11Input {
public:
    explicit FakeX11Input(const std::string& display) {
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_ || !xtst_) return;
        openDisplay_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
        closeDisplay_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
        stringToKeysym_ = reinterpret_cast<StringToKeysym>(dlsym(x11_, "XStringToKeysym"));
        keysymToKeycode_ = reinterpret_cast<KeysymToKeycode>(dlsym(x11_, "XKeysymToKeycode"));
        sync_ = reinterpret_cast<Sync>(dlsym(x11_, "XSync"));
        fakeKey_ = reinterpret_cast<FakeKey>(dlsym(xtst_, "XTestFakeKeyEvent"));
        fakeButton_ = reinterpret_cast<FakeButton>(dlsym(xtst_, "XTestFakeButtonEvent"));
        fakeMotion_ = reinterpret_cast<FakeMotion>(dlsym(xtst_, "XTestFakeMotionEvent"));
        if (!openDisplay_ || !closeDisplay_ || !stringToKeysym_ || !keysymToKeycode_ || !sync_ || !fakeKey_ ||
            !fakeButton_ || !fakeMotion_)
            return;
        display_ = openDisplay_(display.c_str());
    }
    ~FakeX11Input() {
        if (display_) closeDisplay_(display_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }
    FakeX11Input(const FakeX11Input&) = delete;
    FakeX11Input& operator=(const FakeX11Input&) = delete;

    bool available() const { return display_ != nullptr; }

    // keysym is an X key name such as "a" or "Left".
    void Key(const char* keysym, bool down) {
        fakeKey_(display_, keysymToKeycode_(display_, stringToKeysym_(keysym)), down ? 1 : 0, 0);
        sync_(display_, 0);
    }
    // X numbers the buttons from 1 (left).
    void Button(unsigned button, bool down) {
        fakeButton_(display_, button, down ? 1 : 0, 0);
        sync_(display_, 0);
    }
    void MovePointer(int x, int y) {
        fakeMotion_(display_, 0, x, y, 0);
        sync_(display_, 0);
    }

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using StringToKeysym = unsigned long (*)(const char*);
    using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
    using Sync = int (*)(void*, int);
    using FakeKey = int (*)(void*, unsigned, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    OpenDisplay openDisplay_ = nullptr;
    CloseDisplay closeDisplay_ = nullptr;
    StringToKeysym stringToKeysym_ = nullptr;
    KeysymToKeycode keysymToKeycode_ = nullptr;
    Sync sync_ = nullptr;
    FakeKey fakeKey_ = nullptr;
    FakeButton fakeButton_ = nullptr;
    FakeMotion fakeMotion_ = nullptr;
};
