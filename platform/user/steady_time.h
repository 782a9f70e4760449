#pragma once

// The clock of the layer's deadlines (timers, hover, waits): steady, so a change of the wall
// clock neither fires nor holds back a timer.

#include <chrono>

using SteadyTime = std::chrono::steady_clock::time_point;
