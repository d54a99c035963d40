# Particle effects against the recording renderer; the definitions come from scripts the tests write.
quorvane_test(NAME particles_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particles/ParticleSystemTest.cpp
  LIBS game_config)
if(TARGET particles_tests)
  target_include_directories(particles_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/Graphics)
endif()
