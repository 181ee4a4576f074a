# Sourced by the release package tests (tarball_test.sh, deb_test.sh): what
# both check of an installed tree. Each function fails the script with a
# line saying what was wrong.

fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/needs_tools.sh"
needs_tools readelf man col tar systemd-analyze

# The version the build was configured with (project(... VERSION ...)).
package_version() {
  local v
  v=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")
  [ -n "$v" ] || fail "$1 is no configured build folder"
  echo "$v"
}

# Every name given must be a non-empty file.
expect_files() {
  local root=$1 f; shift
  for f in "$@"; do
    [ -s "$root/$f" ] || fail "the package has no $f"
  done
}

# The three manual pages render without a warning at 80 columns and hold the
# ordinary sections.
check_manpages() {
  local mandir=$1 page warnings text section
  for page in man6/vormelin.6.gz man8/vormsysop.8.gz man1/vormdict.1.gz; do
    [ -s "$mandir/$page" ] || fail "no manual page $page"
    warnings=$(MANWIDTH=80 man --warnings -l "$mandir/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    text=$(MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$mandir/$page" 2>/dev/null | col -bx)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
      grep -qx "$section" <<<"$text" || fail "$page has no $section section"
    done
    [ "$(awk '{ if (length($0) > 80) n++ } END { print n + 0 }' <<<"$text")" = 0 ] ||
      fail "$page has lines over 80 columns"
  done
}

# --version of both tools names the build's version.
check_versions() {
  local sysop=$1 dict=$2 version=$3 out
  out=$("$sysop" --version) || fail "vormsysop --version ended with status $?"
  [ "$out" = "vormsysop $version" ] || fail "vormsysop --version printed \"$out\""
  out=$("$dict" --version) || fail "vormdict --version ended with status $?"
  [ "$out" = "vormdict $version" ] || fail "vormdict --version printed \"$out\""
}

# A door directory laid out from the installed samples, as the sysop guide
# does it, with three sample games and one robot game whose move is due (made
# by the build's vormsample for 2026-03-14, day number 46063) and the robots
# enabled from vormelin.ini.sample.
lay_out_door() {
  local samples=$1 door=$2 build=$3
  mkdir -p "$door" && cp -rn "$samples/." "$door/"
  sed -e 's/^; enabled = no$/enabled = yes/' -e 's/^; names = .*/names = Rita Robot/' \
    "$door/vormelin.ini.sample" > "$door/vormelin.ini"
  grep -qx 'enabled = yes' "$door/vormelin.ini" || fail "vormelin.ini.sample has no '; enabled = no' line"
  (cd "$door" && "$build/tools/screenshots/vormsample" 46063 --robot-games 1 due >/dev/null) ||
    fail "vormsample could not write the sample games"
  "$(dirname "${BASH_SOURCE[0]}")/../../scripts/door-sys.sh" 'Package Tester' > "$door/DOOR.SYS"
}

export VORMELIN_CLOCK='2026-03-14 12:00:00' TZ=UTC

# A caller's visit over pipes, the door run by the command given (the door's
# path, or a chroot in front of it): the title screen declined, an empty
# comment. The sysop's log names the version.
check_visit() {
  local door=$1 version=$2 out; shift 2
  out=$(cd "$door" && printf 'n\r' | timeout 20 "$@" -D DOOR.SYS 2>&1) || fail "the visit ended with status $?"
  grep -q 'Continue?  <Y/N>' <<<"$out" || fail "no title screen; the caller saw: $(cat -v <<<"$out")"
  grep -q 'Thank You Package Tester' <<<"$out" || fail "the visit did not end through the comment prompt"
  grep -q "	Package Tester	visit started (DOOR.SYS, version $version)"$'\r'"\$" "$door/VORMELIN.LOG" ||
    fail "VORMELIN.LOG has no visit started line with version $version: $(cat -v "$door/VORMELIN.LOG")"
}

