#!/usr/bin/env bash
# The release packages (tools/package.sh), made twice and compared byte for
# byte: first from the builds the earlier stages tested (build/release,
# build/mingw32, build/mingw64), then from scratch in other build folders;
# then taken as a user takes them:
#   - SHA256SUMS checks out; each package unpacks into an empty folder and
#     holds exactly the files it should, the function reference among them;
#     the Windows packages' text files end their lines with CRLF, the Linux
#     package's with LF; their LEIA-ME.txt is the build's, in Windows-1252;
#   - every DLL and report host of the Windows packages is checked as
#     shipped (tests/windows/check_dll.cmake): stripped, its debug file in
#     the debug package (same CRC), imports from the allow-list (Windows XP
#     SP3 for the 32-bit set), no start-up code, a 32-bit DLL at most
#     100 KB; the version resource carries the project version;
#   - the Linux report host prints the example invoice with the unpacked
#     libraries, exactly examples/invoice.expected; the 64-bit Windows one
#     does the same under Wine from its unpacked folder, once the Windows
#     builds make ufhost.exe (line ends aside); the loader test of stage 30
#     loads the unpacked 64-bit DLLs under Wine;
#   - the function reference's worked examples print what it says with the
#     unpacked 64-bit DLLs and ufhost.exe under Wine, one process a library;
#   - the win32 package's ufhost.exe as a shop runs it, under Wine's 32-bit
#     loader, emulated: --compare with an old sumlib.dll that differs,
#     --install over it, --installed, --rollback (tools/shop32-check.sh).
#   UF_PACKAGE_CHECK_DIR  work folder (default build/package-check)
#   UF_WIN_BUILD_PREFIX   the first packaging's build folders: those of stage 30
#                         and <prefix>release (default build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
C=${UF_PACKAGE_CHECK_DIR:-build/package-check}
T=${UF_WIN_BUILD_PREFIX:-build/}
part() { echo "--- packages: $1 in $((SECONDS - t)) s"; t=$SECONDS; }

t=$SECONDS
bash tools/setup.sh g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64 wine32:i386 qemu-user googletest zip unzip
bash tools/binfmt-i386.sh
part "packages"

rm -rf "$C" build/package2-*
mkdir -p "$C"
# One time for both, taken once: a commit made while the stage runs moves
# the last commit's time, not what is being compared.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
export SOURCE_DATE_EPOCH
UF_PACKAGE_BUILD_PREFIX=$T bash tools/package.sh "$C/a"
part "first packaging (${T}release, ${T}mingw32, ${T}mingw64)"
UF_PACKAGE_BUILD_PREFIX=build/package2- bash tools/package.sh "$C/b"
part "second packaging, from scratch (build/package2-*)"

# --- The same bytes.
status=0
if [ "$(cd "$C/a" && ls)" != "$(cd "$C/b" && ls)" ]; then
  echo "packages: the two packagings made different files:" >&2
  diff <(cd "$C/a" && ls) <(cd "$C/b" && ls) >&2 || true
  exit 1
fi
for f in $(cd "$C/a" && ls); do
  if ! cmp -s "$C/a/$f" "$C/b/$f"; then
    echo "packages: $f differs between the two packagings" >&2
    status=1
    # Which files inside: the archive's own members, unpacked side by side.
    for side in a b; do
      mkdir -p "$C/diff-$side"
      case $f in
        *.zip) unzip -q -o "$C/$side/$f" -d "$C/diff-$side" ;;
        *.tar.gz) tar -xzf "$C/$side/$f" -C "$C/diff-$side" ;;
      esac
    done
    diff -r -q "$C/diff-a" "$C/diff-b" >&2 || true
    rm -rf "$C/diff-a" "$C/diff-b"
  fi
done
[ $status -eq 0 ] || exit 1
(cd "$C/a" && sha256sum --quiet -c SHA256SUMS)
echo "--- packages: both packagings identical, byte for byte:"
(cd "$C/a" && for f in *; do printf '      %10d  %s\n' "$(stat -c %s "$f")" "$f"; done)

