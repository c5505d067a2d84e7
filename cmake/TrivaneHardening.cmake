# Debian's usual hardening for the optimised builds of the programs: checked
# string and memory functions, stack protectors, a read-only relocation table
# bound at start, position-independent executables. Sanitizer and fuzzing
# builds and Windows builds go without (they are not optimised, or bring
# their own runtime checks).
if(WIN32 OR TRIVANE_SANITIZE OR TRIVANE_FUZZ)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
# _FORTIFY_SOURCE needs optimisation; -U first, so that a compiler or a
# CXXFLAGS that defines it already does not make a redefinition error.
add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>
                    $<${optimised}:-fstack-protector-strong>)
add_link_options($<${optimised}:LINKER:-z,relro,-z,now>)
