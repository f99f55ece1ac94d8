# What the scripts share. Sourcing it changes to the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

BUILD_PACKAGES=(g++ cmake ninja-build libsqlite3-dev unixodbc-dev qt6-base-dev qt6-qpa-plugins libgl-dev
  fonts-wqy-microhei libgtest-dev libgmock-dev)
POSTGRES_PACKAGES=(postgresql odbc-postgresql)

fail() {
  echo "${0##*/}: $*" >&2
  exit 1
}

# Adds a command to those that run when the script ends, the last one first.
at_exit() {
  exit_commands="{ $1; } || true; ${exit_commands-}"
  trap "$exit_commands" EXIT
}

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# Installs those of the Debian packages that are missing. On another system it only names them.
need() {
  if ! command -v apt-get >/dev/null; then
    echo "This is not Debian, so nothing is installed. Needed are the equivalents of: $*" >&2
    return
  fi
  local package missing=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f ' ${db:Status-Status}' "$package" 2>/dev/null) == *" installed"* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || command -v sudo >/dev/null || fail "please install: ${missing[*]}"
  echo "Installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build FOLDER TARGET [CMAKE OPTION...]
build() {
  local folder=$1 target=$2
  shift 2
  cmake -S . -B "$folder" -G Ninja --log-level=WARNING "$@" >/dev/null
  cmake --build "$folder" --target "$target" --parallel "$(nproc)"
}

# Starts a private PostgreSQL cluster that lasts until the script ends, and exports its connection string.
start_postgres() {
  postgres_folder=$(mktemp -d)
  at_exit 'scripts/postgres stop "$postgres_folder"; rm -rf "$postgres_folder"'
  REENTRUST_TEST_POSTGRES=$(scripts/postgres start "$postgres_folder")
  export REENTRUST_TEST_POSTGRES
}