# --- Unpacked, each into an empty folder.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "${T}release/CMakeCache.txt")
linux=uflibs-$version-linux-$(uname -m)
U=$C/unpacked
mkdir -p "$U/linux" "$U/win32" "$U/win64"
tar -xzf "$C/a/$linux.tar.gz" -C "$U/linux"
for w in win32 win64; do
  unzip -q "$C/a/uflibs-$version-$w.zip" -d "$U/$w"
  # The debug package unpacks beside the DLLs, where a debugger looks.
  unzip -q "$C/a/uflibs-$version-$w-debug.zip" -d "$U/$w"
done

# expect_files FOLDER FILE...: exactly these files, nothing else.
expect_files() {
  local folder=$1
  shift
  local want got
  want=$(printf '%s\n' "$@" | LC_ALL=C sort)
  got=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  if [ "$want" != "$got" ]; then
    echo "packages: $folder holds other files than it should (- wanted, + found):" >&2
    diff <(echo "$want") <(echo "$got") >&2 || true
    exit 1
  fi
}
reference=(referencia-funcoes.html referencia-funcoes.md)
expect_files "$U/linux/$linux" bin/ufhost include/uf_engine.h share/uflibs/examples/invoice.ufs \
  share/uflibs/examples/invoice.expected "${reference[@]/#/share/doc/uflibs/}" \
  $(for l in sumlib monlib fxlib; do
      echo lib/lib$l.so include/$l.h lib/pkgconfig/$l.pc lib/cmake/$l/${l}Config.cmake \
        lib/cmake/$l/${l}ConfigVersion.cmake lib/cmake/$l/${l}Targets.cmake lib/cmake/$l/${l}Targets-release.cmake
    done)
for w in win32 win64; do
  host=()
  [ -f "$U/$w/uflibs-$version-$w/ufhost.exe" ] && host=(ufhost.exe ufhost.exe.debug)
  expect_files "$U/$w/uflibs-$version-$w" README-Windows.txt LEIA-ME.txt SHA256SUMS include/uf_engine.h examples/invoice.ufs \
    examples/invoice.expected "${host[@]}" "${reference[@]/#/doc/}" \
    $(for l in sumlib monlib fxlib; do echo $l.dll $l.dll.debug include/$l.h lib/$l.def lib/$l.dll.a; done)
done
# Each Windows folder's own SHA256SUMS, as ufhost --install reads it: every
# file of the folder but the debug files unpacked beside them.
for w in win32 win64; do
  D=$U/$w/uflibs-$version-$w
  (cd "$D" && sha256sum --quiet -c SHA256SUMS)
  listed=$(cut -c67- "$D/SHA256SUMS")
  want=$(cd "$D" && find . -type f ! -name SHA256SUMS ! -name '*.debug' | sed 's|^\./||' | LC_ALL=C sort)
  if [ "$listed" != "$want" ]; then
    echo "packages: $w: SHA256SUMS does not list exactly the package's files" >&2
    exit 1
  fi
done
# Text files: CRLF in the Windows packages, so that Notepad before Windows
# 10 shows their lines (SHA256SUMS stays as sha256sum writes it); LF in the
# Linux package.
texts=(-type f \( -name '*.txt' -o -name '*.md' -o -name '*.ufs' -o -name '*.expected' -o -name '*.html' \))
for w in win32 win64; do
  found=0
  while IFS= read -r f; do
    found=$((found + 1))
    if grep -q -v $'\r$' "$f"; then
      echo "packages: $w: ${f#"$U/$w/"} has a line end without a carriage return" >&2
      exit 1
    fi
  done < <(find "$U/$w/uflibs-$version-$w" "${texts[@]}")
  [ $found -ge 5 ] || { echo "packages: $w: only $found text files" >&2; exit 1; }
  if grep -q $'\r' "$U/$w/uflibs-$version-$w/SHA256SUMS"; then
    echo "packages: $w: SHA256SUMS has carriage returns" >&2
    exit 1
  fi
