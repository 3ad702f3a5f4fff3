# The games rooms, headless from start-up: the main menu, a room through
# the game-choice popup, its first game, back to the room with the back
# key, back to the menu (the back key at 4:3, the back button at 16:9), in
# the window's default size and at 16:9. The screenshots of each stop stay
# in the build folder (rooms-43-out/, rooms-169-out/).
add_test(NAME Scenario.RoomsRoadAtTheDefaultSize
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/rooms/rooms.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/rooms/rooms43.script 1332x960 -26,-18.5
                 zendra_room_puzzles zendra_drag1_1 ${CMAKE_BINARY_DIR}/rooms-43-out)
add_test(NAME Scenario.RoomsRoadAtSixteenByNine
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/rooms/rooms.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/rooms/rooms169.script 1334x750 1,-105
                 zendra_room_puzzles zendra_drag1_1 ${CMAKE_BINARY_DIR}/rooms-169-out)
set_tests_properties(Scenario.RoomsRoadAtTheDefaultSize Scenario.RoomsRoadAtSixteenByNine PROPERTIES
                     ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)

# The rooms generator refuses a list it cannot lay out, naming the fault,
# and keeps every grid of up to 24 pictures on a 16:9 screen.
add_test(NAME Content.RoomsGeneratorChecksItsList
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/scenarios/rooms/check_make_rooms.py)
