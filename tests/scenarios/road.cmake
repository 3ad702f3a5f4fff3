# The road of one activity, headless from start-up to the main menu again;
# the screenshots of each screen stay in the build folder (road-out/).
add_test(NAME Scenario.RoadOfOneActivity
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/road/road.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/road/road.script zendra_tellbasics1_1
                 ${CMAKE_BINARY_DIR}/road-out)
set_tests_properties(Scenario.RoadOfOneActivity PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
