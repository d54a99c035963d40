quorvane_test(NAME settings_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameSettingsTest.cpp LIBS game_records)
