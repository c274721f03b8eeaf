set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Same floating-point results on every machine: no fused multiply-add.
add_compile_options(-Wall -Wextra -ffp-contract=off)
add_compile_definitions($<$<CONFIG:Debug>:KELMORA_DEBUG>)
# Line tables (-g1) are enough for sanitizer reports and cost a third less to compile.
set(KELMORA_DEBUG_INFO "-g" CACHE STRING "Debug information of Debug builds: -g or -g1")
set(CMAKE_CXX_FLAGS_DEBUG "-O1 ${KELMORA_DEBUG_INFO}")
set(CMAKE_C_FLAGS_DEBUG "-O1 ${KELMORA_DEBUG_INFO}")

# The sources of each library and test program compile in batches of one translation unit,
# so the shared headers are parsed once a batch: file-local names must differ within a target.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()

# The test trees link some seventy sanitized programs of a hundred megabytes each: gold
# (part of binutils) links them in half the time of the default linker.
if(KELMORA_SANITIZE)
  add_link_options(-fuse-ld=gold)
endif()
if(KELMORA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(KELMORA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(KELMORA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()

find_package(PkgConfig REQUIRED)

# kelmora_library(name sources... [LIBS libs...]): one static library for one folder.
# The folder's parent of src/ and platform/ are include roots, so includes read
# "core/data_files.h" or "os/os.h".
function(kelmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  kelmora_register_library(${name})
endfunction()

# kelmora_module(name FILE file SOURCES... LIBS...): a module the game loads with dlopen from
# its own folder, "<file>.so" beside the program, exporting only what it marks visible; the
# static libraries it carries keep their symbols to themselves.
function(kelmora_module name)
  cmake_parse_arguments(ARG "" "FILE" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  set_target_properties(${name} PROPERTIES
    PREFIX "" OUTPUT_NAME ${ARG_FILE}
    CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/game)
endfunction()

# kelmora_headers(name [LIBS libs...]): a library of headers only (a vocabulary or an
# interface that lower floors share with higher ones).
function(kelmora_headers name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  kelmora_register_library(${name})
endfunction()

# Remembers the library and its folder for the layer check (cmake/Layers.cmake).
function(kelmora_register_library name)
  set_property(GLOBAL APPEND PROPERTY KELMORA_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY KELMORA_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
