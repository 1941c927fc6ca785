#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"

class FileStream;
class Image;
class View;

// The look of a tile or an object: one frame, a frame animation, or a bar of
// one frame repeated over a length. Records are loaded once with their type
// and shared by every view made from them; views are per instance.
enum ViewKind : int32_t { kViewStatic = 0, kViewAnimated = 1, kViewFiller = 2 };

// Timing modes of an animated record; any other value shares one frame
// among every view of the record.
enum ViewTimingMode : int32_t { kTimingOwnTimer = 0, kTimingGameClock = 1 };

// Base of the records. A plain ViewData is the placeholder of an empty list:
// no name, no image, and its view draws nothing.
class ViewData {
public:
    ViewData() = default;
    virtual ~ViewData() = default;
    ViewData(const ViewData&) = delete;
    ViewData& operator=(const ViewData&) = delete;

    virtual std::unique_ptr<View> CreateView();

    std::string name;
    bool hasName = false;  // the placeholder has none, and no name matches it
    Image* image = nullptr;  // not owned; null when the index named none
    int32_t frame = 0;
    uint8_t flipX = 0;
    uint8_t flipY = 0;

protected:
    // name, image index, then the kind's own fields (read by the subclass).
    void readHead(FileStream& stream);
};

class ViewStaticData : public ViewData {
public:
    explicit ViewStaticData(FileStream& stream);
    std::unique_ptr<View> CreateView() override;
};

class ViewAnimatedData : public ViewData {
public:
    explicit ViewAnimatedData(FileStream& stream);
    std::unique_ptr<View> CreateView() override;
    // The position after f in the frame list.
    int32_t NextFrame(int32_t f) const;
    // Advances the shared frame at most once per game frame.
    int32_t SharedStep();

    int32_t frameCount = 0;
    std::vector<int32_t> frames;
    float frameTime = 0.0f;  // seconds
    uint8_t loop = 0;
    uint8_t randomStart = 0;
    int32_t timingMode = kTimingOwnTimer;
    float sharedElapsed = 0.0f;
    double sharedLastTime = 0.0;
};

class ViewFillerData : public ViewData {
public:
    explicit ViewFillerData(FileStream& stream);
    std::unique_ptr<View> CreateView() override;

    int32_t direction = 0;  // 0 left of the anchor, 1 right, 2 up, 3 down
    float stepX = 0.0f;
    float stepY = 0.0f;
    float length = 0.0f;
};

// A type's ordered list of named view records.
class ViewItemData {
public:
    explicit ViewItemData(FileStream& stream);
    virtual ~ViewItemData() = default;
    ViewItemData(const ViewItemData&) = delete;
    ViewItemData& operator=(const ViewItemData&) = delete;

    // Reads a kind and its record; null for an unknown kind (nothing more is
    // read).
    static std::unique_ptr<ViewData> ReadView(FileStream& stream);
    // The first record's view named after it; null when there is none.
    std::unique_ptr<View> CreateFirstView();
    // The view the caller must keep: current itself when it already has the
    // name or no record has it; otherwise a fresh view of the named record
    // with current's colour and instance flips (current is deleted).
    std::unique_ptr<View> SwitchView(const char* name, std::unique_ptr<View> current);

    int32_t count = 0;
    std::vector<std::unique_ptr<ViewData>> records;  // a slot may be empty
};

// A live view.
class View {
public:
    View() = default;
    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    virtual void Update() {}
    // Centred on world point (x, y); drawing negates y.
    virtual void DrawScaled(float x, float y, float w, float h) {}
    // Centred on the origin of the world transform the caller has set.
    virtual void Draw(float w, float h) {}
    virtual bool IsFinished() { return false; }

    const std::string* name = nullptr;  // the record's name, not owned; null: none
    Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    uint8_t flipX = 0;
    uint8_t flipY = 0;

    bool HasName(const char* wanted) const;
};

class ViewStatic : public View {
public:
    explicit ViewStatic(ViewStaticData* viewRecord) : record(viewRecord) {}
    void DrawScaled(float x, float y, float w, float h) override;
    void Draw(float w, float h) override;

    ViewStaticData* record;
};

class ViewAnimated : public View {
public:
    explicit ViewAnimated(ViewAnimatedData* viewRecord);
    void Update() override;
    void DrawScaled(float x, float y, float w, float h) override;
    void Draw(float w, float h) override;
    bool IsFinished() override;

    ViewAnimatedData* record;
    int32_t frame = 0;
    float timer = 0.0f;
    double startTime = 0.0;
};

class ViewFiller : public View {
public:
    explicit ViewFiller(ViewFillerData* viewRecord);
    void DrawScaled(float x, float y, float w, float h) override;

    ViewFillerData* record;
    float fill = 0.0f;
};
