# The drag maths games played headless to their completion, each from a
# script written for its seed (tests/scenarios/maths2/write_scripts.py).
foreach(scene IN ITEMS zendra_maths2_1 zendra_maths2_2 zendra_maths2_3 zendra_maths2_4
                     zendra_maths2_5 zendra_maths2_6)
  add_test(NAME Scenario.Maths2.${scene}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/maths2/${scene}.script 1)
  set_tests_properties(Scenario.Maths2.${scene} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
endforeach()
