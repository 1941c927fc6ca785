/*
 * Turns the bearing between two world objects into an arrow's angle and place on the screen. Each
 * update first checks that both objects still exist, then either turns a fixed arrow gradually or
 * places a marker at the target or on the border of the view. Both modes leave their result in
 * angle and arrowOffset, which Draw turns into a transform; the edge mode also moves x and y and
 * raises events when the objects' distance crosses the threshold.
 */
#include "gui/GuiDirection.h"

#include <cmath>

#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Window.h"
#include "platform/backend/GraphicsDevice.h"
#include "script/Game.h"
#include "world/Camera.h"
#include "world/Level.h"
#include "world/Object.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// A null script fails the cast too, so passing null clears the end.
Handle<Script> objectHandle(Script* script) {
    return dynamic_cast<Object*>(script) ? script->GetHandle() : Handle<Script>();
}

}  // namespace

GuiDirection::GuiDirection(FileStream& stream, Gui* screen) : GuiImage(kGuiDirection, screen) {
    GuiImage::Load(stream);
    mode = stream.ReadInt();
    time = MillisecondsToSeconds(stream.ReadInt());
    stream.ReadInt();  // the turning speed is fixed
    size = static_cast<float>(stream.ReadInt());
    threshold = static_cast<float>(stream.ReadInt());
    stream.Require(true);
    closer = 0;
    Bind();
    rotation = 0.0f;
    angle = 0.0f;
    turnSpeed = 180;
    const float windowWidth = g_window ? g_window->width : 0.0f;
    const float windowHeight = g_window ? g_window->height : 0.0f;
    // x and y count from the window's centre. With a window 800 wide, x 0 and w 600, the left
    // margin is 400 + 0 - 300 = 100 and the right one 800 - 600 - 100 = 100.
    leftMargin = windowWidth * 0.5f + x - w * 0.5f;
    rightMargin = windowWidth - w - leftMargin;
    topMargin = windowHeight * 0.5f + y - h * 0.5f;
    bottomMargin = windowHeight - h - topMargin;
    // A second time, now bound to its screen.
    RaiseEvent("onInit");
    StartEvent("onCreate");
}

void GuiDirection::SetFrom(Script* object) { from_ = objectHandle(object); }
void GuiDirection::SetTo(Script* object) { to_ = objectHandle(object); }
Object* GuiDirection::From() const { return dynamic_cast<Object*>(from_.get()); }
Object* GuiDirection::To() const { return dynamic_cast<Object*>(to_.get()); }

float GuiDirection::AngleOf(float dx, float dy) {
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    if (dx == 0.0f) return dy > 0.0f ? 180.0f : 0.0f;
    if (dy == 0.0f) return dx > 0.0f ? 90.0f : 270.0f;
    // The quotient alone cannot tell opposite directions apart, so the signs pick the half turn.
    // Up-right (1, -1) gives t = -45 and 45 degrees; down-left (-1, 1) also gives t = -45, but 225
    // degrees.
    const float t = std::atan(dx / dy) * kDegreesPerRadian;
    if (dy > 0.0f) return 180.0f - t;
    return dx > 0.0f ? -t : 360.0f - t;
}

float GuiDirection::AngleBetweenObjects() const {
    const Object* b = From();
    const Object* d = To();
    return b && d ? AngleOf(d->x - b->x, d->y - b->y) : 0.0f;
}

float GuiDirection::AngleFromCamera() const {
    const Object* d = To();
    if (!d || !g_camera) return 0.0f;
    return AngleOf(d->x - g_camera->x, d->y - g_camera->y);
}

bool GuiDirection::IsTargetInView() const {
    const Object* d = To();
    const Camera* camera = g_camera;
    if (!d || !camera) return false;
    // The target counts as a square of side size around its centre; touching the inset view is
    // enough.
    const float s = size * 0.5f;
    return camera->left + leftMargin <= d->x + s && camera->right - rightMargin >= d->x - s &&
           camera->top + topMargin <= d->y + s && camera->bottom - bottomMargin >= d->y - s;
}

bool GuiDirection::Update() {
    if (!visible || !enabled) return false;
    GuiItem::Update();
    // Points only into a running level, between two live objects.
    if (!g_level || !g_camera || !From() || !To()) return false;
    switch (mode) {
        case kGuiDirectionPoint: UpdatePointAt(); break;
        case kGuiDirectionEdge: UpdateEdgeArrow(); break;
        default: break;
    }
    return true;
}

