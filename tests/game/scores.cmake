quorvane_test(NAME scores_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScoresTest.cpp LIBS game_records)
