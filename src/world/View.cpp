/*
 * Reads lists of view records from a stream and makes the running views that draw them. A record
 * holds what its views share, such as the image, frame list and fixed flips; a view keeps its own
 * colour, flips and animation position. A view points back at its record and at the record's name,
 * so the list must outlive the views made from it. Views come from the list, either the first one
 * or one switched to by name, and are then updated and drawn by their holder.
 */
#include "world/View.h"

#include <cmath>

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "platform/Image.h"
#include "script/Game.h"

namespace {

// A view record holds at least its kind; an unknown kind holds nothing more.
constexpr int32_t kMinViewBytes = 4;
// A bar never draws more copies than this: a length or step from a file
// could otherwise ask for billions of quads in one frame.
constexpr int32_t kMaxFillerCopies = 1 << 14;

double gameTime() { return g_game ? g_game->time : 0.0; }
float gameDelta() { return g_game ? g_game->deltaTime : 0.0f; }

}  // namespace

std::unique_ptr<View> ViewData::CreateView() { return std::make_unique<View>(); }

// Reads the part that static, animated and filler records share. It must come first in their
// constructors, right after ReadView has taken the kind.
void ViewData::readHead(FileStream& stream) {
    name = stream.ReadString();
    hasName = true;
    const int32_t imageIndex = stream.ReadInt();
    image = g_data ? g_data->GetImage(imageIndex) : nullptr;
}

ViewStaticData::ViewStaticData(FileStream& stream) {
    readHead(stream);
    frame = stream.ReadInt();
    flipX = stream.ReadByte();
    flipY = stream.ReadByte();
}

std::unique_ptr<View> ViewStaticData::CreateView() { return std::make_unique<ViewStatic>(this); }

ViewAnimatedData::ViewAnimatedData(FileStream& stream) {
    readHead(stream);
    // A count below 1 reads no indices: the animation has no frames.
    frameCount = stream.ReadCount(4);
    frames.resize(static_cast<size_t>(frameCount));
    for (int32_t& f : frames) f = stream.ReadInt();
    // Stored in thousandths of the game clock's unit: 50 becomes 0.05.
    frameTime = static_cast<float>(stream.ReadInt()) * 0.001f;
    loop = stream.ReadByte();
    randomStart = stream.ReadByte();
    flipX = stream.ReadByte();
    flipY = stream.ReadByte();
    timingMode = stream.ReadInt();
}

std::unique_ptr<View> ViewAnimatedData::CreateView() { return std::make_unique<ViewAnimated>(this); }

// Of 4 frames, position 3 goes to 0 when looping and otherwise stays at 3.
int32_t ViewAnimatedData::NextFrame(int32_t f) const {
    if (f + 1 != frameCount) return f + 1;
    return loop ? 0 : frameCount - 1;
}

// Keeps one animation position in the record, so that all views using it show the same frame. The
// first call at a new game time advances it; later calls at that time only read it, or ten views
// would run it ten times too fast.
int32_t ViewAnimatedData::SharedStep() {
    const double now = gameTime();
    if (now != sharedLastTime) {
        sharedLastTime = now;
        sharedElapsed += gameDelta();
        if (sharedElapsed >= frameTime) {
            // The remainder is kept for the next frame. At most one step is taken per game time,
            // however long the frame was.
            sharedElapsed -= frameTime;
            frame = NextFrame(frame);
        }
    }
    return frame;
}

ViewFillerData::ViewFillerData(FileStream& stream) {
    readHead(stream);
    frame = stream.ReadInt();
    flipX = stream.ReadByte();
    flipY = stream.ReadByte();
    direction = stream.ReadInt();
    stepX = static_cast<float>(stream.ReadInt());
    stepY = static_cast<float>(stream.ReadInt());
    length = static_cast<float>(stream.ReadInt());
}

std::unique_ptr<View> ViewFillerData::CreateView() { return std::make_unique<ViewFiller>(this); }

ViewItemData::ViewItemData(FileStream& stream) {
    count = stream.ReadCount(kMinViewBytes);
    if (count < 1) {
        // An empty list holds one placeholder that draws nothing.
        count = 1;
        records.push_back(std::make_unique<ViewData>());
        return;
    }
    records.reserve(static_cast<size_t>(count));
    // An unknown kind leaves a null entry, so users of the list must test each record.
    for (int32_t i = 0; i < count; ++i) records.push_back(ReadView(stream));
    stream.Require(true);
}

// For an unknown kind only the kind itself is consumed, and the next record is read from right
// behind it.
std::unique_ptr<ViewData> ViewItemData::ReadView(FileStream& stream) {
    switch (stream.ReadInt()) {
        case kViewStatic: return std::make_unique<ViewStaticData>(stream);
        case kViewAnimated: return std::make_unique<ViewAnimatedData>(stream);
        case kViewFiller: return std::make_unique<ViewFillerData>(stream);
        default: return nullptr;
    }
}

namespace {

std::unique_ptr<View> namedView(ViewData& record) {
    std::unique_ptr<View> view = record.CreateView();
    // The placeholder of an empty list has no name, so its view matches no name asked for.
    view->name = record.hasName ? &record.name : nullptr;
    return view;
}

}  // namespace

std::unique_ptr<View> ViewItemData::CreateFirstView() {
    // A null first record gives no view; later records are not tried in its place.
    if (count < 1 || records.empty() || !records[0]) return nullptr;
    return namedView(*records[0]);
}

