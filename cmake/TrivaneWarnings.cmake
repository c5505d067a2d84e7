# Warnings for our own targets only; third-party headers come in as SYSTEM.
# They are errors only with TRIVANE_WERROR, which CI turns on: a user's or a
# packager's compiler of another version may warn where ours does not, and
# must still build.
option(TRIVANE_WERROR "Treat compiler warnings in Trivane's own code as errors" OFF)

function(trivane_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
    if(TRIVANE_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
      -Wsign-conversion -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
    if(TRIVANE_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
    # GCC 12 at -O3 reports -Wrestrict inside libstdc++'s own string
    # concatenation (a known false positive, GCC bug 105329) and would fail
    # Release builds of correct code; those compilers get it switched off.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
  endif()
endfunction()
