#pragma once
#include "engine/random/random_source.h"

namespace rules {

inline constexpr int kWaveStyles = 8;
inline constexpr double kWaveAcceleration = 0.04;
inline constexpr double kInitialWaveSpeed = 5.0;

// A marked cell's distance from a start cell (dx, dy pixels between top-left corners) under a wave style.
// Style 7 draws one random number.
double WaveDistance(int style, double dx, double dy, RandomSource& random);

// The expanding wave of a move: radius after each step, speed growing by the acceleration.
struct Wave {
    double radius = 0;
    double speed = 0;
    double acceleration = kWaveAcceleration;
    int style = 0;
    void Start(double initialSpeed, int waveStyle) {
        radius = 0;
        acceleration = kWaveAcceleration;
        speed = initialSpeed;
        style = waveStyle;
    }
    void Step() {
        radius += speed;
        speed += acceleration;
    }
};

}  // namespace rules
