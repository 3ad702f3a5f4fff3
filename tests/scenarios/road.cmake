# The road of one activity, headless from start-up to the main menu again:
# a colouring game chosen in the game-choice popup, and a one-game activity
# with the back key along the way. The screenshots of each screen stay in
# the build folder (road-out/, road-onegame-out/).
add_test(NAME Scenario.RoadOfOneActivity
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/road/road.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/road/road.script zendra_paintarea1_1
                 ${CMAKE_BINARY_DIR}/road-out)
add_test(NAME Scenario.RoadOfAOneGameActivity
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/road/road.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/road/onegame.script zendra_tellbasics1_1
                 ${CMAKE_BINARY_DIR}/road-onegame-out)
set_tests_properties(Scenario.RoadOfOneActivity Scenario.RoadOfAOneGameActivity PROPERTIES
                     ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
