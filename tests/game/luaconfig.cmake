quorvane_test(NAME luaconfig_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/LuaConfigTest.cpp LIBS game_config)
