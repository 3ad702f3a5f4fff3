# The drop, tap-choice and ordering word games played to the end and stored
# as completed, each from a script written for its seed
# (tests/scenarios/wordgames/write_scripts.py), and three of them once more
# in Russian.
foreach(n RANGE 1 9)
  set(scene zendra_words1_${n})
  add_test(NAME Scenario.WordGames.${scene}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/wordgames/${scene}.script 1)
  set_tests_properties(Scenario.WordGames.${scene} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
endforeach()
foreach(n 2 3 5)
  set(scene zendra_words1_${n})
  add_test(NAME Scenario.WordGames.${scene}_ru
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/wordgames/${scene}_ru.script 1)
  set_tests_properties(Scenario.WordGames.${scene}_ru PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;ZENDRA_LANGUAGE=ru" TIMEOUT 180)
endforeach()
