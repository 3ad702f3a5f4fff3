# The colouring games played to completion in the bundled book: colouring
# after a reference, its minimum variant and free colouring. The scripts are
# written by tests/scenarios/colouring/write_scripts.py from the drawings.
foreach(scene zendra_paintarea1_1 zendra_paintarea2_1 zendra_paintfree1_1)
  add_test(NAME Scenario.Colouring.${scene}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/colouring/${scene}.script)
  set_tests_properties(Scenario.Colouring.${scene} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endforeach()
# Listen and colour draws its colours at random: the runner probes each
# drawing of the seeded run first, then plays it right.
add_test(NAME Scenario.Colouring.paintarea3_1
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/scenarios/colouring/listen_and_colour.py $<TARGET_FILE:zendra>
                 zendra_paintarea3_1 ${CMAKE_SOURCE_DIR}/tests/scenarios/colouring/paintarea3_1.plan.json)
set_tests_properties(Scenario.Colouring.paintarea3_1 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
