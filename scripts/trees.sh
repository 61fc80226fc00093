# The build trees of CI and of the developer scripts, configured the same way everywhere so that
# they share ccache's objects. Sourced by test.sh, dev-build.sh, gcc-build.sh and fuzz.sh.
#   test  build/test   clang, AddressSanitizer and UndefinedBehaviorSanitizer, every test
#   gcc   build/gcc    GCC release build, its tests, the installation tests and the benchmarks
#   fuzz  build/fuzz   clang, sanitizers and the fuzzer's instrumentation: only the fuzz targets
#                      and the libraries they link (target `fuzzers`)
# Every option is named, so that a tree configured by an older script changes to this one.
# The clang trees keep line tables only as debug information (-gline-tables-only): all that the
# sanitizers' reports and a backtrace need, and their objects build and link faster; configure
# with -DCMAKE_CXX_FLAGS_DEBUG=-g for a debugger's full view.

orlotask_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
orlotask_build_lock=/tmp/orlotask-build.lock

# ccache keeps its objects in the user's cache folder, shared by every clone on the machine.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

# orlotask_tree_options <test|gcc|fuzz>: prints the cmake options of a tree, one a line.
orlotask_tree_options() {
  local clang=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only
               -DORLOTASK_SANITIZE=ON)
  case "$1" in
    test) printf '%s\n' "${clang[@]}" -DORLOTASK_BUILD_TESTS=ON -DORLOTASK_BUILD_FUZZ=OFF \
            -DORLOTASK_BUILD_BENCH=OFF -DORLOTASK_INSTALL_TESTS=OFF -DORLOTASK_PCH=ON ;;
    gcc)  printf '%s\n' -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release -DORLOTASK_SANITIZE=OFF \
            -DORLOTASK_BUILD_TESTS=ON -DORLOTASK_BUILD_FUZZ=OFF -DORLOTASK_BUILD_BENCH=ON \
            -DORLOTASK_INSTALL_TESTS=ON -DORLOTASK_PCH=OFF ;;
    fuzz) printf '%s\n' "${clang[@]}" -DORLOTASK_BUILD_TESTS=OFF -DORLOTASK_BUILD_FUZZ=ON \
            -DORLOTASK_BUILD_BENCH=OFF -DORLOTASK_INSTALL_TESTS=OFF -DORLOTASK_PCH=ON ;;
    *) echo "unknown tree $1" >&2; return 1 ;;
  esac
  printf '%s\n' -DORLOTASK_WERROR=ON
}

# orlotask_configure <tree> <build dir> [cmake option ...]
orlotask_configure() {
  local tree="$1" build="$2"; shift 2
  local options
  mapfile -t options < <(orlotask_tree_options "$tree")
  cmake -S "$orlotask_root" -B "$build" -G Ninja "${options[@]}" "$@"
}

# orlotask_build <build dir> [target ...]
orlotask_build() {
  local build="$1"; shift
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$build" -j2 "${targets[@]}"
}

# orlotask_locked <command ...>: runs the command holding the machine's build lock, so that no
# two builds on this machine run at the same time. Says so when it had to wait, and adds the
# seconds waited to the file $ORLOTASK_LOCK_WAITS when that is set.
orlotask_locked() {
  local start=$SECONDS
  (
    flock 9
    local waited=$(( SECONDS - start ))
    if (( waited >= 2 )); then
      echo "Waited ${waited}s for the build lock"
      [[ -z "${ORLOTASK_LOCK_WAITS:-}" ]] || echo "$waited" >>"$ORLOTASK_LOCK_WAITS"
    fi
    "$@"
  ) 9>"$orlotask_build_lock"
}

# orlotask_ccache_stats: the compiler cache's statistics since the last orlotask_ccache_zero.
orlotask_ccache_stats() {
  command -v ccache >/dev/null || return 0
  ccache -s || true
}
orlotask_ccache_zero() {
  command -v ccache >/dev/null || return 0
  ccache -z >/dev/null || true
}
