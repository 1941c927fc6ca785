#pragma once
#include <cstdint>

#include "core/DataBase.h"

// A particle effect type.
class ParticleData : public DataBase {
public:
    explicit ParticleData(uint32_t offset) : DataBase(offset) {}
    ~ParticleData() override = default;

    // Reads the record's block on first call.
    void Load();
};

// A running particle effect. Its world part (the shared object base, the
// emitters) comes with the world; GUI panels already hold and draw these.
class Particle {
public:
    Particle() = default;
    virtual ~Particle() = default;
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    // One frame; the result is the caller's to ignore.
    virtual bool Update() { return false; }
    virtual void Draw() {}

    int32_t id = 0;    // found by it in a screen's particle index
    uint8_t dead = 0;  // set when the effect has ended; its holder deletes it
};
