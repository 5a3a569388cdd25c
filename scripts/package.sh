#!/usr/bin/env bash
# Builds the release: a Release build of the program, stripped, with
# README.txt, in dist/CorvantaKeyPressEmulator-<version>-win64.zip, and the
# per-user installer of the same two files beside it,
# dist/CorvantaKeyPressEmulator-<version>-win64.msi.
# With --check it then checks both as a user gets them: the zip holds exactly
# those two files, the version is in the program's VERSIONINFO, and the
# unpacked program starts under Wine (private Xvfb display) and shows its
# window; the installer, in a throw-away Wine prefix, installs, opens a key
# file through the registered file type, upgrades keeping the settings, and
# uninstalls leaving nothing but the settings files.
# Installs what is missing first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target release_zip release_msi >/dev/null
version=$(sed -n 's/^#define CORVANTA_VERSION_TEXT "\(.*\)"/\1/p' "$build/generated/version.h")
zip="$root/dist/CorvantaKeyPressEmulator-$version-win64.zip"
msi="$root/dist/CorvantaKeyPressEmulator-$version-win64.msi"
echo "$zip"
echo "$msi"
[ "${1:-}" = "--check" ] || exit 0

unpacked="$build/unpacked"
rm -rf "$unpacked"
check=(python3 "$root/tools/check_release.py")
"${check[@]}" zip "$zip" "$unpacked"
"${check[@]}" msi "$msi"

source "$root/scripts/wine-env.sh" "$build"
source "$root/scripts/xvfb-env.sh"
source "$root/scripts/main-window.sh"
start_on_private_display "$unpacked/CorvantaKeyPressEmulator.exe"
echo "the unpacked program shows its window: $(xdotool getwindowname "$main_window")"
quit_program
wine_prefix_down

# The installer, in a prefix of its own that starts empty each time.
cmake --build "$build" --target release_msi_upgrade >/dev/null
next_version=$(echo "$version" | awk -F. '{ print $1 "." $2 "." $3 + 1 }')
source "$root/scripts/wine-env.sh" "$build/installer-check"
rm -rf "$build/installer-check"
mkdir -p "$build/installer-check"
wine_prefix_up
wine msiexec /i "$msi" /qn
program=$("${check[@]}" installed "$version" "$unpacked")

# Wine's ShellExecute reads no per-user file types (HKCU\Software\Classes):
# the registered command runs as Explorer would run it for a double-click.
mkdir -p "$WINEPREFIX/drive_c/keys"
key_file="$WINEPREFIX/drive_c/keys/racing.qvxkeys"
head -c 157 /dev/zero >"$key_file"
wine "$program" 'C:\keys\racing.qvxkeys' &
program_pid=$!
wait_for_main_window
title=$(xdotool getwindowname "$main_window")
[[ "$title" == *"[racing.qvxkeys]"* ]] || { echo "the opened key file is not in the title: $title" >&2; exit 1; }
echo "the registered open command shows the key file: $title"
quit_program

# The program remembered the file in its settings file beside it, which an
# upgrade keeps, as it keeps the links file and "Start with Windows".
settings="$(dirname "$(winepath -u "$program")")/corvantakeys"
cp "$settings.qvxconfig" "$build/installer-check/settings-before"
echo links >"$settings.qvxlinks"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
wine reg add "$run_key" /v 'Corvanta Key Press Emulator' /d "\"$program\" --minimized" /f >/dev/null 2>&1
wine msiexec /i "$build/release/upgrade.msi" /qn
"${check[@]}" installed "$next_version" "$unpacked" >/dev/null
cmp "$settings.qvxconfig" "$build/installer-check/settings-before"
wine reg query "$run_key" /v 'Corvanta Key Press Emulator' >/dev/null
echo "the upgrade to $next_version kept the settings file and \"Start with Windows\""

wine msiexec /x "$build/release/upgrade.msi" /qn
"${check[@]}" removed
[ -f "$key_file" ] || { echo "the uninstall took the user's key file" >&2; exit 1; }
