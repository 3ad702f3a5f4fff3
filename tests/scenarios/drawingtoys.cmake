# The drawing toys drawn on headless: the mandala's strokes repeated twelve
# times, and the spirograph's curve where the rolling wheel puts its pen.
foreach(toy IN ITEMS "mandala;zendra_drawing1_1" "spirograph;zendra_drawing1_2")
  list(GET toy 0 name)
  list(GET toy 1 scene)
  add_test(NAME Scenario.DrawingToys.${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/drawingtoys/play_toy.sh $<TARGET_FILE:zendra> ${scene} ${name})
  set_tests_properties(Scenario.DrawingToys.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
endforeach()
