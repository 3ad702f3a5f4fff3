#!/usr/bin/env python3
"""Writes the particle emitter descriptions under assets/resource/particles/.

Usage: python3 tools/content/make_particles.py [--list]

The files use the common particle-designer key set: emitter type (0 gravity,
1 radial), counts and lifetimes, angle and speed, gravity, radial and
tangential acceleration, sizes, spin, start and finish colours as fractions
from 0 to 1 with their variances, the blend factors as GL enums and the
texture. Angles are degrees; 90 points up. The textures (white, so that the
colours tint them) are drawn by make_images.py.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from artlib import write_text  # noqa: E402

GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 770, 771


def colour(prefix, r, g, b, a):
    return {f"{prefix}Red": r, f"{prefix}Green": g, f"{prefix}Blue": b, f"{prefix}Alpha": a}


def emitter(name, texture, **over):
    base = {
        "configName": name, "emitterType": 0, "maxParticles": 50, "duration": -1,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.2,
        "angle": 90, "angleVariance": 20, "speed": 100, "speedVariance": 20,
        "sourcePositionx": 0, "sourcePositiony": 0,
        "sourcePositionVariancex": 0, "sourcePositionVariancey": 0,
        "gravityx": 0, "gravityy": 0,
        "radialAcceleration": 0, "radialAccelVariance": 0,
        "tangentialAcceleration": 0, "tangentialAccelVariance": 0,
        "maxRadius": 0, "maxRadiusVariance": 0, "minRadius": 0, "minRadiusVariance": 0,
        "rotatePerSecond": 0, "rotatePerSecondVariance": 0,
        "startParticleSize": 32, "startParticleSizeVariance": 8,
        "finishParticleSize": 8, "finishParticleSizeVariance": 4,
        "rotationStart": 0, "rotationStartVariance": 0, "rotationEnd": 0, "rotationEndVariance": 0,
        **colour("startColor", 1, 1, 1, 1), **colour("startColorVariance", 0, 0, 0, 0),
        **colour("finishColor", 1, 1, 1, 0), **colour("finishColorVariance", 0, 0, 0, 0),
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
        "textureFileName": texture,
    }
    base.update(over)
    return base


EMITTERS = {
    # A short golden burst of stars around a right answer.
    "resource/particles/stars.json": emitter(
        "stars", "resource/particles/star.png", maxParticles=40, duration=0.3,
        particleLifespan=0.9, particleLifespanVariance=0.3, angleVariance=180, speed=320, speedVariance=120,
        gravityy=-500, startParticleSize=44, startParticleSizeVariance=16, finishParticleSize=12,
        rotationEnd=360, rotationEndVariance=180,
        **colour("startColor", 1, 0.87, 0.1, 1), **colour("startColorVariance", 0, 0.1, 0.1, 0),
        **colour("finishColor", 1, 0.55, 0.1, 0)),
    # A soft trail behind a dragged piece: a steady, gentle stream.
    "resource/particles/drag.json": emitter(
        "drag", "resource/particles/particle.png", maxParticles=60, duration=-1,
        particleLifespan=0.6, particleLifespanVariance=0.2, angleVariance=180, speed=40, speedVariance=20,
        sourcePositionVariancex=10, sourcePositionVariancey=10,
        startParticleSize=30, startParticleSizeVariance=10, finishParticleSize=4,
        **colour("startColor", 1, 1, 0.8, 0.9), **colour("finishColor", 0.6, 0.85, 1, 0)),
    # A ring of sparkles that opens when a new theme unlocks.
    "resource/particles/unlock.json": emitter(
        "unlock", "resource/particles/star.png", emitterType=1, maxParticles=60, duration=0.6,
        particleLifespan=1.2, particleLifespanVariance=0.2, angleVariance=180,
        maxRadius=220, maxRadiusVariance=30, minRadius=0, rotatePerSecond=120, rotatePerSecondVariance=30,
        startParticleSize=36, startParticleSizeVariance=10, finishParticleSize=6,
        **colour("startColor", 0.55, 0.85, 1, 1), **colour("startColorVariance", 0.2, 0.1, 0, 0),
        **colour("finishColor", 1, 1, 1, 0)),
}


def main(argv):
    if "--list" in argv:
        print("\n".join(EMITTERS))
        return 0
    for asset, desc in EMITTERS.items():
        write_text(os.path.join(ROOT, "assets", asset), json.dumps(desc, indent=1) + "\n")
    print(f"make_particles: {len(EMITTERS)} emitters")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
