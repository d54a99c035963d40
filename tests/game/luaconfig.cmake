quorvane_test(NAME luaconfig_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LuaConfigTest.cpp ${PROJECT_SOURCE_DIR}/game/LuaConfig.cpp
  LIBS engine_lua)
if(TARGET luaconfig_tests)
  target_include_directories(luaconfig_tests PRIVATE ${PROJECT_SOURCE_DIR}/game)
endif()