void GuiDirection::UpdatePointAt() {
    float target = AngleBetweenObjects();
    rotation = target;
    const float apart = std::fabs(target - angle);
    // Shifts the target by a full turn when the way across 0 is shorter. From 350 to 10 the gap is
    // 340 against 20, so the target becomes 370 and the arrow turns clockwise; angle is then left
    // at 370, not wrapped.
    if (360.0f - apart < apart) target += target > angle ? -360.0f : 360.0f;
    if (target != angle) {
        const float step = static_cast<float>(turnSpeed) * (g_game ? g_game->deltaTime : 0.0f);
        if (target > angle) angle = angle + step >= target ? target : angle + step;
        else angle = angle - step <= target ? target : angle - step;
    }
    GuiImageView* view = View(currentView);
    if (view) view->Update();
    // Draw shifts the sprite by the negated offset, here half its height outward, so it turns
    // about its base and not its centre.
    arrowOffset = view ? -view->h * 0.5f : 0.0f;
}

void GuiDirection::UpdateEdgeArrow() {
    const Object* b = From();
    const Object* d = To();
    const Camera& camera = *g_camera;
    if (IsTargetInView()) {
        angle = AngleBetweenObjects();
        x = d->x - camera.x;
        y = d->y - camera.y;
        // Puts the arrow this far behind the target along the bearing, so that it points at it.
        arrowOffset = size;
    } else {
        angle = AngleFromCamera();
        const float cx = camera.x;
        const float cy = camera.y;
        const float dx = d->x - cx;
        const float dy = d->y - cy;
        const GuiImageView* view = View(currentView);
        const float hw = view ? view->w * 0.5f : 0.0f;
        const float hh = view ? view->h * 0.5f : 0.0f;
        // These four are world coordinates, while topY and bottomY count from the view's centre,
        // as x and y do. Half the sprite is taken off so that it stays whole inside the margins.
        const float right = camera.right - hw - rightMargin;
        const float left = camera.left + hw + leftMargin;
        const float top = camera.top + hh + topMargin;
        const float bottom = camera.bottom - hh - bottomMargin;
        const float topY = -(camera.halfViewHeight - hh - topMargin);
        const float bottomY = camera.halfViewHeight - hh - bottomMargin;
        // Straight up or down (and d on the centre itself) has no slope: the
        // line leaves through the horizontal edge above or below the centre.
        // Straight sideways leaves through the side edge at the centre's
        // height.
        const bool toRight = angle < 180.0f;
        const bool onTop = toRight ? angle < 90.0f : angle > 270.0f;
        const float edge = onTop ? top : bottom;
        const bool sideways = dy == 0.0f && dx != 0.0f;
        const float slope = dx != 0.0f ? dy / dx : 0.0f;
        // Where the line from the centre to the target crosses the top or bottom edge. For a
        // target at (200, -100) the slope is -0.5, so a top edge at -80 is crossed at 160. If the
        // right edge lies at 150, the arrow goes there instead, at y = 150 * -0.5 = -75. The
        // sideways test keeps a zero slope out of the division.
        const float xAt = dx == 0.0f ? cx : (sideways ? 0.0f : (edge - cy) / slope + cx);
        if (toRight && (sideways || xAt >= right)) {
            x = camera.halfViewWidth - hw - rightMargin;
            y = (right - cx) * slope;
        } else if (!toRight && (sideways || xAt <= left)) {
            x = -(camera.halfViewWidth - hw - leftMargin);
            y = (left - cx) * slope;
        } else {
            x = xAt - cx;
            y = onTop ? topY : bottomY;
        }
        arrowOffset = 0.0f;
    }
    if (threshold > 0.0f) {
        const float ex = d->x - b->x;
        const float ey = d->y - b->y;
        const float dist = std::sqrt(ex * ex + ey * ey);
        // The flag makes each crossing raise one event, not one per frame. It starts at 0, so
        // objects that begin within the threshold raise onMoveCloser on the first update.
        if (closer && dist > threshold) {
            closer = 0;
            RaiseEvent("onMoveAway");
        } else if (!closer && dist <= threshold) {
            closer = 1;
            RaiseEvent("onMoveCloser");
        }
    }
    if (GuiImageView* view = View(currentView)) view->Update();
}

void GuiDirection::Draw() {
    GraphicsDevice* device = g_window ? g_window->device.get() : nullptr;
    GuiImageView* view = View(currentView);
    if (!device || !view) return;
    const Matrix saved = device->GetTransform(TransformKind::World);
    Matrix local = MatrixMultiply(MatrixTranslation(0.0f, -arrowOffset, 0.0f),
                                  MatrixRotationZ(-angle * 0.017453292f));
    local = MatrixMultiply(local, MatrixTranslation(x, -y, 0.0f));
    device->SetTransform(TransformKind::World, MatrixMultiply(local, saved));
    view->DrawTinted(colour);
    device->SetTransform(TransformKind::World, saved);
}
