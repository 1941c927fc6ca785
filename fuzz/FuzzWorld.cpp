#include "FuzzWorld.h"

#include "writer/FlowActions.h"
#include "writer/Level.h"
#include "writer/ScriptRecord.h"
#include "writer/VarActions.h"

namespace fuzz::world {

namespace {

using writer::Bytes;
using writer::Group;
using writer::ScriptRecord;

// View records: the kind, then its body.
Bytes staticView(const std::string& name, int32_t image, int32_t frame) {
    return Bytes().i32(0).text(name).i32(image).i32(frame).u8(0).u8(0);
}
Bytes animatedView(const std::string& name, const std::vector<int32_t>& frames, int32_t ms, int32_t timing) {
    Bytes b;
    b.i32(1).text(name).i32(0).i32(static_cast<int32_t>(frames.size()));
    for (int32_t f : frames) b.i32(f);
    return b.i32(ms).u8(1).u8(1).u8(0).u8(1).i32(timing);
}
Bytes fillerView(const std::string& name, int32_t direction, int32_t step, int32_t length) {
    return Bytes().i32(2).text(name).i32(0).i32(1).u8(1).u8(0).i32(direction).i32(step).i32(step).i32(length);
}
Bytes viewList(const std::vector<Bytes>& views) {
    Bytes b;
    b.i32(static_cast<int32_t>(views.size()));
    for (const Bytes& v : views) b.raw(v);
    return b;
}

Bytes collisionType(int32_t image, int32_t frame, int32_t shape, int32_t kind) {
    return Bytes().i32(image).i32(frame).i32(shape).i32(kind);
}

Bytes grid(const std::string& name, int32_t cols, int32_t rows) {
    return Bytes().text(name).i32(32).i32(32).i32(cols).i32(rows);
}

void tileCell(Bytes& b, int32_t type) {
    if (type < 0) b.u8(0);
    else b.u8(1).i32(type);
}

}  // namespace

void AddTypes(writer::DataFile& file) {
    file.AddGroup("Players").AddGroup("Enemies").AddGroup("Items");

    file.AddTile(viewList({staticView("Ground", 0, 0)}));
    file.AddTile(viewList({animatedView("Water", {0, 1, 2}, 100, 2)}));
    file.AddTile(viewList({}));

    writer::ObjectDataRecord hero;
    hero.typeName = "Hero";
    hero.groups = {kPlayers};
    hero.collideGroups = {kEnemies};
    hero.views = viewList({staticView("Stand", 0, 0), animatedView("Move", {0, 1}, 50, 0)});
    hero.script = ScriptRecord{Group("onInit", {writer::var::AddVar("%hp", "3")}),
                               Group("onCreate", {writer::flow::WaitFrame()}),
                               Group("onCollisionBat", {writer::var::SetVar({"%hp"}, 2, "1")})};
    file.AddObject(hero.Build());

    writer::ObjectDataRecord bat;
    bat.w = 24;
    bat.h = 16;
    bat.boxL = 10;
    bat.boxR = 30;
    bat.typeName = "Bat";
    bat.groups = {kEnemies, kEnemies};
    bat.collideGroups = {kPlayers, 9};
    bat.views = viewList({animatedView("Fly", {2, 1, 0}, 30, 1)});
    bat.script = ScriptRecord{Group("onInit", {writer::flow::Run("onFlap")}),
                              Group("onFlap", {writer::flow::Random("%r", "1", "6")})};
    file.AddObject(bat.Build());

    writer::ObjectDataRecord coin;
    coin.w = 8;
    coin.h = 8;
    coin.boxL = coin.boxR = coin.boxU = coin.boxD = 4;
    coin.typeName = "Coin";
    coin.groups = {kItems, -1, 3};
    coin.views = viewList({fillerView("Bar", 1, 4, 16), staticView("Spent", 0, 2)});
    coin.script = ScriptRecord{Group("onCreate", {writer::flow::Schedule(20, "onShine")})};
    file.AddObject(coin.Build());

    file.AddCollision(collisionType(0, 0, 0, 0));
    file.AddCollision(collisionType(0, 1, 1, 2));
    file.AddCollision(collisionType(-1, 0, 6, 1));

    file.AddParticle(writer::ParticleDataRecord{}.Add(writer::ParticleEmitterRecord{}).Build());
    writer::ParticleEmitterRecord puff;
    puff.shape = 3;
    puff.areaWidth = 32;
    puff.areaHeight = 16;
    puff.rotationMode = 1;
    puff.additive = puff.burst = puff.local = 1;
    puff.uniformSize = 1;
    puff.curves[writer::kCurveEmission] = writer::CurveRecord::Constant(5.0f);
    writer::ParticleEmitterRecord fade;
    fade.frame = 2;
    fade.curves[writer::kCurveAlpha] = writer::CurveRecord{{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
    fade.curves[writer::kCurveLife] = writer::CurveRecord{{0.0f, 0.2f}, {2.0f, 1.5f}};
    writer::ParticleDataRecord smoke;
    smoke.loop = 1;
    smoke.duration = 0.5f;
    file.AddParticle(smoke.Add(puff).Add(fade).Build());
    file.AddParticle(writer::ParticleDataRecord{}.Build());
}

Bytes TileLayer(const std::string& name, int32_t cols, int32_t rows, const std::vector<int32_t>& cells) {
    Bytes b = Bytes().i32(1).raw(grid(name, cols, rows));
    for (int32_t c : cells) tileCell(b, c);
    return b;
}

Bytes BackgroundLayer(const std::string& name, int32_t cols, int32_t rows, const std::vector<int32_t>& cells,
                      bool autoScroll, float parallax, float speed) {
    Bytes b = Bytes().i32(0).raw(grid(name, cols, rows));
    for (int32_t c : cells) tileCell(b, c);
    return b.u8(autoScroll ? 1 : 0).u8(autoScroll ? 1 : 0).f32(parallax).f32(parallax).f32(speed).f32(-speed);
}

Bytes CollisionLayer(const std::string& name, int32_t cols, int32_t rows, const std::vector<int32_t>& cells) {
    Bytes b = Bytes().i32(2).raw(grid(name, cols, rows));
    int32_t value = 0;
    for (int32_t c : cells) {
        if (c < 0) b.u8(0);
        else b.u8(1).i32(c).i32(value);
        ++value;
    }
    return b;
}

}  // namespace fuzz::world
