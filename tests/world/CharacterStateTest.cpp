// The character machine: one row per state, the first test that holds
// picks the next state.
#include <gtest/gtest.h>

#include <memory>

#include "world/Object.h"
#include "world/View.h"
#include "world/actions/MoveActions.h"

namespace {

// The inputs a case gives the object. The defaults face left with the direction also left, so
// cases where facing does not matter can omit the last two.
struct Flags {
    int32_t mode = kModeNormal;
    // Copied to contactD, movedX and movedY: ground contact, then movement across and movement up
    // or down.
    bool d = false, mx = false, my = false;
    // Positive means falling. In the ladder stand row 0 counts as upwards.
    float dy = 0.0f;
    int32_t dir = -1;
    bool facesRight = false;
};

// The braces fill the members in sequence, so the parameter order has to follow the order in
// Flags.
Flags F(int32_t mode, bool d, bool mx, bool my, float dy, int32_t dir = -1, bool facesRight = false) {
    return Flags{mode, d, mx, my, dy, dir, facesRight};
}

// A view that says whether it has played to its end.
class FinishingView : public View {
public:
    // Reports a fixed answer, so the play-once row can be tested without running an animation.
    explicit FinishingView(bool done) : done_(done) {}
    bool IsFinished() override { return done_; }

private:
    bool done_;
};

// A case asks for one transition, so a change that takes two steps appears as two cases: losing
// push mode leads from push to push stand, and from there to stand. Pull goes through pull stand
// in the same way.
TEST(CharacterStates, EachRowPicksTheFirstTestThatHolds) {
    struct Case {
        const char* name;
        int32_t state;
        Flags flags;
        int32_t expected;
    };
    const int32_t N = kModeNormal, L = kModeLadder, C = kModeCreeper, P = kModePush;
    // Where several tests hold, their order decides. Standing in creeper mode on the ground stays
    // put although movedX is set, and ground contact beats a vertical move. Ladder up looks at the
    // mode before the movement, so normal mode gives stand even while rising; ladder stand looks
    // at movement first and starts climbing even in normal mode. In push mode a direction that
    // agrees with the facing pushes and the opposite one pulls, while 0 leaves push stand
    // unchanged.
    const Case cases[] = {
        {"stand, ladder mode", kStateStand, F(L, true, false, false, 0), kStateLadderStand},
        {"stand, push mode", kStateStand, F(P, true, true, false, 0), kStatePush},
        {"stand on the ground with creeper mode stays", kStateStand, F(C, true, true, true, -2), kStateStand},
        {"stand, walking on the ground", kStateStand, F(N, true, true, false, 0), kStateMove},
        {"stand, still on the ground", kStateStand, F(N, true, false, true, -2), kStateStand},
        {"stand, rising in the air", kStateStand, F(N, false, false, true, -2), kStateJumpUp},
        {"stand, falling in the air", kStateStand, F(N, false, false, true, 2), kStateJumpDown},
        {"stand, in the air without moving up or down", kStateStand, F(N, false, false, false, 2), kStateStand},
        {"move, stops on the ground", kStateMove, F(N, true, false, false, 0), kStateStand},
        {"move, walking on", kStateMove, F(N, true, true, false, 0), kStateMove},
        {"move, off a ledge", kStateMove, F(N, false, true, false, 1), kStateJumpDown},
        {"move, ladder mode", kStateMove, F(L, true, true, false, 0), kStateLadderStand},
        {"jump up, starts to fall", kStateJumpUp, F(N, false, false, true, 1), kStateJumpDown},
        {"jump up, creeper mode", kStateJumpUp, F(C, false, false, true, -1), kStateCreeper},
        {"jump up, push mode stays", kStateJumpUp, F(P, false, false, true, 1), kStateJumpUp},
        {"jump down, lands walking", kStateJumpDown, F(N, true, true, false, 0), kStateMove},
        {"jump down, lands still", kStateJumpDown, F(N, true, false, false, 0), kStateStand},
        {"jump down, thrown up again", kStateJumpDown, F(N, false, false, true, -1), kStateJumpUp},
        {"jump down, ladder mode", kStateJumpDown, F(L, false, false, true, 1), kStateLadderStand},
        {"ladder up, stops", kStateLadderUp, F(L, false, false, false, 0), kStateLadderStand},
        {"ladder up, off the ladder", kStateLadderUp, F(N, false, false, true, -1), kStateStand},
        {"ladder up, turns down", kStateLadderUp, F(L, false, false, true, 1), kStateLadderDown},
        {"ladder down, turns up", kStateLadderDown, F(L, false, false, true, -1), kStateLadderUp},
        {"ladder down, stops", kStateLadderDown, F(L, false, false, false, 0), kStateLadderStand},
        {"ladder stand, no vertical move counts as up", kStateLadderStand, F(N, false, false, true, 0), kStateLadderUp},
        {"ladder stand, down whatever the mode", kStateLadderStand, F(N, false, false, true, 1), kStateLadderDown},
        {"ladder stand, off the ladder", kStateLadderStand, F(N, false, false, false, 0), kStateStand},
        {"ladder stand, still on it", kStateLadderStand, F(L, false, false, false, 0), kStateLadderStand},
        {"creeper, stops", kStateCreeper, F(C, false, false, false, 0), kStateCreeperStand},
        {"creeper, leaves", kStateCreeper, F(N, false, true, false, 0), kStateJumpDown},
        {"creeper stand, moves whatever the mode", kStateCreeperStand, F(N, false, true, false, 0), kStateCreeper},
        {"creeper stand, leaves", kStateCreeperStand, F(N, false, false, false, 0), kStateJumpDown},
        {"push, stops", kStatePush, F(P, true, false, false, 0), kStatePushStand},
        {"push, moves away from its facing", kStatePush, F(P, true, true, false, 0, 1, false), kStatePull},
        {"push, leaves the mode", kStatePush, F(N, true, true, false, 0, -1, false), kStatePushStand},
        {"push, pushes on", kStatePush, F(P, true, true, false, 0, -1, false), kStatePush},
        {"push stand, leaves the mode", kStatePushStand, F(N, true, true, false, 0, -1, false), kStateStand},
        {"push stand, toward facing right", kStatePushStand, F(P, true, true, false, 0, 1, true), kStatePush},
        {"push stand, away facing right", kStatePushStand, F(P, true, true, false, 0, -1, true), kStatePull},
        {"push stand, direction 0 is neither", kStatePushStand, F(P, true, true, false, 0, 0, true), kStatePushStand},
        {"pull, stops", kStatePull, F(P, true, false, false, 0), kStatePullStand},
        {"pull, turns toward", kStatePull, F(P, true, true, false, 0, -1, false), kStatePush},
        {"pull, leaves the mode", kStatePull, F(N, true, true, false, 0, 1, false), kStatePullStand},
        {"pull stand is push stand's row", kStatePullStand, F(P, true, true, false, 0, 1, false), kStatePull},
        {"pull stand, leaves the mode", kStatePullStand, F(N, true, false, false, 0), kStateStand},
        {"13 does nothing", 13, F(N, true, true, true, 1), 13},
        {"15 keeps its view", kStateKeepView, F(N, true, true, true, 1), kStateKeepView},
        {"an unknown state stays", 99, F(L, true, true, true, 1), 99},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no flag survives from the one before.
        Object o;
        o.view = std::make_unique<View>();
        // flipX holds the facing that the push and pull rows compare with dirX: 1 is right, 0 is
        // left. It belongs to the view, so the object needs one even for rows that ignore facing.
        o.view->flipX = c.flags.facesRight ? 1 : 0;
        o.state = c.state;
        o.actionMode = c.flags.mode;
        o.contactD = c.flags.d;
        o.movedX = c.flags.mx;
        o.movedY = c.flags.my;
        o.frameDY = c.flags.dy;
        o.dirX = c.flags.dir;
        // Asks for the next state directly instead of running the action, so the flags set above
        // are exactly what the row sees.
        EXPECT_EQ(ActionUpdateCharacter::NextState(o), c.expected) << c.name;
    }
}

// Leaving play once takes a view that reports its end. Without a view there is nothing to ask, so
// the state has to hold without following the null pointer.
TEST(CharacterStates, PlayOnceReturnsToStandOnlyWhenItsViewHasFinished) {
    struct Case {
        const char* name;
        // The owning pointer makes Case movable but not copyable, and moving from it is why the
        // array and the loop variable are not const.
        std::unique_ptr<View> view;
        int32_t expected;
    };
    Case cases[] = {
        {"finished", std::make_unique<FinishingView>(true), kStateStand},
        {"still playing", std::make_unique<FinishingView>(false), kStatePlayOnce},
        {"a static view never finishes", std::make_unique<View>(), kStatePlayOnce},
        {"no view", nullptr, kStatePlayOnce},
    };
    for (Case& c : cases) {
        Object o;
        // Hands the view to the object, which frees it at the end of the iteration. The case is
        // left empty and can run just once.
        o.view = std::move(c.view);
        o.state = kStatePlayOnce;
        EXPECT_EQ(ActionUpdateCharacter::NextState(o), c.expected) << c.name;
    }
}

}  // namespace