done
# LEIA-ME.txt in Windows-1252, which Notepad on Windows XP shows with its
# accents: read back as such, it is the build's UTF-8 text, carriage
# returns aside.  A file shipped as UTF-8, or with a byte Windows-1252
# leaves undefined, reads back otherwise.
for w in win32 win64; do
  case $w in
    win32) B=${T}mingw32 ;;
    win64) B=${T}mingw64 ;;
  esac
  leia=$U/$w/uflibs-$version-$w/LEIA-ME.txt
  if ! iconv -f WINDOWS-1252 -t UTF-8 "$leia" | tr -d '\r' | cmp -s - "$B/LEIA-ME.txt"; then
    echo "packages: $w: LEIA-ME.txt is not $B/LEIA-ME.txt in Windows-1252" >&2
    exit 1
  fi
  if ! LC_ALL=C grep -q -P '[\x80-\xFF]' "$leia"; then
    echo "packages: $w: LEIA-ME.txt has no accented letter: not the Portuguese guide" >&2
    exit 1
  fi
done
with_cr=$(find "$U/linux/$linux" "${texts[@]}" -exec grep -l $'\r' {} + || true)
if [ -n "$with_cr" ]; then
  echo "packages: the Linux package has text files with carriage returns: $with_cr" >&2
  exit 1
fi
part "unpacked, file lists, line ends"

# --- The Windows files as shipped.
for w in win32 win64; do
  D=$U/$w/uflibs-$version-$w
  case $w in
    win32) triple=i686-w64-mingw32 limits=(-DMAX_BYTES=102400 -DOLDEST_WINDOWS=XPSP3) oldest=(-DOLDEST_WINDOWS=XPSP3) ;;
    win64) triple=x86_64-w64-mingw32 limits=() oldest=() ;;
  esac
  for l in sumlib monlib fxlib; do
    cmake -DFILE="$D/$l.dll" -DOBJDUMP=$triple-objdump -DNM=$triple-nm \
      -DALLOWED=tests/windows/allowed_imports.txt -DNO_START_UP=ON "${limits[@]}" \
      -P tests/windows/check_dll.cmake
    # The version resource's FileVersion, UTF-16 with its zero bytes dropped.
    # grep -c reads to the end: -q would stop early and tr, cut off, fail the pipe.
    if ! tr -d '\000' <"$D/$l.dll" | grep -a -c "FileVersion$version.0" >/dev/null; then
      echo "packages: $w/$l.dll: no FileVersion $version.0 in its version resource" >&2
      exit 1
    fi
  done
  if [ -f "$D/ufhost.exe" ]; then
    cmake -DFILE="$D/ufhost.exe" -DOBJDUMP=$triple-objdump -DNM=$triple-nm \
      -DALLOWED=tests/windows/allowed_imports.txt -DALLOWED_ALSO=tests/windows/allowed_imports_ufhost.txt \
      "${oldest[@]}" -DMANIFEST=asInvoker -P tests/windows/check_dll.cmake
  fi
done
part "Windows files as shipped"

# The fault switch of the install tests is only in their own build.
if grep -a -c UFHOST_FAULT "$U/linux/$linux/bin/ufhost" >/dev/null; then
  echo "packages: the Linux bin/ufhost holds the install tests' fault switch" >&2
  exit 1
fi

# --- The example, from the unpacked folders.
expected=$PWD/examples/invoice.expected
(cd "$U/linux/$linux" &&
  bin/ufhost -f share/uflibs/examples/invoice.ufs lib/libsumlib.so lib/libmonlib.so lib/libfxlib.so) \
  >"$C/invoice-linux.txt"
if ! cmp -s "$C/invoice-linux.txt" "$expected"; then
  diff -u "$expected" "$C/invoice-linux.txt" >&2 || true
  echo "packages: the unpacked Linux report host prints another invoice" >&2
  exit 1
fi
echo "--- packages: the unpacked Linux package prints examples/invoice.expected"

