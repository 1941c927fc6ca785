#include "world/Particle.h"

ParticleCurve::ParticleCurve(FileStream&) {}
float ParticleCurve::Evaluate(float) const { return 0.0f; }
ParticleEmitterData::ParticleEmitterData(FileStream&) {}
ParticleData::~ParticleData() = default;
void ParticleData::Load() { loaded = true; }
