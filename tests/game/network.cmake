# The network transport: sockets, the worker thread and the packet frame, on loopback only.
quorvane_test(NAME network_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/network/NetworkManagerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/network/SocketTest.cpp
  LIBS game_network
  LABELS threads)
