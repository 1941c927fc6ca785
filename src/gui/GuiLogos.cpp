/*
 * Runs a slideshow inside an image element by changing its view's picture and its alpha over time.
 * Execute swaps the element's views for one blank view, loads and shows the first picture and
 * hands the action to the element's update list. Update then steps through fade in, hold and fade
 * out, loading the next picture as the hold begins and showing it once the old one is invisible.
 * The registry and the view hold plain pointers to pictures owned here, so those are cleared
 * before a picture is freed.
 */
#include "gui/GuiLogos.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "gui/GuiElements.h"
#include "gui/GuiImage.h"
#include "gui/GuiImageView.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "script/Game.h"

ActionDataGuiLogos::ActionDataGuiLogos(FileStream& stream) {
    fadeTime = ReadMilliseconds(stream);
    holdTime = ReadMilliseconds(stream);
    endEvent = stream.ReadString();
}

std::unique_ptr<Action> ActionDataGuiLogos::CreateAction(Script* owner) const {
    return std::make_unique<ActionGuiLogos>(*this);
}

// The body runs before the members are destroyed, so the pointers are cleared while both pictures
// still exist. A pending picture has not been put in a view yet, so only the shown one is looked
// for there.
ActionGuiLogos::~ActionGuiLogos() {
    forgetInRegistry(pending.get());
    forgetInRegistry(shown.get());
    forgetInViews(shown.get());
}

std::string ActionGuiLogos::LogoPath(int32_t logoNumber) { return "Content/Logo_" + IntToText(logoNumber) + ".mwx"; }

// Asked afresh at each use: the handle gives null once the element is gone, and so does the cast.
GuiImage* ActionGuiLogos::image() const { return dynamic_cast<GuiImage*>(element.get()); }

GuiImageView* ActionGuiLogos::view() const {
    GuiImage* img = image();
    return img ? img->View(0) : nullptr;
}

void ActionGuiLogos::forgetInViews(const Image* picture) const {
    GuiImage* img = image();
    if (!img || !picture) return;
    for (auto& v : img->views)
        if (v->image == picture) v->image = nullptr;
}

void ActionGuiLogos::forgetInRegistry(const Image* picture) const {
    // Compared first, so a picture that something else has since made current stays in place.
    if (g_data && picture && g_data->picture == picture) g_data->picture = nullptr;
}

ActionResult ActionGuiLogos::Execute(Script* script) {
    GuiImage* img = dynamic_cast<GuiImage*>(script);
    if (!img) return ActionResult::Done;
    element = img->GetHandle();

    // One hand-made view at the element's size replaces the element's own;
    // the old views are released now.
    auto own = std::make_unique<GuiImageView>();
    // A single frame, number 0: the whole show changes the picture, not the frame.
    own->frames.assign(1, 0);
    own->w = img->w;
    own->h = img->h;
    // A row's shown list points at the old views: it lets go of them first.
    if (auto* row = dynamic_cast<GuiElements*>(img)) row->ClearShown();
    img->views.clear();
    img->views.push_back(std::move(own));
    img->currentView = 0;
    img->SelectView(0);

    LoadNext();
    ShowPending();
    phase = kFadeIn;
    time = 0;
    // Last: a picture that cannot be decoded is fatal, and the update list
    // must not own this action by then.
    img->AddUpdate(this);
    return ActionResult::HandedOver;
}

void ActionGuiLogos::LoadNext() {
    // The number is kept between calls. If only logos 1 and 3 exist, the first call stops at 1,
    // the second skips 2 and stops at 3, and the third runs through 4 to 10 and leaves nothing
    // pending.
    while (number < kLastLogo) {
        ++number;
        const std::string path = LogoPath(number);
        if (!FileExists(path)) continue;
        pending = std::make_unique<Image>();
        pending->LoadPicture(path);
        if (g_data) g_data->picture = pending.get();
        return;
    }
    pending.reset();
    if (g_data) g_data->picture = nullptr;
}

void ActionGuiLogos::ShowPending() {
    // The old picture goes first. The registry already points at the pending one, so it is left
    // alone, and the move keeps the picture's address, so that pointer stays valid.
    DeleteShown();
    shown = std::move(pending);
    if (GuiImageView* v = view()) v->image = shown.get();
}

void ActionGuiLogos::DeleteShown() {
    if (!shown) return;
    forgetInViews(shown.get());
    forgetInRegistry(shown.get());
    shown.reset();
}

// With a fade time of 2 seconds, 0.5 seconds give 0.25. The result can pass 1, which the callers
// take as the end of the fade.
float ActionGuiLogos::fadeRatio() const { return data.fadeTime > 0 ? time / data.fadeTime : 1.0f; }

bool ActionGuiLogos::finish() {
    // Freed before the event, so its handlers find no view still pointing at the picture.
    DeleteShown();
    if (GuiImage* img = image()) img->RaiseEvent(data.endEvent.c_str());
    // The handler may have ended the screen; the element is then gone.
    if (GuiImage* img = image()) img->visible = 0;
    return false;
}

bool ActionGuiLogos::Update() {
    GuiImage* img = image();
    if (!img) return false;
    // No logo file at all: nothing to show, the show is over at once.
    if (!shown) return finish();

    time += g_game ? g_game->deltaTime : 0.0f;
    switch (phase) {
        case kFadeIn: {
            const float alpha = fadeRatio();
            if (alpha >= 1.0f) {
                img->colour.a = 1.0f;
                time = 0;
                phase = kHold;
                // Loaded while the current picture stands at full alpha; whether anything is
                // pending later tells the fade out if the show goes on.
                LoadNext();
            } else {
                img->colour.a = alpha;
            }
            break;
        }
        case kHold:
            // Input is looked at only in this phase, so a press cannot shorten a fade.
            if (time >= data.holdTime || (g_input && g_input->AnyInputPressedOnce())) {
                time = 0;
                phase = kFadeOut;
            }
            break;
        default: {
            const float alpha = 1.0f - fadeRatio();
            if (alpha > 0.0f) {
                img->colour.a = alpha;
                break;
            }
            // Alpha is 0 before the pictures change places, so the next one starts invisible.
            img->colour.a = 0.0f;
            time = 0;
            if (!pending) return finish();
            ShowPending();
            phase = kFadeIn;
            break;
        }
    }
    return true;
}

void RegisterGuiLogos(ActionRegistry& registry) { registry.Add<ActionDataGuiLogos>(ActionKind::GuiLogos); }
