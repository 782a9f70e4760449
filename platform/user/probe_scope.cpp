/*
 * Counts the open scopes per thread, so an inner scope's end leaves the outer one in force.
 */
#include "platform/user/probe_scope.h"

namespace {

thread_local int t_depth = 0;

} // namespace

CProbeScope::CProbeScope() {
    ++t_depth;
}

CProbeScope::~CProbeScope() {
    --t_depth;
}

bool IsProbeRunning() {
    return t_depth > 0;
}
