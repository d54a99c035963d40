# Particle effects against the recording renderer; the definitions come from scripts the tests write.
quorvane_test(NAME particles_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particles/ParticleSystemTest.cpp
    ${PROJECT_SOURCE_DIR}/game/ParticleSystem.cpp ${PROJECT_SOURCE_DIR}/game/LuaConfig.cpp
  LIBS engine_graphics engine_lua)
if(TARGET particles_tests)
  target_include_directories(particles_tests PRIVATE ${PROJECT_SOURCE_DIR}/game ${PROJECT_SOURCE_DIR}/tests/Graphics)
endif()
