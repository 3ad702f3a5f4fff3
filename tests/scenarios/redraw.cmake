# Drawing that follows change, checked against a full redraw. Every headless
# screenshot of every scenario is drawn both ways and written only when the
# two pictures agree pixel for pixel (ZENDRA_CHECK_REDRAW=0 turns the check
# off). Headless runs draw only at their checkpoints; these runs draw every
# frame as a window does (ZENDRA_DRAW_EVERY_FRAME=1), so the picture their
# checkpoints check was built up frame by frame from what changed: the road
# from start-up through the menu, the game-choice popup, a colouring game
# and its celebration, a tracing scene and the air hockey.
add_test(NAME Scenario.Redraw.RoadDrawnEveryFrame
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/road/road.sh $<TARGET_FILE:zendra>
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/road/road.script zendra_paintarea1_1
                 ${CMAKE_BINARY_DIR}/redraw-road-out)
add_test(NAME Scenario.Redraw.TracingDrawnEveryFrame
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_trace1_1
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/colouring/trace1_1.script)
add_test(NAME Scenario.Redraw.AirHockeyDrawnEveryFrame
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_arcade1_1
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/arcade/hockey.script 1)
set_tests_properties(Scenario.Redraw.RoadDrawnEveryFrame Scenario.Redraw.TracingDrawnEveryFrame
                     Scenario.Redraw.AirHockeyDrawnEveryFrame PROPERTIES
                     ENVIRONMENT "SDL_AUDIODRIVER=dummy;ZENDRA_DRAW_EVERY_FRAME=1;ZENDRA_CHECK_REDRAW=1" TIMEOUT 300)
