# In a cross build the target's own root holds no GoogleTest and no packages
# for the header-only CLI11 and nlohmann-json. GoogleTest is built from its
# sources; the two header-only libraries take the build machine's headers,
# copied into the build folder on their own so that the rest of the build
# machine's /usr/include (its C library) never reaches the target's compiler.
set(TRIVANE_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")

set(_trivane_host_packages ${CMAKE_BINARY_DIR}/host-packages)
function(trivane_host_header_package package target header_dir)
  set(include_dir ${_trivane_host_packages}/include)
  file(COPY ${header_dir} DESTINATION ${include_dir})
  file(WRITE ${_trivane_host_packages}/${package}/${package}Config.cmake
"if(NOT TARGET ${target})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${include_dir}\")
endif()
")
  set(${package}_DIR ${_trivane_host_packages}/${package} CACHE PATH "" FORCE)
endfunction()

trivane_host_header_package(CLI11 CLI11::CLI11 /usr/include/CLI)
trivane_host_header_package(nlohmann_json nlohmann_json::nlohmann_json /usr/include/nlohmann)
