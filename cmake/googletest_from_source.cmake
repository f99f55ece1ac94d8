# GoogleTest for a target that it is not packaged for, built from the sources in Debian's googletest package.
set(GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "The folder that holds googletest/ and googlemock/")

add_library(googletest STATIC ${GOOGLETEST_SOURCE}/googletest/src/gtest-all.cc
                              ${GOOGLETEST_SOURCE}/googlemock/src/gmock-all.cc)
foreach(part googletest googlemock)
  target_include_directories(googletest SYSTEM PUBLIC ${GOOGLETEST_SOURCE}/${part}/include
                                               PRIVATE ${GOOGLETEST_SOURCE}/${part})
endforeach()

add_library(googletest_main STATIC ${GOOGLETEST_SOURCE}/googletest/src/gtest_main.cc)
target_link_libraries(googletest_main PUBLIC googletest)

add_library(GTest::gmock ALIAS googletest)
add_library(GTest::gtest_main ALIAS googletest_main)
