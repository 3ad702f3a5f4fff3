# The football pitch played headless to its completion: the script shoots
# the ball at the three goals in turn, so every round is scored within three
# shots whatever the deal.
add_test(NAME Scenario.Football.zendra_maths2_7
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_maths2_7
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/football/zendra_maths2_7.script 1)
set_tests_properties(Scenario.Football.zendra_maths2_7 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
