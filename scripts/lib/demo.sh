# The demo's run, on any database and with any build of the host. The caller defines
#   sql [STATEMENT]   runs the statement, or standard input, and prints rows with '|' between their columns
#   host              becomes the host (with exec), on that database, in the current folder

# wait_for WHAT COMMAND...
wait_for() {
  local what=$1 deadline=$((SECONDS + 60))
  shift
  until "$@"; do
    if ! kill -0 "$host_pid" 2>/dev/null || ((SECONDS > deadline)); then
      cat "$work/host.out" >&2
      fail "gave up waiting for $what"
    fi
    sleep 0.05
  done
}

# Creates the orders and starts the host in the folder $work.
start_host() {
  cat sim/database/{schema,reference,demo_orders}.sql | sql >/dev/null
  printf '[WriteLog]\nLogLevel=5\n' >"$work/QvServerInfo.ini"
  mkfifo "$work/host.in"
  touch "$work/host.out"
  (cd "$work" && REENTRUST_SIM_JOURNAL=journal.txt REENTRUST_SIM_REQUESTS=requests.txt host) \
    <"$work/host.in" >"$work/host.out" 2>&1 &
  host_pid=$!
  at_exit 'kill "$host_pid" 2>/dev/null'
  exec 3>"$work/host.in"
  rm "$work/host.in"
  wait_for "the task to start" grep -q '初始化成功' "$work/host.out"
}

is_settled() {
  [[ $(sql "select count(*) from treentrusts where c_reentrust_status in ('6', '7')") == 0 ]]
}

# Does for each step what the trading system does when a cancellation is confirmed: marks the rows, and pushes.
cancel_orders() {
  local step serial_no title market busin_class direction topic flag
  for step in $(sql "select distinct step from demo_orders order by step"); do
    sql "update treentrusts set c_reentrust_status = '6'
         where l_reentrust_serial_no in (select serial_no from demo_orders where step = $step)" >/dev/null
    while IFS='|' read -r serial_no title market busin_class direction; do
      echo "  cancelled order $serial_no ($title)"
      topic=fund.jy.wthdrwok flag=0
      [[ $busin_class != k ]] || topic=fund.jy.cbwthdrwok flag=4
      echo "push $topic trace_no=1 entrust_serial_no=$serial_no market_no=$market busin_class=$busin_class" \
        "entrust_direction=$direction entrust_launch_type=0 special_flag=$flag" >&3
    done < <(sql "select serial_no, title, market, busin_class, direction from demo_orders where step = $step order by 1")
    wait_for "step $step" is_settled
  done
}

# Prints the outcomes, and fails unless the table and the services' own record agree with each other and with the plan.
report_outcomes() {
  local format='%-6s %-25s %-16s %-6s %-9s %s\n' wrong=0
  local serial_no title planned_service planned_status status new_serial_no service calls placed outcome
  printf "\n$format" order kind service calls outcome "new serial"
  while IFS='|' read -r serial_no title planned_service planned_status status new_serial_no; do
    read -r service calls placed < <(awk -F '\t' -v name="$serial_no" '
      $3 == name { service = $2; ++calls; if ($4) placed = placed (placed ? "+" : "") $4 }
      END { print service ? service : "-", calls + 0, placed ? placed : 0 }' "$work/journal.txt")
    outcome="given up"
    [[ $status != 5 ]] || outcome=replaced
    if [[ "$service $status $new_serial_no" != "$planned_service $planned_status $placed" ]]; then
      outcome=WRONG wrong=1
    fi
    printf "$format" "$serial_no" "$title" "$service" "$calls" "$outcome" "${new_serial_no/#0/-}"
  done < <(sql "select serial_no, title, service, status, c_reentrust_status, l_entrust_serial_no
                from demo_orders join treentrusts on l_reentrust_serial_no = serial_no order by serial_no")
  echo
  sed -n 's/^message \([0-9]*\) /Message to user \1: /p' "$work/host.out"
  ((wrong == 0)) || fail "the table does not hold what it should"
}

# stop_host COMMAND
stop_host() {
  echo "$1" >&3
  wait "$host_pid" || fail "the host did not stop cleanly; see $work/host.out"
  host_pid=
}
