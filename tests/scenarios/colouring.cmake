# The colouring and tracing scenes of the bundled book played to completion
# headless.
#
# The scripts are written by tools/content/make_colouring.py --scripts from
# the drawings' own geometry, so they follow the content when it changes.
set(colouring_runs paintarea1_1 paintarea2_1 paintfree1_1 paintarea4_1 trace1_1 trace1_2 trace1_3 trace1_4)
foreach(run ${colouring_runs})
  add_test(NAME Scenario.Colouring.${run}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_${run}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/colouring/${run}.script)
  set_tests_properties(Scenario.Colouring.${run} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endforeach()
# Listen and colour draws its colours at random: the runner probes each
# drawing of the seeded run first, then plays it right.
add_test(NAME Scenario.Colouring.paintarea3_1
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/scenarios/colouring/listen_and_colour.py $<TARGET_FILE:zendra>
                 zendra_paintarea3_1 ${CMAKE_SOURCE_DIR}/tests/scenarios/colouring/paintarea3_1.plan.json)
set_tests_properties(Scenario.Colouring.paintarea3_1 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
