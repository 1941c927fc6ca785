/*
 * Fills an action registry by passing the same object, by reference, through one registration
 * function after another. The families are tied in by the linker, so their class headers need not
 * be included here. Registration happens when RegisterActionFamilies is called and not during
 * static initialisation, so the caller decides when the kinds become available and must make that
 * call before it looks them up.
 */
#include "script/Action.h"

// Each action family registers its kinds in one function of its own, next to
// its classes. A new family declares its function here and adds one line to
// RegisterActionFamilies; nothing else needs to know its kinds.
void RegisterFlowActions(ActionRegistry& registry);
// The signature must match the definition in the family's own source; a different parameter type
// would declare another overload, and the call below would fail to link.
void RegisterSystemActions(ActionRegistry& registry);
void RegisterVarActions(ActionRegistry& registry);
void RegisterLogActions(ActionRegistry& registry);
void RegisterProcessActions(ActionRegistry& registry);
void RegisterGuiActions(ActionRegistry& registry);
void RegisterGuiTweens(ActionRegistry& registry);
void RegisterGuiLogos(ActionRegistry& registry);
void RegisterSaveActions(ActionRegistry& registry);
void RegisterSoundInputActions(ActionRegistry& registry);
void RegisterCameraActions(ActionRegistry& registry);
void RegisterMoveActions(ActionRegistry& registry);
void RegisterCollisionActions(ActionRegistry& registry);
void RegisterPropertyActions(ActionRegistry& registry);
void RegisterParticleActions(ActionRegistry& registry);
void RegisterGuiParticles(ActionRegistry& registry);
void RegisterPatrolActions(ActionRegistry& registry);
void RegisterAiActions(ActionRegistry& registry);
void RegisterControlActions(ActionRegistry& registry);
void RegisterPushActions(ActionRegistry& registry);
void RegisterUseActions(ActionRegistry& registry);
void RegisterObjectActions(ActionRegistry& registry);
void RegisterSpawnActions(ActionRegistry& registry);
void RegisterPlaceActions(ActionRegistry& registry);
void RegisterEffectActions(ActionRegistry& registry);
void RegisterObjectSoundActions(ActionRegistry& registry);

// A family that is declared above but not called here still compiles, yet its kinds stay out of
// the registry, so check both lists when adding one.
void RegisterActionFamilies(ActionRegistry& registry) {
    RegisterFlowActions(registry);
    RegisterSystemActions(registry);
    RegisterVarActions(registry);
    RegisterLogActions(registry);
    RegisterProcessActions(registry);
    RegisterGuiActions(registry);
    RegisterGuiTweens(registry);
    RegisterGuiLogos(registry);
    RegisterSaveActions(registry);
    RegisterSoundInputActions(registry);
    RegisterCameraActions(registry);
    RegisterMoveActions(registry);
    RegisterCollisionActions(registry);
    RegisterPropertyActions(registry);
    RegisterParticleActions(registry);
    RegisterGuiParticles(registry);
    RegisterPatrolActions(registry);
    RegisterAiActions(registry);
    RegisterControlActions(registry);
    RegisterPushActions(registry);
    RegisterUseActions(registry);
    RegisterObjectActions(registry);
    RegisterSpawnActions(registry);
    RegisterPlaceActions(registry);
    RegisterEffectActions(registry);
    RegisterObjectSoundActions(registry);
}
