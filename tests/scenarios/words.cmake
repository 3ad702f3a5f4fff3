# The drag-to-blank word games played to the end and stored as completed,
# each from a script written for its seed (tests/scenarios/words/write_scripts.py),
# and the letters game once more in Russian.
foreach(scene zendra_drag2_2 zendra_drag2_3 zendra_drag2_4)
  add_test(NAME Scenario.Words.${scene}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/words/${scene}.script 1)
  set_tests_properties(Scenario.Words.${scene} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
endforeach()
add_test(NAME Scenario.Words.zendra_drag2_2_ru
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_drag2_2
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/words/zendra_drag2_2_ru.script 1)
set_tests_properties(Scenario.Words.zendra_drag2_2_ru PROPERTIES
                     ENVIRONMENT "SDL_AUDIODRIVER=dummy;ZENDRA_LANGUAGE=ru" TIMEOUT 180)
