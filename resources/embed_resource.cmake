# Turns one resource file into a C++ source that registers its bytes with the program's
# resource table. Run as a script:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DTYPE=10 -DNAME=139 -P embed_resource.cmake
# TYPE and NAME are integer ids or text names (text is quoted in the generated source).
foreach(var INPUT OUTPUT TYPE NAME)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "embed_resource: ${var} is not set")
    endif()
endforeach()

function(resource_key value out)
    if(value MATCHES "^[0-9]+$")
        set(${out} "MAKEINTRESOURCEA(${value})" PARENT_SCOPE)
    else()
        set(${out} "\"${value}\"" PARENT_SCOPE)
    endif()
endfunction()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
# Sixteen bytes a line keeps the generated file readable in a diff.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
if(size EQUAL 0)
    set(bytes "0")
endif()
resource_key("${TYPE}" typeKey)
resource_key("${NAME}" nameKey)
get_filename_component(source "${INPUT}" NAME)

file(WRITE "${OUTPUT}.tmp" "// Generated from ${source} by embed_resource.cmake; do not edit.
#include \"platform/base/resource_table.h\"

namespace {
alignas(4) const BYTE kData[] = {
    ${bytes}
};
const ResourceRecord kRecords[] = {{${typeKey}, ${nameKey}, kData, ${size}}};
const ResourceRegistrar kRegistrar(kRecords, 1);
} // namespace
")
# Only a changed source touches the output, so an unchanged resource rebuilds nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
