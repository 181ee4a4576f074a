#!/usr/bin/env bash
# Prints a DOOR.SYS drop file for a caller, as a BBS writes one (52 lines,
# CR LF): the port and speeds on lines 1 to 5, the caller's real name on line
# 10, the caller's time left on lines 18 and 19 (two hours, in seconds and
# in minutes), GR for an ANSI terminal on line 20, the handle the door plays
# under on line 36, Y for the display, printer, bell and alarm flags (lines 6
# to 9), zeros elsewhere.
#
#   scripts/door-sys.sh HANDLE [REAL-NAME] [PORT] > DOOR.SYS
#
# REAL-NAME defaults to the handle, PORT to COM1: (COM0: is a local caller).
set -euo pipefail
handle=${1:?usage: door-sys.sh HANDLE [REAL-NAME] [PORT]}
real=${2:-$handle}
port=${3:-COM1:}
printf '%s\r\n38400\r\n8\r\n1\r\n38400\r\n' "$port"
for ((i = 6; i <= 9; i++)); do printf 'Y\r\n'; done
printf '%s\r\n' "$real"
for ((i = 11; i <= 17; i++)); do printf '0\r\n'; done
printf '7200\r\n120\r\nGR\r\n'
for ((i = 21; i <= 35; i++)); do printf '0\r\n'; done
printf '%s\r\n' "$handle"
for ((i = 37; i <= 52; i++)); do printf '0\r\n'; done
