# Each folder of engine/ is a static library of its own, so that a module
# builds and tests without the ones above it. engine_module(name deps...)
# picks up every .cpp of the folder; a folder without sources is an
# interface library.
function(engine_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/engine/${name}/*.cpp")
  set(target engine_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# tests/<area>/<module>/*.cpp become one test program per folder.
function(test_module area name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/tests/${area}/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${area}_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    ZENDRA_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    ZENDRA_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
  gtest_discover_tests(${target}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;ZENDRA_TEST=1"
    DISCOVERY_TIMEOUT 60)
endfunction()
