#!/usr/bin/env bash
# Checks formatting, layering and clang-tidy, then builds and runs every test headless three ways:
# with AddressSanitizer and UndefinedBehaviorSanitizer, optimised without sanitizers (their allocator hides
# faults such as address reuse), and the threaded code's tests under ThreadSanitizer.
# Arguments go to the first ctest run (for example -L graphics).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
qd7_install_packages "${QD7_RUNTIME_PACKAGES[@]}" "${QD7_TEST_PACKAGES[@]}"
jobs=$(nproc)

mapfile -t sources < <(find engine game tools tests bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
if [ ${#sources[@]} -gt 0 ]; then
    clang-format --dry-run --Werror "${sources[@]}"
fi
scripts/check_layers.sh

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
# intercept_tls_get_addr=0: GCC 12's leak checker misreads some dynamic TLS blocks of loaded drivers and crashes
# in its own thread tracer at exit.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQD7_SANITIZE=ON -DQD7_WERROR=ON
cmake --build build-test
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-test --output-on-failure -j "$jobs" "$@"

echo "== clang-tidy"
run-clang-tidy -p build-test -j "$jobs" -quiet "$PWD/(engine|game|tools)/.*\.cpp$" > build-test/clang-tidy.log 2>&1 || {
    grep -E 'warning:|error:' build-test/clang-tidy.log | sort -u
    echo "clang-tidy found problems (full output in build-test/clang-tidy.log)"
    exit 1
}

echo "== Optimised, no sanitizers"
cmake -S . -B build-opt -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD7_WERROR=ON
cmake --build build-opt
ctest --test-dir build-opt --output-on-failure -j "$jobs"

echo "== ThreadSanitizer: threads, singletons, log, resource manager, sound, device objects, scene, scenario, shell, whole game"
# Whole programs in one process each, so that one test's threads meet the next test's; every report fails the run
# (the game's own runs in the end-to-end tests exit with TSan's code). Only Mesa's driver is suppressed.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQD7_TSAN=ON -DQD7_WERROR=ON
cmake --build build-tsan --target test_foundation test_sound test_graphics test_scene test_scenario test_shell test_e2e
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp
build-tsan/tests/test_foundation --gtest_filter='Thread*:Singleton*:Log*:ResourceManager*:InputManager*'
build-tsan/tests/test_sound
# The graphics program's drawing tests depend on their order when run in one process; its threaded tests (device
# objects, bound buffers, text laid out on several threads) run here.
build-tsan/tests/test_graphics --gtest_filter='DeviceObjectList*:BoundBuffers*:TextLayoutTest.Threads*'
build-tsan/tests/test_scene
build-tsan/tests/test_scenario
build-tsan/tests/test_shell
# The game's main routine runs once a process, so each in-process play-through gets a process of its own. The
# hint-led play-through charges the hint for minutes of frames, too slow here; the other builds run it.
inprocess=(QuayClicks NetStallClicks ArcadeClicks MiniGameOption BootsOption DashboardOption HelicopterOption)
others=$(printf '%s.*:' "${inprocess[@]}")
build-tsan/tests/test_e2e --gtest_filter="-${others}QuayHints.*"
for suite in "${inprocess[@]}"; do
    build-tsan/tests/test_e2e --gtest_filter="$suite.*"
done
