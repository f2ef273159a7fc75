#!/usr/bin/env bash
# Runs every headless test program of a build whole, in one process, as a developer runs it by
# hand: once in its own order and once shuffled for each seed. ctest runs one process per test
# and so cannot see a test that leaves a window, a hook or a global behind for the next one;
# this can. The desktop tier's in-process programs need an X session and are left out.
#
#   tests/shuffle_all.sh [-b BUILD] [-j JOBS] [-f PATTERN] [SEED...]
#
# BUILD defaults to build, JOBS to 3, the seeds to 7 and 1234 ("-" for the unshuffled run,
# which always comes first unless seeds are given and "-" is not among them). -f runs only
# the programs whose name matches the extended regular expression PATTERN. Each run's output
# goes to BUILD/test-output/shuffle/PROGRAM.SEED.log; the failed tests are listed at the end,
# and the exit code is 1 when any run failed. The tests write their files under fixed names in
# BUILD/test-output: one program runs its seeds one after the other, and nothing else (ctest)
# should run the same programs of BUILD meanwhile.
set -u
build=build
jobs=3
only=
while getopts "b:j:f:h" opt; do
    case $opt in
    b) build=$OPTARG ;;
    j) jobs=$OPTARG ;;
    f) only=$OPTARG ;;
    *) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(- 7 1234)

if [ ! -d "$build/tests" ]; then
    echo "no test programs in $build/tests: build with -DLM_TESTS=ON first" >&2
    exit 2
fi
out=$build/test-output/shuffle
mkdir -p "$out"
rm -f "$out"/*.log

# GoogleTest programs are told by the flags they take; the desktop tier's run under a session.
programs=()
while IFS= read -r f; do
    name=${f##*/}
    case $name in lm_desktop_tests | lm_desktop_frame_tests) continue ;; esac
    [ -n "$only" ] && ! [[ $name =~ $only ]] && continue
    grep -qa -- "gtest_shuffle" "$f" && programs+=("$f")
done < <(find "$build/tests" -type f -perm -u+x -not -path '*/CMakeFiles/*' | sort)
if [ ${#programs[@]} -eq 0 ]; then
    echo "no test programs found below $build/tests" >&2
    exit 2
fi

# One program's runs, one seed after the other: its tests write their files under fixed names
# in the build tree's test-output, so two runs of one program must not overlap. Prints a line
# per failed test, or one for a run that ended badly.
run_program() {
    local program=$1 name seed log code failed
    name=${program##*/}
    for seed in $SEEDS; do
        log=$out/$name.$seed.log
        local args=()
        [ "$seed" != - ] && args=(--gtest_shuffle "--gtest_random_seed=$seed")
        QT_QPA_PLATFORM=offscreen timeout -k 30 "${SHUFFLE_TIMEOUT:-3600}" "$program" "${args[@]}" \
            >"$log" 2>&1 </dev/null
        code=$?
        failed=$(sed -n 's/^\[  FAILED  \] \([^ ]*\.[^ ]*\).*/\1/p' "$log" | sort -u)
        if [ -n "$failed" ]; then
            sed "s|^|$name seed $seed: |" <<<"$failed"
        elif [ $code -ne 0 ]; then
            echo "$name seed $seed: ended with $code ($([ $code -eq 124 ] && echo timed out || tail -n 1 "$log"))"
        fi
    done
}
export -f run_program
export out SEEDS="${seeds[*]}"

start=$SECONDS
echo "${#programs[@]} programs, seeds ${seeds[*]}, $jobs programs at a time; logs in $out"
report=$out/failed.txt
printf '%s\0' "${programs[@]}" |
    xargs -0 -n 1 -P "$jobs" bash -c 'run_program "$0"' >"$report"
runs=$((${#programs[@]} * ${#seeds[@]}))
if [ -s "$report" ]; then
    sort "$report"
    echo "FAILED: $(cut -d: -f1 "$report" | sort -u | wc -l) of $runs runs ($((SECONDS - start)) s)"
    exit 1
fi
echo "passed: $runs runs ($((SECONDS - start)) s)"
