# The word search played to the end and stored as completed, in English and
# in Russian, each from a script written for its seed
# (tests/scenarios/wordsearch/write_scripts.py).
foreach(language en ru)
  set(scene zendra_words2_1)
  if(language STREQUAL "en")
    set(script ${scene}.script)
  else()
    set(script ${scene}_${language}.script)
  endif()
  add_test(NAME Scenario.WordSearch.${scene}_${language}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${scene}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/wordsearch/${script} 1)
  set_tests_properties(Scenario.WordSearch.${scene}_${language} PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;ZENDRA_LANGUAGE=${language}" TIMEOUT 180)
endforeach()
