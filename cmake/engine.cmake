# Helpers shared by every area's CMakeLists.
include(GoogleTest)

# engine_library(<area> SOURCES ... [DEPS ...])
# One static library per area of src/, named after the area.
function(engine_library area)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${area} STATIC ${ARG_SOURCES})
    target_include_directories(${area} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(ARG_DEPS)
        target_link_libraries(${area} PUBLIC ${ARG_DEPS})
    endif()
endfunction()

# The sanitizer options of a test program that makes a GL context (and of
# the benchmarks, which do too): Mesa and libdbus leak inside any such
# process, so these run without leak detection; the first fault stops it.
set(ENGINE_NOLEAK_ASAN_OPTIONS
    "ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=1:allocator_may_return_null=1")

# engine_test_support(<name> SOURCES ... DEPS ... [DEFINES ...])
# Fixtures, recording servers and stand-ins that several test programs
# share, built once. Their own folder is on the include path of whoever
# links them. No test is registered from here: a static library keeps only
# the objects a program refers to.
function(engine_test_support name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;DEFINES" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC
        ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_DEFINES)
        target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
    endif()
endfunction()

# engine_test_program(<name> SOURCES ... DEPS ...)
# A GoogleTest executable with the test environment (tests/CMakeLists.txt,
# compiled once for all of them), no test registered.
function(engine_test_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE engine_test_environment ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# engine_test(<name> SOURCES ... DEPS ... [LABELS ...] [ENV ...] [TIMEOUT <seconds>])
# One GoogleTest executable per area, discovered by CTest. TIMEOUT replaces
# the default time-out of ctest's --timeout for tests that need longer.
function(engine_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS;ENV" ${ARGN})
    engine_test_program(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
    set(props "")
    if(ARG_LABELS)
        list(APPEND props LABELS "${ARG_LABELS}")
    endif()
    if(ARG_ENV)
        list(APPEND props ENVIRONMENT "${ARG_ENV}")
    endif()
    if(ARG_TIMEOUT)
        list(APPEND props TIMEOUT ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# The threads of Mesa's software rasteriser (llvmpipe) in each test program.
set(ENGINE_TEST_RASTERISER_THREADS 2)

# engine_program_test(<test> COMMAND ... [LABELS ...] [ENV ...] [TIMEOUT <seconds>]
#                     [LSAN_SUPPRESSIONS <file>])
# A whole test program as one CTest entry, for programs whose environment
# holds more than one variable (which discovered tests' properties cannot
# carry). Leak detection is off (ENGINE_NOLEAK_ASAN_OPTIONS) unless
# LSAN_SUPPRESSIONS names the leaks forgiven, when everything else is checked.
# The software rasteriser runs on ENGINE_TEST_RASTERISER_THREADS threads.
function(engine_program_test test)
    cmake_parse_arguments(ARG "" "TIMEOUT;LSAN_SUPPRESSIONS" "COMMAND;LABELS;ENV" ${ARGN})
    add_test(NAME ${test} COMMAND ${ARG_COMMAND})
    set(env ${ARG_ENV})
    if(ARG_LSAN_SUPPRESSIONS)
        list(APPEND env "LSAN_OPTIONS=suppressions=${ARG_LSAN_SUPPRESSIONS}")
    else()
        list(APPEND env "${ENGINE_NOLEAK_ASAN_OPTIONS}")
    endif()
    # Mesa's software rasteriser starts a thread per core in every GL
    # context; with the suite's programs side by side those threads only
    # fight each other for the cores
    list(APPEND env LP_NUM_THREADS=${ENGINE_TEST_RASTERISER_THREADS})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}")
    if(ARG_LABELS)
        set_tests_properties(${test} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_TIMEOUT)
        set_tests_properties(${test} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
endfunction()

# engine_gl_test(<name> TEST <test> SOURCES ... DEPS ... [LABELS ...] [ENV ...]
#                [TIMEOUT <seconds>] [LSAN_SUPPRESSIONS <file>] [LAUNCHER ...]
#                [SHARDS <count>])
# A test program that runs on a real window system or GL device, as the one
# CTest entry <test> (see engine_program_test), started through LAUNCHER
# (tests/xvfb.sh, say) if one is given. LABELS defaults to "gl". With SHARDS
# its tests are dealt out (GoogleTest's own sharding) to the entries
# <test>.0 ... <test>.<count - 1>, each with the whole TIMEOUT: they run side
# by side, and a slow machine stretches each shard, not one long entry.
function(engine_gl_test name)
    cmake_parse_arguments(ARG "" "TEST;TIMEOUT;LSAN_SUPPRESSIONS;SHARDS" "SOURCES;DEPS;LABELS;ENV;LAUNCHER" ${ARGN})
    # a GL error left by any test fails it
    engine_test_program(${name} SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/glerrorlistener.cc DEPS ${ARG_DEPS})
    if(NOT ARG_LABELS)
        set(ARG_LABELS gl)
    endif()
    # A whole GL program is one CTest entry of many tests; on a loaded
    # machine the software rasteriser shares the cores with everything else,
    # so it gets longer than the suite's default before it counts as stuck.
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 900)
    endif()
    set(extra TIMEOUT ${ARG_TIMEOUT})
    if(ARG_LSAN_SUPPRESSIONS)
        list(APPEND extra LSAN_SUPPRESSIONS ${ARG_LSAN_SUPPRESSIONS})
    endif()
    if(NOT ARG_SHARDS)
        engine_program_test(${ARG_TEST} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}>
            LABELS ${ARG_LABELS} ENV ${ARG_ENV} ${extra})
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
        engine_program_test(${ARG_TEST}.${shard} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}>
            LABELS ${ARG_LABELS} ENV ${ARG_ENV} GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${shard}
            ${extra})
    endforeach()
endfunction()

# engine_bench(<name> SOURCES ... DEPS ...)
# Where tests are built without sanitizers (the optimised build the suite
# also runs in), CTest runs the benchmark once, briefly, under the label
# "bench" (bench/smoke.py), so that a benchmark that stops or fails its own
# checks fails the suite instead of rotting unseen.
function(engine_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
    if(ENGINE_TESTS AND NOT ENGINE_SANITIZE)
        add_test(NAME bench.${name}
            COMMAND python3 ${PROJECT_SOURCE_DIR}/bench/smoke.py $<TARGET_FILE:${name}>)
        set_tests_properties(bench.${name} PROPERTIES LABELS bench TIMEOUT 600
            ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;${ENGINE_NOLEAK_ASAN_OPTIONS}")
    endif()
endfunction()

# engine_fuzz(<name> SOURCES ... DEPS ... CORPUS <dir>)
# A libFuzzer target; CTest runs it once over its seed corpus so it stays
# built and sound.
function(engine_fuzz name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    if(ARG_CORPUS)
        add_test(NAME fuzz.${name} COMMAND ${name} -runs=0 ${ARG_CORPUS})
        set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
    endif()
endfunction()

# engine_unity_batches(<directory>)
# Sorts the C++ sources of every unity-built target of <directory> and the
# directories below it into batches of about ENGINE_UNITY_BATCH_SIZE files.
# The command files (*_cmds.cc) each define the same handful of command
# functions (n_create, n_setaxis...) for their own class in an anonymous
# namespace, so no batch gets more than one of them. A source marked
# SKIP_UNITY_BUILD_INCLUSION is compiled alone. Every other file-scope name
# must be unique within its target, whatever the batches: called on the
# source tree's root, this writes each target's sources and their batches
# to targetsources.txt in the build directory, which the check
# build.filescopenames (tests/build/filescopenames.py) reads.
set(ENGINE_UNITY_BATCH_SIZE 8)
function(engine_unity_batches dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        engine_unity_batch_target(${target})
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        engine_unity_batches(${subdir})
    endforeach()
    if(dir STREQUAL CMAKE_SOURCE_DIR)
        get_property(listing GLOBAL PROPERTY ENGINE_TARGET_SOURCES)
        list(JOIN listing "\n" listing)
        file(WRITE ${CMAKE_BINARY_DIR}/targetsources.txt "${listing}\n")
    endif()
endfunction()

# engine_list_target_sources(<target> <batch> <source>...)
# Adds the sources to the listing engine_unity_batches writes, as
# "<target> TAB <batch> TAB <path>" lines; <batch> is "-" for a file
# compiled alone.
function(engine_list_target_sources target batch)
    foreach(source IN LISTS ARGN)
        set_property(GLOBAL APPEND PROPERTY ENGINE_TARGET_SOURCES "${target}\t${batch}\t${source}")
    endforeach()
endfunction()

# engine_unity_batch_target(<target>)
# The batches of one target (see engine_unity_batches): as many as its
# command files or as its other files need, whichever is more, filled in turn
# with the command files first, so that each leads its batch (the check
# build.filescopenames compiles them only ahead of the other files).
function(engine_unity_batch_target target)
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    list(FILTER sources INCLUDE REGEX "\\.cc$")
    list(TRANSFORM sources PREPEND ${source_dir}/ REGEX "^[^/]")
    if(NOT unity)
        engine_list_target_sources(${target} - ${sources})
        return()
    endif()
    set(commands "")
    set(plain "")
    foreach(source IN LISTS sources)
        get_source_file_property(skip ${source} TARGET_DIRECTORY ${target}
            SKIP_UNITY_BUILD_INCLUSION)
        if(skip)
            engine_list_target_sources(${target} - ${source})
            continue()
        elseif(source MATCHES "_cmds\\.cc$")
            list(APPEND commands ${source})
        else()
            list(APPEND plain ${source})
        endif()
    endforeach()
    list(LENGTH plain plain_count)
    list(LENGTH commands batch_count)
    math(EXPR plain_batches "(${plain_count} + ${ENGINE_UNITY_BATCH_SIZE} - 1) / ${ENGINE_UNITY_BATCH_SIZE}")
    if(plain_batches GREATER batch_count)
        set(batch_count ${plain_batches})
    endif()
    if(batch_count EQUAL 0)
        return()
    endif()
    set(index 0)
    foreach(source IN LISTS commands plain)
        math(EXPR batch "${index} % ${batch_count}")
        list(APPEND batch_${batch} ${source})
        engine_list_target_sources(${target} ${batch} ${source})
        math(EXPR index "${index} + 1")
    endforeach()
    math(EXPR last "${batch_count} - 1")
    get_target_property(binary_dir ${target} BINARY_DIR)
    foreach(batch RANGE ${last})
        engine_write_unity_batch(${target} ${binary_dir}/unity/${target}_${batch}.cc ${batch_${batch}})
    endforeach()
    # the batches compile them; CMake's own unity files would name them by
    # their full paths. The mark holds for every target of the directory
    # that lists the file, which are all batched alike.
    set_source_files_properties(${commands} ${plain} TARGET_DIRECTORY ${target}
        PROPERTIES HEADER_FILE_ONLY ON)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
endfunction()

# engine_write_unity_batch(<target> <file> <source>...)
# Writes (when its text changes) the batch <file> that includes the sources
# by their paths from the source tree's root, and makes it a source of
# <target>. CMake's own unity files name the sources by their full paths, so
# two clones' batches differed in their text and missed each other's entries
# in the object cache; these are the same in every clone. The compiler
# reaches them through the source tree's root on the include path, which
# ccache's CCACHE_BASEDIR (scripts/buildenv) makes relative.
function(engine_write_unity_batch target file)
    set(text "// One unity batch of ${target}, written by cmake/engine.cmake.\n")
    foreach(source IN LISTS ARGN)
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
        if(path MATCHES "^\\.\\./")
            set(path ${source})
        endif()
        string(APPEND text "#include \"${path}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
    target_sources(${target} PRIVATE ${file})
    set_source_files_properties(${file} TARGET_DIRECTORY ${target}
        PROPERTIES INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR})
endfunction()
