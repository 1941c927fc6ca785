#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "script/Script.h"

class GuiImage;
class GuiImageView;
class Image;

class ActionDataGuiLogos : public ActionDataOf<ActionDataGuiLogos> {
public:
    explicit ActionDataGuiLogos(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    float fadeTime = 0;  // seconds, each fade in and each fade out
    float holdTime = 0;  // seconds
    std::string endEvent;
};

// Turns the calling image element into a slideshow of the full-screen logo
// pictures "Content/Logo_1.mwx" to "Content/Logo_10.mwx" (missing numbers
// are skipped): each fades in, is held (a new press of any input cuts the
// hold short) and fades out; then the end event is raised on the element and
// the element is hidden. The action makes, owns and deletes the pictures.
class ActionGuiLogos : public Action {
public:
    static constexpr int32_t kLastLogo = 10;

    explicit ActionGuiLogos(const ActionDataGuiLogos& record) : data(record) {}
    // Frees the pictures still held and forgets the registry's reference to
    // them: the element's screen can be deleted in the middle of a show.
    ~ActionGuiLogos() override;

    ActionResult Execute(Script* script) override;
    bool Update() override;

    // The next existing logo becomes the pending picture and the registry's
    // current one; none left: both are null.
    void LoadNext();
    // The pending picture goes into the view, replacing the shown one.
    void ShowPending();
    void DeleteShown();

    // "Content/Logo_" N ".mwx".
    static std::string LogoPath(int32_t number);

    enum Phase : int32_t { kFadeIn = 0, kHold = 1, kFadeOut = 2 };

    ActionDataGuiLogos data;
    Handle<Script> element;
    std::unique_ptr<Image> pending;
    std::unique_ptr<Image> shown;
    int32_t number = 0;
    int32_t phase = kFadeIn;
    float time = 0;

private:
    GuiImage* image() const;
    // The view the slideshow built; null once the element is gone.
    GuiImageView* view() const;
    // Whichever of the element's views still shows the picture is cleared.
    void forgetInViews(const Image* picture) const;
    void forgetInRegistry(const Image* picture) const;
    // Alpha of a fade after time seconds; a fade of 0 or less is at once
    // complete.
    float fadeRatio() const;
    // The show is over: raises the end event and hides the element.
    bool finish();
};
