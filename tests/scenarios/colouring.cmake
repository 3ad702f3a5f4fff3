# The colouring and tracing scenes of the bundled book, played to completion
# headless. The scripts are written by tools/content/make_colouring.py
# --scripts from the drawings' own geometry.
set(colouring_scenes paintarea1_1 paintarea2_1 paintfree1_1 trace1_1 trace1_2 trace1_3 trace1_4)
foreach(scene ${colouring_scenes})
  add_test(NAME Scenario.Colouring.${scene}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/colouring/${scene}.script)
  set_tests_properties(Scenario.Colouring.${scene} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endforeach()
