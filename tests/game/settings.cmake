# Built from the source directly so the suite does not wait on the rest of the game target.
quorvane_test(NAME settings_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameSettingsTest.cpp ${PROJECT_SOURCE_DIR}/game/GameSettings.cpp
  LIBS engine_core)
if(TARGET settings_tests)
  target_include_directories(settings_tests PRIVATE ${PROJECT_SOURCE_DIR}/game)
endif()
