# Sourced by the benchmark scripts. measure COMMAND...: runs the command
# $runs times with standard input from /dev/null; prints "median_seconds
# peak_kb". Wall time is taken around the command (nanoseconds), peak
# memory from /usr/bin/time.
measure() {
  local times=() peak=0 kb start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    kb=$(/usr/bin/time -f "%M" "$@" 2>&1 >/dev/null </dev/null | tail -n 1)
    end=$(date +%s%N)
    times+=("$(echo "($end - $start) / 1000000000" | bc -l)")
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")" "$peak"
}
