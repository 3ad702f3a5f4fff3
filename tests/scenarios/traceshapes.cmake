# The shape-tracing games played to the end and stored as completed, each
# from a script that follows the shapes' own paths, written for its seed by
# tests/scenarios/traceshapes/write_scripts.py.
foreach(run zendra_traceshapes1_1 zendra_traceshapes1_3 zendra_traceshapes1_4_ru)
  string(REGEX REPLACE "_ru$" "" scene ${run})
  if(run MATCHES "_ru$")
    set(language ru)
  else()
    set(language en)
  endif()
  add_test(NAME Scenario.TraceShapes.${run}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/traceshapes/${run}.script 1)
  set_tests_properties(Scenario.TraceShapes.${run} PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;ZENDRA_LANGUAGE=${language}" TIMEOUT 180)
endforeach()
