# Shared build rules: one static library per source folder, our warnings, sanitizers.

set(QD7_ALL_LIBRARIES "" CACHE INTERNAL "")

# Fuzz builds instrument every library for coverage; the fuzz targets add the fuzzer runtime themselves.
if(QD7_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(QD7_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(QD7_TSAN)
    if(QD7_SANITIZE)
        message(FATAL_ERROR "QD7_TSAN and QD7_SANITIZE cannot be combined")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Log lines name the source file relative to the repository.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

# Warnings are errors only when asked (test.sh does), so that any compiler builds every configuration.
function(qd7_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
    if(QD7_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# qd7_library(name folder): qd7_<name> from every .cpp below the folder; skipped while the folder is empty.
function(qd7_library name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_library(qd7_${name} STATIC ${sources})
    target_include_directories(qd7_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    qd7_warnings(qd7_${name})
    set(QD7_ALL_LIBRARIES ${QD7_ALL_LIBRARIES} qd7_${name} CACHE INTERNAL "")
endfunction()

# Links only when the target exists (a subsystem folder may still be empty).
function(qd7_link_if_present target scope)
    if(NOT TARGET ${target})
        return()
    endif()
    foreach(dep ${ARGN})
        if(TARGET ${dep} OR dep MATCHES "::")
            target_link_libraries(${target} ${scope} ${dep})
        endif()
    endforeach()
endfunction()
