#!/usr/bin/env bash
# The release packages, from the source tree as it is: builds the Linux
# libraries and report host (preset release) and both Windows sets (presets
# mingw32, mingw64), each in a build folder of its own, and writes to OUT
# (default out/):
#   uflibs-<version>-win32.zip            the 32-bit DLLs (what the invoicing
#                                         application loads), ufhost.exe,
#                                         .def files, import libraries,
#                                         headers, the example, README-Windows.txt,
#                                         LEIA-ME.txt (the shop's guide, in
#                                         Portuguese, in Windows-1252),
#                                         the function reference (doc/),
#                                         and SHA256SUMS of these files (which
#                                         ufhost --install checks); text files
#                                         with CRLF line ends
#   uflibs-<version>-win32-debug.zip      their debug information
#   uflibs-<version>-win64.zip, uflibs-<version>-win64-debug.zip   likewise
#   uflibs-<version>-linux-<machine>.tar.gz   the tree cmake --install lays out
#   SHA256SUMS
# The version is the project's (project() in CMakeLists.txt).  The same
# commit gives the same bytes in any folder: the builds are reproducible
# (cmake/uf_reproducible.cmake) and the archives list their files sorted,
# with fixed owners, modes and times (SOURCE_DATE_EPOCH, by default the
# time of the last commit).
#   tools/package.sh [OUT]
#   UF_PACKAGE_BUILD_PREFIX  build folders <prefix>release, <prefix>mingw32,
#                            <prefix>mingw64 (default build/package-)
#   UF_JOBS                  parallel build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-out}
P=${UF_PACKAGE_BUILD_PREFIX:-build/package-}
jobs=${UF_JOBS:-2}

# The cross builds configure their test programs too (built only by the
# test stages), which need GoogleTest's sources.
bash tools/setup.sh g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest zip

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || true)
fi
# A zip holds no time before 1980.
if [ -z "$SOURCE_DATE_EPOCH" ] || [ "$SOURCE_DATE_EPOCH" -lt 315532800 ]; then
  SOURCE_DATE_EPOCH=315532800
fi
export SOURCE_DATE_EPOCH

work=$(mktemp -d "${TMPDIR:-/tmp}/uflibs-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out"

# Every file and folder of a staged tree: one owner-independent mode and the
# fixed time, so the archive does not depend on this machine's umask or clock.
normalise() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f -exec chmod 0644 {} +
  find "$1" -type f \( -name '*.exe' -o -name '*.dll' -o -name '*.so' -o -path '*/bin/*' \) -exec chmod 0755 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# Text files with CRLF line ends: Notepad before Windows 10 shows a file
# without carriage returns as one line.  SHA256SUMS, written after, stays as
# sha256sum writes it.
crlf_texts() {
  find "$1" -type f \( -name '*.txt' -o -name '*.md' -o -name '*.ufs' -o -name '*.expected' -o -name '*.html' \) \
    -exec sed -i 's/\r*$/\r/' {} +
}

# The shop's guide, kept in the repository as UTF-8, in Windows-1252: the
# code page Notepad on a Portuguese Windows XP reads a file without a
# byte-order mark in.  iconv stops at a character that has no
# Windows-1252 form.
windows_1252() {
  iconv -f UTF-8 -t WINDOWS-1252 "$1" >"$1.cp1252"
  mv "$1.cp1252" "$1"
}

# zip_tree STAGE FOLDER ZIP: FOLDER (inside STAGE) as ZIP, names sorted, no
# folder entries, no extra fields (owners, access times), times in UTC.
zip_tree() {
  (cd "$1" && find "$2" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 "$3" -@)
}

# configure PRESET: the build folder, configured with the preset's settings.
configure() {
  local B=$P$1
  cmake --preset "$1" -B "$B" >/dev/null
  if ! grep -q '^CMAKE_PROJECT_VERSION:' "$B/CMakeCache.txt"; then
    echo "package: $B/CMakeCache.txt has no project version" >&2
    exit 1
  fi
}

version=""
for preset in release mingw32 mingw64; do
  configure $preset
  v=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$P$preset/CMakeCache.txt")
  if [ -n "$version" ] && [ "$v" != "$version" ]; then
    echo "package: $P$preset says version $v, the builds before it $version" >&2
    exit 1
  fi
  version=$v
done

# --- Linux: what cmake --install lays out.
machine=$(uname -m)
echo "--- package: linux-$machine"
B=${P}release
cmake --build "$B" -j "$jobs"
linux=uflibs-$version-linux-$machine
mkdir -p "$work/linux"
cmake --install "$B" --prefix "$work/linux/$linux" >/dev/null
normalise "$work/linux/$linux"
tar --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  -C "$work/linux" -cf - "$linux" | gzip -9 -n >"$work/out/$linux.tar.gz"

# --- Windows: the files each build lists in uf_package.txt (cmake/uf_package.cmake).
for preset in mingw32 mingw64; do
  case $preset in
    mingw32) name=win32 ;;
    mingw64) name=win64 ;;
  esac
  echo "--- package: $name"
  B=$P$preset
  list=$B/uf_package.txt
  targets=(sumlib monlib fxlib)
  if grep -q $'^main\tdoc/' "$list"; then
    targets+=(reference)
  fi
  if grep -q $'^main\tufhost.exe\t' "$list"; then
    targets+=(ufhost)
  else
    echo "package: NOTE: the $preset build makes no ufhost.exe (no ufhost target there):" \
      "uflibs-$version-$name.zip goes without the report host" >&2
  fi
  cmake --build "$B" -j "$jobs" --target "${targets[@]}"
  folder=uflibs-$version-$name
  for part in main debug; do
    stage=$work/$name-$part
    while IFS=$'\t' read -r kind place file; do
      [ "$kind" = "$part" ] || continue
      mkdir -p "$(dirname "$stage/$folder/$place")"
      cp "$file" "$stage/$folder/$place"
    done <"$list"
    # The unpacked folder checks itself: ufhost --install reads this before
    # it copies a library anywhere.
    if [ "$part" = main ]; then
      windows_1252 "$stage/$folder/LEIA-ME.txt"
      crlf_texts "$stage/$folder"
      (cd "$stage/$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum) >"$stage/SHA256SUMS"
      mv "$stage/SHA256SUMS" "$stage/$folder/SHA256SUMS"
    fi
    normalise "$stage/$folder"
  done
  zip_tree "$work/$name-main" "$folder" "$work/out/$folder.zip"
  zip_tree "$work/$name-debug" "$folder" "$work/out/$folder-debug.zip"
done

packages=$(cd "$work/out" && LC_ALL=C ls)
(cd "$work/out" && sha256sum $packages >"$work/SHA256SUMS")
mv "$work/SHA256SUMS" "$work/out/"
mkdir -p "$out"
echo "--- package: uflibs $version in $out (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
for f in $packages SHA256SUMS; do
  mv -f "$work/out/$f" "$out/$f"
  printf '%10d  %s\n' "$(stat -c %s "$out/$f")" "$f"
done
