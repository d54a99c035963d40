# Built from the sources directly so the suite does not wait on the rest of the game target.
quorvane_test(NAME scores_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScoresTest.cpp ${PROJECT_SOURCE_DIR}/game/Scores.cpp
          ${PROJECT_SOURCE_DIR}/game/GameSettings.cpp
  LIBS engine_core)
if(TARGET scores_tests)
  target_include_directories(scores_tests PRIVATE ${PROJECT_SOURCE_DIR}/game)
endif()
