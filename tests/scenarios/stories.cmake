# The two told stories of the main menu, each read headless to its last
# page: every thing on a page is tapped, every page turned once its arrow
# shows, and the tick of the last page finishes the story. The elements
# story is read in Russian too, so another language's lines play through.
foreach(story zendra_tellbasics1_1 zendra_tellelementals1_1)
  add_test(NAME Scenario.Stories.${story}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> ${story}
                   ${CMAKE_SOURCE_DIR}/tests/scenarios/stories/${story}.script 1)
  set_tests_properties(Scenario.Stories.${story} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
endforeach()
add_test(NAME Scenario.Stories.zendra_tellelementals1_1.ru
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/play_scene.sh $<TARGET_FILE:zendra> zendra_tellelementals1_1
                 ${CMAKE_SOURCE_DIR}/tests/scenarios/stories/zendra_tellelementals1_1.script 1)
set_tests_properties(Scenario.Stories.zendra_tellelementals1_1.ru PROPERTIES
                     ENVIRONMENT "SDL_AUDIODRIVER=dummy;ZENDRA_LANGUAGE=ru" TIMEOUT 180)
# The parents' area and the themes' world maps, opened by `zendra --scene`.
add_test(NAME Scenario.Stories.DevelopmentScenes
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/stories/devscenes.sh $<TARGET_FILE:zendra>
                 ${CMAKE_BINARY_DIR}/devscenes-out)
set_tests_properties(Scenario.Stories.DevelopmentScenes PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 180)
