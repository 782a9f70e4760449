#pragma once

#include "tools/rc/compiled_resource.h"

#include <string>
#include <vector>

// The C++ source that puts compiled resources into a program: one array of bytes a resource
// and a static registrar that hands the records to the resource table of platform/base
// before main runs.
std::string EmitResourceSource(const std::vector<CompiledResource>& resources,
                               const std::string& scriptName);
