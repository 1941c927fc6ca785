// Stub: replaced by the views work.
#include "world/View.h"

std::unique_ptr<View> ViewData::CreateView() { return std::make_unique<View>(); }
void ViewData::readHead(FileStream&) {}
ViewStaticData::ViewStaticData(FileStream& stream) {}
std::unique_ptr<View> ViewStaticData::CreateView() { return std::make_unique<ViewStatic>(this); }
ViewAnimatedData::ViewAnimatedData(FileStream& stream) {}
std::unique_ptr<View> ViewAnimatedData::CreateView() { return std::make_unique<ViewAnimated>(this); }
int32_t ViewAnimatedData::NextFrame(int32_t f) const { return f; }
int32_t ViewAnimatedData::SharedStep() { return frame; }
ViewFillerData::ViewFillerData(FileStream& stream) {}
std::unique_ptr<View> ViewFillerData::CreateView() { return std::make_unique<ViewFiller>(this); }
ViewItemData::ViewItemData(FileStream& stream) {}
std::unique_ptr<ViewData> ViewItemData::ReadView(FileStream&) { return nullptr; }
std::unique_ptr<View> ViewItemData::CreateFirstView() { return nullptr; }
std::unique_ptr<View> ViewItemData::SwitchView(const char*, std::unique_ptr<View> current) { return current; }
bool View::HasName(const char* wanted) const { return false; }
void ViewStatic::DrawScaled(float, float, float, float) {}
void ViewStatic::Draw(float, float) {}
ViewAnimated::ViewAnimated(ViewAnimatedData* viewRecord) : record(viewRecord) {}
void ViewAnimated::Update() {}
void ViewAnimated::DrawScaled(float, float, float, float) {}
void ViewAnimated::Draw(float, float) {}
bool ViewAnimated::IsFinished() { return false; }
ViewFiller::ViewFiller(ViewFillerData* viewRecord) : record(viewRecord) {}
void ViewFiller::DrawScaled(float, float, float, float) {}
