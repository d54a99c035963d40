# The network transport: sockets, the worker thread and the packet frame, on loopback only.
# The sources are compiled in so the suite does not wait for the rest of the game library.
quorvane_test(NAME network_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/network/NetworkManagerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/network/SocketTest.cpp
          ${PROJECT_SOURCE_DIR}/game/NetworkManager.cpp
          ${PROJECT_SOURCE_DIR}/game/Socket.cpp
  LIBS game_rules platform_winsock platform_win32 engine_core
  LABELS threads)
if(TARGET network_tests)
  target_include_directories(network_tests PRIVATE ${PROJECT_SOURCE_DIR}/game ${CMAKE_CURRENT_LIST_DIR}/network)
endif()
