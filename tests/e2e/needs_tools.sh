# Sourced by the end-to-end scripts. `needs_tools TOOL...` ends the script
# as skipped (status 77, with a line saying which tool) when a tool is not
# installed; under CI, which installs everything with `scripts/deps.sh test`,
# a missing tool is a fault and the script fails instead.
needs_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    if [ -n "${CI:-}" ]; then
      echo "FAIL: $tool is not installed (scripts/deps.sh test)" >&2
      exit 1
    fi
    echo "SKIP: $tool is not installed (scripts/deps.sh test)" >&2
    exit 77
  done
}
