# One static library per source folder, so that a module builds and tests on its own;
# the layer libraries (tarvano_platform, tarvano_game) gather them.
set_property(GLOBAL PROPERTY TV_MODULES "")

# Precompiled headers: every module reuses one built from cmake/pch/Common.h, every test program one
# from cmake/pch/Tests.h. Parsing the standard library, glm and spdlog once instead of in every file is
# most of what makes a clean build fit on a two-core machine. Off, each file stands on its own includes.
option(TARVANO_PCH "Build with precompiled headers" ON)

# Made with the first module, so that it has the compile options the top level sets after including this.
function(tv_module_pch name)
  if(NOT TARGET tv_pch)
    add_library(tv_pch STATIC "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
    target_link_libraries(tv_pch PUBLIC spdlog::spdlog glm::glm Threads::Threads)
    target_compile_definitions(tv_pch PUBLIC TARVANO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_precompile_headers(tv_pch PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Common.h")
  endif()
  target_precompile_headers(${name} REUSE_FROM tv_pch)
endfunction()

# Test programs' own code: under the sanitizers it is built without optimisation, which halves its
# compile time; the game code it drives keeps the preset's level, so the tests run about as fast.
function(tv_test_target target)
  if(TARVANO_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(TARVANO_PCH)
    if(target STREQUAL "test_support")
      target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Tests.h")
    else()
      target_precompile_headers(${target} REUSE_FROM test_support)
    endif()
  endif()
endfunction()

function(tv_module name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${ARG_DIR}/*.cpp")
  if(NOT sources)
    # An empty folder still gives a target, so that dependents link.
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  target_compile_definitions(${name} PUBLIC TARVANO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(TARVANO_PCH)
    tv_module_pch(${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY TV_MODULES ${name})
  set_property(TARGET ${name} PROPERTY TV_DIR ${ARG_DIR})
endfunction()

function(tv_layer_library name)
  cmake_parse_arguments(ARG "" "PREFIX" "MODULES" ${ARGN})
  get_property(all GLOBAL PROPERTY TV_MODULES)
  set(members ${ARG_MODULES})
  if(ARG_PREFIX)
    foreach(m ${all})
      if(m MATCHES "^${ARG_PREFIX}")
        list(APPEND members ${m})
      endif()
    endforeach()
  endif()
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${members})
endfunction()

# tests/DIR/*.cpp becomes one test executable linked with the module of src/DIR.
function(tv_module_tests module)
  get_property(dir TARGET ${module} PROPERTY TV_DIR)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" exe "test_${dir}")
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${module} test_support GTest::gtest GTest::gmock)
  tv_test_target(${exe})
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endfunction()
