# The choice maths games played headless to their completion, each with a
# fixed seed so that the operations dealt, and the script's taps, repeat.
foreach(game IN ITEMS "choosedoor;zendra_drag3_4;7" "chooseoperationjigsaw;zendra_maths1_1;5"
                      "tapflyingoperation;zendra_maths1_2;3")
  list(GET game 0 name)
  list(GET game 1 scene)
  list(GET game 2 seed)
  add_test(NAME Scenario.Maths.${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/maths/${name}.script ${seed})
  set_tests_properties(Scenario.Maths.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
endforeach()
