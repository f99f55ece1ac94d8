# Compiler settings that hold for every target.

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Everything that a deployment needs, and nothing else.
set(REENTRUST_BIN ${PROJECT_BINARY_DIR}/bin)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wno-missing-field-initializers
                    -Werror)

if(REENTRUST_FUZZ)
  # libFuzzer needs Clang, which cannot compile literals to GBK. No reader of outside bytes depends on a Chinese one.
  add_compile_definitions(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
  set(REENTRUST_SANITIZE fuzzer-no-link,address,undefined)
else()
  # Sources are UTF-8 and every narrow literal becomes GBK. platform/gbk.h stops a build that lacks this. GB18030 gives
  # every GBK character the same bytes; plain GBK cannot compile <chrono>, which holds a micro sign.
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=GB18030)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports an overlap that is not there inside std::string (GCC bug 105329).
  add_compile_options(-Wno-restrict)
endif()

if(WIN32)
  # The x87 unit would round amounts otherwise than every other build, and a host's threads may not align the stack.
  add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
  add_compile_definitions(REENTRUST_WITHOUT_WINDOWS_H)
  # Every file carries its own runtime, and a stdcall export goes by its plain name.
  add_link_options(-static LINKER:--kill-at)
endif()

if(REENTRUST_SANITIZE)
  add_compile_options(-fsanitize=${REENTRUST_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=${REENTRUST_SANITIZE})
endif()

find_package(Threads REQUIRED)