# vormsysop list sees the sample games (the robot's move made at the visit).
check_list() {
  local out; out=$("$@" list) || fail "vormsysop list ended with status $?"
  grep -q '^4 game files, today is 2026-03-14' <<<"$out" || fail "vormsysop list printed: $out"
  grep -q 'Rita Robot' <<<"$out" || fail "vormsysop list does not show the robot's game: $out"
}

# The nightly-work samples in EXAMPLES run as they stand, with the sample
# door directory /srv/bbs/doors/vormelin and the installed vormsysop
# (INSTALLED, as the samples name it) replaced by DOOR and the program at
# REAL: the cron.d line's command as its user field leaves it, the service's
# ExecStart lines in order in its WorkingDirectory ('-' lets a failure pass).
# Each must leave fresh bulletins behind.
check_nightly_samples() {
  local examples=$1 installed=$2 real=$3 door=$4 line user command
  local swap=(-e "s|/srv/bbs/doors/vormelin|$door|g" -e "s|$installed|$real|g")
  [ -x "$real" ] || fail "$real is not there"
  grep -q "$installed" "$examples/vormelin.cron" || fail "vormelin.cron does not run $installed"
  line=$(grep -Ev '^[[:space:]]*(#|$)' "$examples/vormelin.cron")
  [ "$(wc -l <<<"$line")" = 1 ] || fail "vormelin.cron holds more than one job"
  read -r _ _ _ _ _ user command <<<"$line"
  [ "$user" = bbs ] || fail "vormelin.cron's job runs as \"$user\", not the door's user field"
  rm -f "$door/VORMELIN.ANS" "$door/VORMELIN.ASC"
  sh -c "$(sed "${swap[@]}" <<<"$command")" 2>"$door/cron.err" || fail "the cron job failed: $(cat "$door/cron.err")"
  [ -s "$door/VORMELIN.ANS" ] && [ -s "$door/VORMELIN.ASC" ] || fail "the cron job wrote no bulletins"
  grep -Eq $'\trobot\tRita Robot\t(played|exchanged) ' "$door/VORMELIN.LOG" ||
    fail "the cron job's robots made no move: $(cat -v "$door/VORMELIN.LOG" 2>/dev/null)"

  local service=$examples/vormelin-nightly.service dir exec ran=0
  grep -qx 'User=bbs' "$service" || fail "the service names no User="
  grep -qx 'Type=oneshot' "$service" || fail "the service is not a oneshot"
  grep -qx 'OnCalendar=.*' "$examples/vormelin-nightly.timer" || fail "the timer has no OnCalendar="
  dir=$(sed -n 's/^WorkingDirectory=//p' "$service" | sed "${swap[@]}")
  [ "$dir" = "$door" ] || fail "the service's WorkingDirectory is not the sample door directory"
  rm -f "$door/VORMELIN.ANS" "$door/VORMELIN.ASC"
  while IFS= read -r exec; do
    exec=$(sed "${swap[@]}" <<<"$exec")
    case $exec in
      -*) (cd "$dir" && eval "${exec#-}") >/dev/null || true ;;
      *) (cd "$dir" && eval "$exec") >/dev/null || fail "the service's ExecStart=$exec failed" ;;
    esac
    ran=$((ran + 1))
  done < <(sed -n 's/^ExecStart=//p' "$service")
  [ "$ran" = 2 ] || fail "the service runs $ran commands, not robots and bulletin"
  [ -s "$door/VORMELIN.ANS" ] && [ -s "$door/VORMELIN.ASC" ] || fail "the service wrote no bulletins"
  local units; units=$(mktemp -d)
  sed "${swap[@]}" "$service" > "$units/vormelin-nightly.service"
  cp "$examples/vormelin-nightly.timer" "$units/"
  # verify judges the units' keys and programs (an unknown key is only a
  # warning to it, so any output is a fault here), not the accounts.
  local status=0 said
  systemd-analyze verify --man=no "$units/vormelin-nightly.timer" "$units/vormelin-nightly.service" \
    2>"$units/verify.err" || status=$?
  said=$(cat "$units/verify.err")
  [ $status = 0 ] && [ -z "$said" ] || fail "systemd-analyze verify on the units: $said"
  rm -rf "$units"
}
