# The player screens headless from start-up: the new-player overlay, the
# avatar photo with the camera stand-in and a two-finger pinch, the player
# chosen and deleted with its photo. The screenshots of each screen stay in
# the build folder (players-out/).
add_test(NAME Scenario.PlayersMadeChosenAndDeleted
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/players/players.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/players/players.script
                 ${CMAKE_SOURCE_DIR}/assets/resource/splash/vardenna.jpg ${CMAKE_BINARY_DIR}/players-out)
set_tests_properties(Scenario.PlayersMadeChosenAndDeleted PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
