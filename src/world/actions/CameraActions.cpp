/*
 * Carries out one camera sub-command at once and returns Done, so nothing stays behind to run per
 * frame. Too few arguments, an unknown command or an unknown mode letter leave the camera as it
 * was.
 */
#include "world/actions/CameraActions.h"

#include "core/Globals.h"
#include "world/Camera.h"
#include "world/Level.h"

namespace {

// By the first letter, lowercase only; -1 for any other text.
int32_t modeOfLetter(char letter) {
    switch (letter) {
        case 'a': return kCameraPlatform;
        case 'c': return kCameraFollow;
        case 'h': return kCameraSnap;
        case 'p': return kCameraPoint;
        default: return -1;
    }
}

}  // namespace

std::unique_ptr<Action> ActionDataSetCamera::CreateAction(Script* owner) const {
    // Hands over the record itself, whose arguments are read in Execute, so the record must
    // outlive the action.
    return std::make_unique<ActionSetCamera>(this);
}

ActionResult ActionSetCamera::Execute(Script* script) {
    if (!g_level || !g_camera) return ActionResult::Done;
    const size_t given = data->arguments.size();
    switch (data->command) {
        case kCameraCommandTarget:
            if (given >= 1) g_camera->SetTarget(g_level->FindObject(data->Argument(0), script, script));
            break;
        case kCameraCommandSnap: g_camera->Snap(); break;
        // The setter takes both columns before both rows: the texts 2, 3, 10, 8 are passed as 2,
        // 10, 3, 8.
        case kCameraCommandCellBounds:
            // Written as first column, first row, last column, last row.
            if (given >= 4)
                g_camera->SetBoundsFromCells(data->LiteralInt(0), data->LiteralInt(2), data->LiteralInt(1),
                                             data->LiteralInt(3));
            break;
        case kCameraCommandMode:
            if (given >= 1) {
                // Only the first letter counts; an empty text or a capital gives -1 and keeps the
                // mode.
                const int32_t newMode = modeOfLetter(data->Argument(0)[0]);
                if (newMode >= 0) g_camera->SetMode(newMode);
            }
            break;
        default: break;
    }
    return ActionResult::Done;
}

void RegisterCameraActions(ActionRegistry& registry) {
    registry.Add<ActionDataSetCamera>(ActionKind::SetCamera);
}
