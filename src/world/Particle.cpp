#include "world/Particle.h"

void ParticleData::Load() {
    if (loaded) return;
    loaded = true;
}
