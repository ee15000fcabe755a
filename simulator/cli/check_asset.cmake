# The check-asset command, and qfcheck.exe to run it until the simulator's program carries it.
add_library(qf_check_asset STATIC ${CMAKE_CURRENT_LIST_DIR}/CheckAssetCommand.cpp)
target_include_directories(qf_check_asset PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qf_check_asset PUBLIC quillform_core)

add_executable(qfcheck ${CMAKE_CURRENT_LIST_DIR}/qfcheck_main.cpp)
target_link_libraries(qfcheck PRIVATE qf_check_asset shell32)