source tools/wine-prefix.sh
wine=$PWD/cmake/toolchains/wine64-run.sh
# Each package's ufhost.exe prints the invoice with its own DLLs: the
# 64-bit one under Wine's 64-bit loader, the 32-bit one under its 32-bit
# loader, emulated (most of a minute to start).
for w in win64 win32; do
  D=$U/$w/uflibs-$version-$w
  run=$PWD/cmake/toolchains/wine64-run.sh
  [ $w = win32 ] && run=$PWD/cmake/toolchains/wine32-run.sh
  (cd "$D" && "$run" ufhost.exe -f examples/invoice.ufs sumlib.dll monlib.dll fxlib.dll) >"$C/invoice-$w.txt"
  # Against the package's own example, its lines ended by CRLF: line ends
  # are not what is compared.
  if ! diff -u <(tr -d '\r' <"$D/examples/invoice.expected") <(tr -d '\r' <"$C/invoice-$w.txt") >&2; then
    echo "packages: the unpacked $w ufhost.exe prints another invoice under Wine" >&2
    exit 1
  fi
  echo "--- packages: the unpacked $w package prints examples/invoice.expected under Wine"
  # ufhost --installed and --install from the unpacked folder, its own
  # package by default: a folder of the same DLLs already holds them, which
  # --install refuses before comparing anything.
  mkdir -p "$C/app-$w"
  cp "$D"/*.dll "$C/app-$w/"
  "$run" "$D/ufhost.exe" --installed "$C/app-$w" | tee "$C/installed-$w.txt"
  if [ "$(tr -d '\r' <"$C/installed-$w.txt" | grep -c "^    the package's$")" != 3 ]; then
    echo "packages: the unpacked $w ufhost.exe --installed does not take its folder for its package" >&2
    exit 1
  fi
  status=0
  "$run" "$D/ufhost.exe" --install "$C/app-$w" 2>"$C/install-$w.txt" || status=$?
  if [ $status != 1 ] || ! grep -q "already holds this package's" "$C/install-$w.txt"; then
    cat "$C/install-$w.txt" >&2
    echo "packages: the unpacked $w ufhost.exe --install did not refuse its own files (status $status)" >&2
    exit 1
  fi
  echo "--- packages: the unpacked $w ufhost.exe --installed and --install take its folder as their package"
done
if [ -f "${T}mingw64/windows_loader_test.exe" ]; then
  # Beside the unpacked DLLs, as the application stands beside them.
  mkdir -p "$C/loader-run"
  cp "$U/win64/uflibs-$version-win64"/*.dll "${T}mingw64/windows_loader_test.exe" "$C/loader-run/"
  (cd "$C/loader-run" && "$wine" windows_loader_test.exe --gtest_brief=1)
  echo "--- packages: the loader test loads the unpacked 64-bit DLLs under Wine"
fi
part "the example and the loader from the unpacked folders"

# --- The win32 package's ufhost.exe comparing, installing and rolling back
# under the emulated 32-bit loader, as a shop runs it; the old sumlib.dll
# is the 32-bit test variant that drops the commas of amounts in words.
if [ -f "$U/win32/uflibs-$version-win32/ufhost.exe" ]; then
  if [ "$(head -n 1 /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null)" = enabled ]; then
    bash tools/shop32-check.sh "$U/win32/uflibs-$version-win32" \
      "${T}mingw32/tests/windows/host/variants/sumlib_sem_virgula/sumlib.dll" "${T}mingw32/ufhost_faults.exe" \
      "$C/shop32"
  else
    echo "--- packages: the win32 ufhost.exe's --compare, --install and --rollback under the emulated 32-bit" \
      "loader are left out: the kernel does not run i386 programs through qemu-i386 here (UF_SKIP_BINFMT)"
  fi
  part "the win32 package's ufhost.exe comparing, installing and rolling back under the emulated 32-bit loader"
fi

# --- The function reference's worked examples, with the shipped 64-bit DLLs
# under Wine's 64-bit loader: the scripts the first packaging's Linux build
# made, one ufhost.exe a library, compared example by example.
R=${T}release/reference
D=$U/win64/uflibs-$version-win64
mkdir -p "$C/reference-win64"
for l in sumlib monlib fxlib; do
  cp "$R/exemplos-$l.ufs" "$C/reference-win64/"
  script=$(realpath --relative-to="$D" "$C/reference-win64/exemplos-$l.ufs")
  status=0
  (cd "$D" && "$wine" ufhost.exe -f "$script" $l.dll) >"$C/reference-win64/exemplos-$l.printed" || status=$?
  if ! "${T}release/tools/reference/ufreference" --compare "$R/exemplos-$l.expected" \
    "$C/reference-win64/exemplos-$l.printed" || [ $status != 0 ]; then
    echo "packages: the reference's examples of $l print otherwise with the unpacked win64 $l.dll (ufhost.exe status $status)" >&2
    exit 1
  fi
done
echo "--- packages: the reference's worked examples print what it says with the unpacked 64-bit DLLs under Wine"
part "the reference's examples under Wine"
