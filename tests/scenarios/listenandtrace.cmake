# The tracing and listen-and-colour scenes of the bundled book played to
# completion headless. The layer of these scenes stands 26 units left of
# and 18.5 above the design space, so the scripts touch there; in colour
# mode they choose each stroke's colour first. The colours of the
# listen-and-colour scenes are drawn from the run's seed (1): the script of
# zendra_paintarea3_1 paints the colours that seed gives, the one of
# zendra_paintarea4_1 tries every colour on every item.
foreach(case trace1_1 trace1_2 trace1_3 trace1_4 paintarea3_1 paintarea4_1)
  add_test(NAME Scenario.ListenAndTrace.${case}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_${case}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/listenandtrace/${case}.script)
  set_tests_properties(Scenario.ListenAndTrace.${case} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endforeach()
