#pragma once
#include <cstdint>
#include <string>

#include "script/Script.h"

class GuiItem;

// Actions that animate GUI elements over time. The four tweens (move, fade,
// scale, rotate) run linearly from the caller's queue and raise their end
// event on the caller; the flicker and the mouse-down placeholder live in the
// caller's update list. Each keeps a copy of its record, since it can outlive
// the script data that holds it, and holds its caller and element by handle.

// The part every tween record starts with.
struct GuiTweenHead {
    void Read(FileStream& stream);

    std::string target;  // element reference
    uint8_t wait = 0;    // nonzero: block the rest of the group
    float duration = 0;  // seconds
};

class ActionDataGuiMove : public ActionDataOf<ActionDataGuiMove> {
public:
    explicit ActionDataGuiMove(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    GuiTweenHead head;
    int32_t mode = 0;  // 0 to (x, y), 1 by (x, y), anything else to (0, 0)
    int32_t x = 0;
    int32_t y = 0;
    std::string endEvent;
};

class ActionDataGuiFade : public ActionDataOf<ActionDataGuiFade> {
public:
    explicit ActionDataGuiFade(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    GuiTweenHead head;
    float alpha = 0;
    std::string endEvent;
};

class ActionDataGuiScale : public ActionDataOf<ActionDataGuiScale> {
public:
    explicit ActionDataGuiScale(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    GuiTweenHead head;
    float scaleX = 0;
    float scaleY = 0;
    std::string endEvent;
};

class ActionDataGuiRotate : public ActionDataOf<ActionDataGuiRotate> {
public:
    explicit ActionDataGuiRotate(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    GuiTweenHead head;
    int32_t angle = 0;  // degrees
    std::string endEvent;
};

// The shared walk of a tween: find the element at the first call, add the
// frame's time, then set the property part-way or at its end. Up to two
// values move (x and y, or the two scales).
class ActionGuiTween : public Action {
public:
    ActionResult Execute(Script* script) override;

    Handle<Script> caller;
    Handle<Script> element;
    uint8_t started = 0;
    float elapsed = 0;
    float start[2] = {0, 0};
    float end[2] = {0, 0};

protected:
    virtual const GuiTweenHead& Head() const = 0;
    virtual const std::string& EndEvent() const = 0;
    // Takes start and end from the element and the record; one-value tweens
    // use the first slot only.
    virtual void Begin(GuiItem& item) = 0;
    virtual void Apply(GuiItem& item, const float* values) = 0;
};

class ActionGuiMove : public ActionGuiTween {
public:
    explicit ActionGuiMove(const ActionDataGuiMove& record) : data(record) {}

    ActionDataGuiMove data;

protected:
    const GuiTweenHead& Head() const override { return data.head; }
    const std::string& EndEvent() const override { return data.endEvent; }
    void Begin(GuiItem& item) override;
    void Apply(GuiItem& item, const float* values) override;
};

class ActionGuiFade : public ActionGuiTween {
public:
    explicit ActionGuiFade(const ActionDataGuiFade& record) : data(record) {}

    ActionDataGuiFade data;

protected:
    const GuiTweenHead& Head() const override { return data.head; }
    const std::string& EndEvent() const override { return data.endEvent; }
    void Begin(GuiItem& item) override;
    void Apply(GuiItem& item, const float* values) override;
};

class ActionGuiScale : public ActionGuiTween {
public:
    explicit ActionGuiScale(const ActionDataGuiScale& record) : data(record) {}

    ActionDataGuiScale data;

protected:
    const GuiTweenHead& Head() const override { return data.head; }
    const std::string& EndEvent() const override { return data.endEvent; }
    void Begin(GuiItem& item) override;
    void Apply(GuiItem& item, const float* values) override;
};

class ActionGuiRotate : public ActionGuiTween {
public:
    explicit ActionGuiRotate(const ActionDataGuiRotate& record) : data(record) {}

    ActionDataGuiRotate data;

protected:
    const GuiTweenHead& Head() const override { return data.head; }
    const std::string& EndEvent() const override { return data.endEvent; }
    void Begin(GuiItem& item) override;
    void Apply(GuiItem& item, const float* values) override;
};

class ActionDataGuiFlicker : public ActionDataOf<ActionDataGuiFlicker> {
public:
    explicit ActionDataGuiFlicker(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string target;
    float totalTime = 0;  // seconds; 0 or less: forever
    float period = 0;     // seconds, one ramp
    float alphaA = 0;
    float alphaB = 0;  // the flicker starts here
};

// A triangle wave of the element's alpha between B and A, one ramp per
// period, ending fully opaque when the total time is up.
class ActionGuiFlicker : public Action {
public:
    explicit ActionGuiFlicker(const ActionDataGuiFlicker& record) : data(record) {}
    ActionResult Execute(Script* script) override;
    bool Update() override;

    ActionDataGuiFlicker data;
    Handle<Script> caller;
    Handle<Script> element;
    float elapsed = 0;
};

class ActionDataGuiMouseDown : public ActionDataOf<ActionDataGuiMouseDown> {
public:
    explicit ActionDataGuiMouseDown(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string text;  // stored, not used
};

// Occupies the caller's update list, doing nothing, until that list is
// cleared or the caller goes.
class ActionGuiMouseDown : public Action {
public:
    ActionResult Execute(Script* script) override;
    bool Update() override { return true; }

    Handle<Script> caller;
};
