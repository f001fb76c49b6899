# Script sources and encrypted scripts, linked into the zerl binary; their end-to-end tests run
# the built binary against loopback HTTP and SSH servers.
add_library(zerl_sources STATIC ${CMAKE_CURRENT_LIST_DIR}/sources.cpp ${CMAKE_CURRENT_LIST_DIR}/encrypt.cpp)
target_link_libraries(zerl_sources PUBLIC zerl_zk)
target_link_libraries(zerl PRIVATE zerl_sources)
zerl_add_test(zerl_sources_test ${CMAKE_CURRENT_LIST_DIR}/sources_test.cpp ${CMAKE_CURRENT_LIST_DIR}/encrypt_test.cpp
              LIBS zerl_sources OpenSSL::SSL)
target_compile_definitions(zerl_sources_test PRIVATE ZERL_BINARY="$<TARGET_FILE:zerl>")
add_dependencies(zerl_sources_test zerl)
