#!/usr/bin/env bash
# CTest's command for one test program: runs it whole, every case in shuffled order in one
# process, so that no case depends on what another left. When that run fails, runs each case
# again on its own and names the ones that fail: a crash or a hang ends the whole run before
# the program can say which case it was in, and a case that passes alone failed only after
# the cases the shuffle ran before it (the seed to repeat that order is printed).
#   run-test-program.sh PROGRAM [GTEST OPTIONS...]
set -uo pipefail
program=$1; shift
# A hung run ends here rather than at CTest's time-out, so that the cases are still run.
whole_limit=${VALLORN_WHOLE_TEST_SECONDS:-900}
case_limit=${VALLORN_CASE_TEST_SECONDS:-300}

seed=$((RANDOM % 99999 + 1))
timeout --kill-after=10 "$whole_limit" "$program" --gtest_shuffle --gtest_random_seed="$seed" \
  --gtest_brief=1 "$@"
status=$?
[ "$status" -eq 0 ] && exit 0
[ "$status" -eq 124 ] && echo "The whole run hung for ${whole_limit} s."
echo "The whole run failed (exit status $status, shuffle seed $seed: --gtest_shuffle"\
  "--gtest_random_seed=$seed repeats its order); each case again on its own:"

# --gtest_list_tests prints each suite at the line's start ("Suite." with an optional
# "  # TypeParam = ..." note) and its cases indented below ("  Case  # GetParam() = ...");
# other lines (a main's greeting) are no suite.
cases=$("$program" --gtest_list_tests "$@" | awk '
  /^[^ ]/ { suite = ($1 ~ /\.$/) ? $1 : ""; next }
  /^  [^ ]/ && suite != "" { print suite $1 }')
if [ -z "$cases" ]; then
  echo "The program lists no cases."
  exit "$status"
fi

failed=()
while IFS= read -r name; do
  output=$(timeout --kill-after=10 "$case_limit" "$program" --gtest_filter="$name" "$@" 2>&1)
  case_status=$?
  if [ "$case_status" -ne 0 ]; then
    failed+=("$name")
    printf '%s\n' "$output"
    [ "$case_status" -eq 124 ] && echo "$name hung for ${case_limit} s."
  fi
done <<< "$cases"

if [ ${#failed[@]} -eq 0 ]; then
  echo "Every case passes on its own: a case fails only after what others left (seed above)."
else
  echo "Failing on their own (${#failed[@]}):"
  printf '  %s\n' "${failed[@]}"
fi
exit "$status"
