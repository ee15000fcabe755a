# Third-party code comes from the Debian root's packages. Only the headers and single-file
# sources we use are copied into the build tree, so the cross compiler never sees the root's
# own /usr/include.
set(QF_THIRD_PARTY ${CMAKE_BINARY_DIR}/third_party)
file(MAKE_DIRECTORY ${QF_THIRD_PARTY}/include ${QF_THIRD_PARTY}/duktape)

file(COPY /usr/share/duktape/duktape.c /usr/share/duktape/duktape.h
     DESTINATION ${QF_THIRD_PARTY}/duktape)
# Duktape is built as C++ with C++ exceptions for its errors, so an error thrown through our
# native functions unwinds their C++ objects instead of jumping over them.
file(READ /usr/share/duktape/duk_config.h duk_config)
string(REPLACE "#undef DUK_USE_CPP_EXCEPTIONS" "#define DUK_USE_CPP_EXCEPTIONS" duk_config "${duk_config}")
file(WRITE ${QF_THIRD_PARTY}/duk_config.h.new "${duk_config}")
file(COPY_FILE ${QF_THIRD_PARTY}/duk_config.h.new ${QF_THIRD_PARTY}/duktape/duk_config.h ONLY_IF_DIFFERENT)
file(COPY /usr/include/nlohmann DESTINATION ${QF_THIRD_PARTY}/include)
# The model importers' parsers. tinygltf is built without its stb image code and without its
# own file-system functions (see module/assets/TinyGltf.h), so it needs only nlohmann.
file(COPY /usr/include/tiny_obj_loader.h /usr/include/tiny_gltf.h
     DESTINATION ${QF_THIRD_PARTY}/model_parsers)

add_library(duktape STATIC ${QF_THIRD_PARTY}/duktape/duktape.c)
set_source_files_properties(${QF_THIRD_PARTY}/duktape/duktape.c PROPERTIES LANGUAGE CXX)
target_include_directories(duktape SYSTEM PUBLIC ${QF_THIRD_PARTY}/duktape)
target_compile_options(duktape PRIVATE -w)

add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${QF_THIRD_PARTY}/include)

add_library(model_parsers INTERFACE)
target_include_directories(model_parsers SYSTEM INTERFACE ${QF_THIRD_PARTY}/model_parsers)
target_link_libraries(model_parsers INTERFACE nlohmann_json)

# GoogleTest, cross-built from the packaged source.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
