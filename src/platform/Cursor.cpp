#include "platform/Cursor.h"

#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "gui/GuiImageView.h"
#include "platform/Input.h"

namespace {

// The fixed fields of a sprite record: a count of looks is checked against
// what the file still holds before the table is made.
constexpr int32_t kMinViewBytes = 50;

}  // namespace

CursorData::CursorData(uint32_t offset) : DataBase(offset) {}

CursorData::~CursorData() = default;

void CursorData::Load() {
    if (loaded) return;
    std::unique_ptr<FileStream> stream = g_data->OpenStreamAt(blockOffset);
    viewCount = stream->ReadCount(kMinViewBytes);
    views.reserve(static_cast<size_t>(viewCount));
    for (int32_t i = 0; i < viewCount; ++i) views.push_back(std::make_unique<GuiImageView>(*stream));
    defaultView = stream->ReadInt();
    stream->Require(true);
    loaded = true;
}

GuiImageView* CursorData::View(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(views.size())) return nullptr;
    return views[static_cast<size_t>(index)].get();
}

void Cursor::Draw() {
    if (!visible || !data || !g_input) return;
    GuiImageView* look = data->View(view);
    if (!look) return;
    look->Update();
    look->DrawAt(g_input->cursorX, g_input->cursorY);
}