// Takes ownership of the current view and hands it back untouched when the name is null, already
// shown or not in the list. Otherwise the old view is destroyed on return and the new one takes
// its place.
std::unique_ptr<View> ViewItemData::SwitchView(const char* wanted, std::unique_ptr<View> current) {
    if (!wanted) return current;
    // Asking for the view already shown must not restart its animation.
    if (current && current->HasName(wanted)) return current;
    ViewData* found = nullptr;
    for (const auto& record : records) {
        // Of records with the same name, the first wins.
        if (record && record->hasName && StrEquals(record->name.c_str(), wanted)) {
            found = record.get();
            break;
        }
    }
    if (!found) return current;
    std::unique_ptr<View> view = namedView(*found);
    // Colour and flips belong to the holder and carry over; the animation starts afresh.
    if (current) {
        view->colour = current->colour;
        view->flipX = current->flipX;
        view->flipY = current->flipY;
    }
    return view;
}

bool View::HasName(const char* wanted) const { return name && wanted && StrEquals(name->c_str(), wanted); }

void ViewStatic::DrawScaled(float x, float y, float w, float h) {
    if (!record->image) return;
    // The y passed in grows downwards and the image's upwards, hence the sign. The flips are
    // combined with or, so a view can add a flip but not undo its record's.
    record->image->Draw(record->frame, x, -y, w, h, &colour, flipX || record->flipX, flipY || record->flipY);
}

void ViewStatic::Draw(float w, float h) {
    if (!record->image) return;
    record->image->DrawCentered(record->frame, w, h, &colour, flipX || record->flipX, flipY || record->flipY);
}

ViewAnimated::ViewAnimated(ViewAnimatedData* viewRecord) : record(viewRecord) {
    // In the shared timing mode the first Update replaces this start with the record's common
    // frame.
    if (record->randomStart && record->frameCount > 0 && g_random) frame = g_random->GetInt(record->frameCount - 1);
    startTime = gameTime();
}

void ViewAnimated::Update() {
    // Without frames the view stays on position 0.
    if (record->frameCount < 1) return;
    switch (record->timingMode) {
        case kTimingOwnTimer:
            // At most one step per update, with the rest carried: 0.09 + 0.03 against a frame time
            // of 0.1 steps once and leaves 0.02.
            timer += gameDelta();
            if (timer >= record->frameTime) {
                timer -= record->frameTime;
                frame = record->NextFrame(frame);
            }
            break;
        case kTimingGameClock: {
            // This mode catches up on skipped time: with a frame time of 0.1 and 0.25 elapsed, k
            // is 2.
            const float elapsed = static_cast<float>(gameTime() - startTime);
            // Saturating: a frame time of 0 from a file must not overflow.
            const int32_t k = TruncateToInt(elapsed / record->frameTime);
            // Moved on by whole frames only, so the 0.05 left over counts towards the next one.
            startTime += static_cast<double>(k) * static_cast<double>(record->frameTime);
            // The sum is taken in 64 bits because k may be near the int limit. The remainder wraps
            // the position whatever the record's loop flag says.
            if (k > 0)
                frame = static_cast<int32_t>((static_cast<int64_t>(frame) + k) % record->frameCount);
            break;
        }
        default: frame = record->SharedStep(); break;
    }
}

namespace {

// The frame table index at a position of the list; -1 (draws nothing) when
// the position lies outside it.
int32_t uvAt(const ViewAnimatedData& record, int32_t position) {
    if (position < 0 || position >= static_cast<int32_t>(record.frames.size())) return -1;
    return record.frames[static_cast<size_t>(position)];
}

}  // namespace

void ViewAnimated::DrawScaled(float x, float y, float w, float h) {
    const int32_t uv = uvAt(*record, frame);
    if (!record->image || uv < 0) return;
    record->image->Draw(uv, x, -y, w, h, &colour, flipX || record->flipX, flipY || record->flipY);
}

void ViewAnimated::Draw(float w, float h) {
    const int32_t uv = uvAt(*record, frame);
    if (!record->image || uv < 0) return;
    record->image->DrawCentered(uv, w, h, &colour, flipX || record->flipX, flipY || record->flipY);
}

// True as soon as the last frame is reached, not once its time is over, and true on each pass of a
// looping animation. Without frames it stays false.
bool ViewAnimated::IsFinished() { return frame == record->frameCount - 1; }

// The length is only the starting value; drawing reads the view's own fill.
ViewFiller::ViewFiller(ViewFillerData* viewRecord) : record(viewRecord), fill(viewRecord->length) {}

void ViewFiller::DrawScaled(float x, float y, float w, float h) {
    const int32_t direction = record->direction;
    if (!record->image || direction < 0 || direction > 3) return;
    // Directions 0 and 1 run along x, 2 and 3 along y.
    const bool alongX = direction < 2;
    const float step = alongX ? record->stepX : record->stepY;
    // Guards the division below.
    if (step == 0.0f) return;
    int32_t count = TruncateToInt(std::ceil(fill / step));
    if (count > kMaxFillerCopies) count = kMaxFillerCopies;
    float cx = x, cy = y;
    // The first copy lies at the far end and the loop works back towards (x, y). For direction 0,
    // a fill of 100 and a step of 20 give a count of 5 and copies at x - 80, x - 60, x - 40 and x
    // - 20.
    switch (direction) {
        case 0: cx = x - fill + record->stepX; break;
        case 1: cx = x + fill - record->stepX; break;
        case 2: cy = y - fill + record->stepY; break;
        default: cy = y + fill - record->stepY; break;
    }
    const bool fx = flipX || record->flipX, fy = flipY || record->flipY;
    for (int32_t i = 1; i < count; ++i) {
        record->image->Draw(record->frame, cx, -cy, w, h, &colour, fx, fy);
        switch (direction) {
            case 0: cx += record->stepX; break;
            case 1: cx -= record->stepX; break;
            case 2: cy += record->stepY; break;
            default: cy -= record->stepY; break;
        }
    }
}
