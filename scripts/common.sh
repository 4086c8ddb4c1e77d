# What the scripts share. Sourcing this moves to the root of the repository.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Wine gets a folder of its own, stays quiet, and doesn't offer to download Mono and Gecko. Under a
# UTF-8 locale it can name files in any script.
export WINEPREFIX=$PWD/build/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
export LC_ALL=C.UTF-8

# need PACKAGE...: installs those of the Debian packages that are missing.
need() {
  local package missing=() apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq)
  for package; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || apt=(sudo "${apt[@]}")
  echo "Installing ${missing[*]}"
  "${apt[@]}" update || echo "Some package lists could not be updated; trying with the others." >&2
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

need_build_tools() { need cmake ninja-build g++ libexpat1-dev libfast-float-dev; }

# configure CMAKE_OPTION...: warnings are errors in CI.
configure() {
  cmake -G Ninja --log-level=WARNING -DCMAKE_COMPILE_WARNING_AS_ERROR="${CI:-false}" "$@"
}

# build PRESET: installs what the preset needs, configures it and builds it.
build() {
  local assimp=(libassimp-dev zlib1g-dev) # The first links the second without depending on it.
  need_build_tools
  case $1 in
    dev) need libgtest-dev libgmock-dev "${assimp[@]}" locales ;;
    sanitize | fuzz) need libgtest-dev libgmock-dev "${assimp[@]}" locales clang libclang-rt-dev llvm ;;
    windows) scripts/windows-deps ;;
    bench) need libbenchmark-dev "${assimp[@]}" ;;
  esac
  configure --preset "$1"
  cmake --build --preset "$1"
}

# build_examples LIBRARY_BUILD DIR [CMAKE_OPTION...]: installs a built library into DIR/prefix, and
# builds examples/ against that in DIR/examples. A host may build with stricter warnings than ours,
# so the examples do, and the library's headers aren't excused as system headers.
build_examples() {
  local prefix=$PWD/$2/prefix
  local warnings=(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wcast-qual
    -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor -Wzero-as-null-pointer-constant -Wundef)
  rm -rf "$prefix" "$2/examples"
  cmake --install "$1" --prefix "$prefix" >/dev/null
  configure -S examples -B "$2/examples" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="${warnings[*]}" -DCMAKE_NO_SYSTEM_FROM_IMPORTED=ON "${@:3}"
  cmake --build "$2/examples"
}

# Readies Wine, and has the script wait at its end until Wine's own processes have gone.
start_wine() {
  need wine wine64
  mkdir -p "$WINEPREFIX"
  trap 'wineserver --wait' EXIT
  # The first start installs Windows' folders. Its background processes must not hold a test's pipe.
  wineboot &>"$WINEPREFIX.log" || { cat "$WINEPREFIX.log" >&2; return 1; }
}
